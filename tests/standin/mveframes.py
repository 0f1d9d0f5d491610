"""Writer of the market-data server's binary frames and of the records
inside their bodies.

A frame is "MV", uint16 version 2, uint32 sequence, uint32 command,
uint32 body length, the body and a uint32 trailer 0, all big-endian. Inside a
body an int64 or a double travels as two big-endian uint32 words with the
LOW-order word first; a string is a uint32 byte count and that many bytes of
UTF-8.

Prices are handed to the record writers as numbers of yuan (floats); the
demo market keeps them in fen and converts on the way out.
"""

import struct

MAGIC = b"MV"
VERSION = 2
HEADER_SIZE = 16
TRAILER_SIZE = 4

# Command numbers, server to client.
CATEGORY_LIST = 1
QUOTE_LIST = 2
COMMODITY_TEXT = 3
VERSION_INFO = 4
EXCHANGE_INFO = 5
COMMODITY_LIST = 6
TICKS = 7
ORDER_SUMMARY = 8
MINUTE_DATA = 9
PRICE_TABLE = 10
KLINE_DATA = 11
CLOSED_DATES = 12
MARKET_SUMMARY = 13
COMMODITY_LIST_V2 = 14
SERVER_TIME = 15
DEPTH_QUOTE_LIST = 16
DEPTH_QUOTE_LIST_V2 = 18
LISTED_ORDERS = 19
COMMODITY_LIST_V3 = 20

MASTER_LIST_COMMANDS = {1: COMMODITY_LIST, 2: COMMODITY_LIST_V2, 3: COMMODITY_LIST_V3}
DEPTH_LIST_COMMANDS = {1: DEPTH_QUOTE_LIST, 2: DEPTH_QUOTE_LIST_V2}


def int64_words(value: int) -> bytes:
    value &= 0xFFFFFFFFFFFFFFFF
    return struct.pack(">II", value & 0xFFFFFFFF, value >> 32)


class Body:
    """Builds one frame body field by field."""

    def __init__(self):
        self.data = bytearray()

    def u8(self, value: int) -> "Body":
        self.data += struct.pack(">B", value & 0xFF)
        return self

    def u16(self, value: int) -> "Body":
        self.data += struct.pack(">H", value & 0xFFFF)
        return self

    def u32(self, value: int) -> "Body":
        self.data += struct.pack(">I", int(value) & 0xFFFFFFFF)
        return self

    def i32(self, value: int) -> "Body":
        self.data += struct.pack(">i", int(value))
        return self

    def f32(self, value: float) -> "Body":
        self.data += struct.pack(">f", value)
        return self

    def i64(self, value: int) -> "Body":
        self.data += int64_words(int(value))
        return self

    def f64(self, value: float) -> "Body":
        self.data += int64_words(struct.unpack("<Q", struct.pack("<d", value))[0])
        return self

    def string(self, text) -> "Body":
        raw = text if isinstance(text, bytes) else str(text).encode("utf-8")
        self.u32(len(raw))
        self.data += raw
        return self

    def raw(self, data: bytes) -> "Body":
        self.data += data
        return self

    def bytes(self) -> bytes:
        return bytes(self.data)


def frame(command: int, body: bytes = b"", sequence: int = 0, magic: bytes = MAGIC,
          version: int = VERSION, trailer: int = 0, length: int = None) -> bytes:
    """One frame; length overrides the body length written in the header."""
    declared = len(body) if length is None else length
    header = magic[:2].ljust(2, b"\0") + struct.pack(">HIII", version & 0xFFFF, sequence & 0xFFFFFFFF,
                                                     command & 0xFFFFFFFF, declared & 0xFFFFFFFF)
    return header + body + struct.pack(">I", trailer & 0xFFFFFFFF)


# ---------------------------------------------------------------- records

def write_category(body: Body, category_id: int, name: str) -> None:
    body.u32(category_id).string(name)


def write_basic_quote(body: Body, q: dict) -> None:
    """Layout B: one row of the quotes board."""
    body.u32(q["id"]).string(q["code"]).string(q["name"])
    body.f32(q["changePct"])
    for key in ("last", "change", "bid", "ask", "average"):
        body.f64(q[key])
    body.u32(q["curVolume"]).u32(q["totalVolume"]).u32(q["reserved1"])
    body.f32(q["turnoverPct"])
    for key in ("prevClose", "open", "high", "low", "amount"):
        body.f64(q[key])
    body.f32(q["amplitudePct"]).f32(q["volumeRatio"])
    body.u32(q["totalBidVolume"]).u32(q["totalAskVolume"]).u32(q["stock"])


def write_depth_quote(body: Body, q: dict, version: int) -> None:
    """Layout Q: five-level row; version 2 adds the previous close."""
    body.u32(q["id"]).string(q["code"]).string(q["name"])
    for price in q["bidPrice"]:
        body.f64(price)
    for volume in q["bidVolume"]:
        body.u32(volume)
    for price in q["askPrice"]:
        body.f64(price)
    for volume in q["askVolume"]:
        body.u32(volume)
    body.u32(q["avgVolume5d"]).f64(q["limitUp"]).f64(q["limitDown"]).f32(q["turnoverPct"])
    body.f64(q["circValue"]).f64(q["totalValue"])
    if version >= 2:
        body.f64(q["prevClose"])


def write_detail(body: Body, d: dict) -> None:
    """Layout D: the detail block of one commodity, with its optional tail
    (written when the record has "flag")."""
    body.string(d["code"]).string(d["name"]).u32(d["innerVolume"]).u32(d["outerVolume"])
    for key in ("prevClose", "totalValue", "totalQuantity", "last", "change", "changeRatio",
                "open", "high", "low"):
        body.f64(d[key])
    body.u32(d["totalVolume"]).u32(d["curVolume"]).f64(d["amount"]).f32(d["turnoverPct"])
    body.u32(d["sequence"])
    if "flag" in d:
        body.u8(d["flag"]).f64(d["baseValue"]).u32(d["count1"]).u32(d["count2"])


def write_master_record(body: Body, m: dict, version: int) -> None:
    """Layout M: one entry of the master list, versions 1 to 3."""
    body.string(m["code"]).string(m["name"]).string(m["extraText"]).u32(m["extraCount"])
    body.f64(m["extraValue"])
    if version >= 2:
        body.f64(m["limitUp"]).f64(m["limitDown"])
    if version >= 3:
        body.f64(m["feeRate"])


def write_tick(body: Body, sequence: int, time: int, price: float, volume: int) -> None:
    body.u32(sequence).i64(time).f64(price).u32(volume)


def write_minute_point(body: Body, time: int, price: float, average: float, volume: int) -> None:
    body.i64(time).f64(price).f64(average).u32(volume)


def write_bar(body: Body, b: dict) -> None:
    """One K-line bar, in wire order: time, high, low, open, close, volume,
    amount, changeRatio, aggregate, amplitude."""
    body.i64(b["time"]).f64(b["high"]).f64(b["low"]).f64(b["open"]).f64(b["close"])
    body.u32(b["volume"]).f64(b["amount"]).f64(b["changeRatio"]).f64(b["aggregate"])
    body.f64(b["amplitude"])
