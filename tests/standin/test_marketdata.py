"""Tests of the stand-in market-data server and of exchange.py: a client of
their own decodes the frames with a reader written here (not the server's
writer), so that a wrong field order or word order shows up as it would in
the real client."""

import datetime
import json
import os
import re
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import unittest
import urllib.error
import urllib.request

import marketdata
import mveframes
from marketdata_demo import ODD_GOOD, SKIPPED_TICK_AGE, day_start_of

TIMEOUT = 10
CLOCK = "2024-06-05 10:30:00"  # a Wednesday, inside the morning session
CODE = "100001"


# ---------------------------------------------------------------- decoding

class Reader:
    def __init__(self, body: bytes):
        self.body = body
        self.at = 0

    def take(self, size: int) -> bytes:
        if self.at + size > len(self.body):
            raise ValueError(f"read of {size} bytes at {self.at} passes the body end {len(self.body)}")
        data = self.body[self.at:self.at + size]
        self.at += size
        return data

    def end(self) -> bool:
        return self.at >= len(self.body)

    def u8(self):
        return self.take(1)[0]

    def u32(self):
        return struct.unpack(">I", self.take(4))[0]

    def i32(self):
        return struct.unpack(">i", self.take(4))[0]

    def f32(self):
        return struct.unpack(">f", self.take(4))[0]

    def bits64(self):
        low, high = struct.unpack(">II", self.take(8))
        return high << 32 | low

    def i64(self):
        value = self.bits64()
        return value - (1 << 64) if value >> 63 else value

    def f64(self):
        return struct.unpack("<d", struct.pack("<Q", self.bits64()))[0]

    def string(self):
        return self.take(self.u32()).decode("utf-8")

    def many(self, read):
        items = []
        while not self.end():
            items.append(read(self))
        return items


def read_basic_quote(r):
    q = {"id": r.u32(), "code": r.string(), "name": r.string(), "changePct": r.f32()}
    for key in ("last", "change", "bid", "ask", "average"):
        q[key] = r.f64()
    q.update(curVolume=r.u32(), totalVolume=r.u32(), reserved1=r.u32(), turnoverPct=r.f32())
    for key in ("prevClose", "open", "high", "low", "amount"):
        q[key] = r.f64()
    q.update(amplitudePct=r.f32(), volumeRatio=r.f32(), totalBidVolume=r.u32(), totalAskVolume=r.u32(),
             stock=r.u32())
    return q


def depth_quote_reader(version):
    def read(r):
        q = {"id": r.u32(), "code": r.string(), "name": r.string()}
        q["bidPrice"] = [r.f64() for _ in range(5)]
        q["bidVolume"] = [r.u32() for _ in range(5)]
        q["askPrice"] = [r.f64() for _ in range(5)]
        q["askVolume"] = [r.u32() for _ in range(5)]
        q.update(avgVolume5d=r.u32(), limitUp=r.f64(), limitDown=r.f64(), turnoverPct=r.f32(),
                 circValue=r.f64(), totalValue=r.f64())
        if version >= 2:
            q["prevClose"] = r.f64()
        return q
    return read


def master_reader(version):
    def read(r):
        m = {"code": r.string(), "name": r.string(), "extraText": r.string(), "extraCount": r.u32(),
             "extraValue": r.f64()}
        if version >= 2:
            m.update(limitUp=r.f64(), limitDown=r.f64())
        if version >= 3:
            m["feeRate"] = r.f64()
        return m
    return read


def read_detail(r):
    d = {"code": r.string(), "name": r.string(), "innerVolume": r.u32(), "outerVolume": r.u32()}
    for key in ("prevClose", "totalValue", "totalQuantity", "last", "change", "changeRatio", "open", "high",
                "low"):
        d[key] = r.f64()
    d.update(totalVolume=r.u32(), curVolume=r.u32(), amount=r.f64(), turnoverPct=r.f32(), sequence=r.u32())
    if not r.end():
        d.update(flag=r.u8(), baseValue=r.f64(), count1=r.u32(), count2=r.u32())
    return d


def read_ticks(r):
    code, _ = r.string(), r.u32()
    return code, r.many(lambda r: (r.u32(), r.i64(), r.f64(), r.u32()))


def read_book(r):
    return r.string(), [r.f64() for _ in range(10)], [r.u32() for _ in range(10)]


def read_minutes(r):
    return r.string(), r.u32(), r.many(lambda r: (r.i64(), r.f64(), r.f64(), r.u32()))


def read_price_table(r):
    return r.string(), r.u32(), r.many(lambda r: (r.i32(), r.u32()))


def read_bars(r):
    code, sequence, _ = r.string(), r.u32(), r.u32()
    keys = ("time", "high", "low", "open", "close", "volume", "amount", "changeRatio", "aggregate", "amplitude")
    readers = ("i64", "f64", "f64", "f64", "f64", "u32", "f64", "f64", "f64", "f64")
    return code, sequence, r.many(lambda r: {k: getattr(r, f)() for k, f in zip(keys, readers)})


def split_frames(data: bytes):
    """Whole frames at the front of the data and the rest."""
    frames = []
    while len(data) >= 16:
        magic = data[:2]
        version, sequence, command, length = struct.unpack(">HIII", data[2:16])
        if len(data) < 20 + length:
            break
        frames.append({"magic": magic, "version": version, "sequence": sequence, "command": command,
                       "body": data[16:16 + length], "trailer": struct.unpack(">I", data[16 + length:20 + length])[0]})
        data = data[20 + length:]
    return frames, data


class Client:
    """A market-data client over loopback: sends lines, reads frames."""

    def __init__(self, port: int):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=TIMEOUT)
        self.pending = b""
        self.frames = []

    def close(self):
        self.sock.close()

    def send(self, text: str):
        self.sock.sendall(text.encode("utf-8"))

    def receive(self) -> bool:
        data = self.sock.recv(65536)
        if not data:
            return False
        frames, self.pending = split_frames(self.pending + data)
        self.frames.extend(frames)
        return True

    def expect(self, command: int):
        """The next frame of the command; frames of other commands before it are skipped."""
        while True:
            while self.frames:
                frame = self.frames.pop(0)
                if frame["command"] == command:
                    return frame
            if not self.receive():
                raise AssertionError(f"connection closed before command {command}")

    def next(self):
        while not self.frames:
            if not self.receive():
                raise AssertionError("connection closed")
        return self.frames.pop(0)

    def raw(self, size: int) -> bytes:
        data = self.pending
        while len(data) < size:
            chunk = self.sock.recv(65536)
            if not chunk:
                break
            data += chunk
        self.pending = data[size:]
        return data[:size]

    def at_end(self) -> bool:
        """True once the server has closed the connection."""
        try:
            while self.sock.recv(65536):
                pass
            return True
        except ConnectionResetError:
            return True


# ---------------------------------------------------------------- tests

class FrameWriterTest(unittest.TestCase):
    def test_field_encodings(self):
        cases = [
            ("double 1.0", mveframes.Body().f64(1.0), "000000003ff00000"),
            ("double 100.5", mveframes.Body().f64(100.5), "0000000040592000"),
            ("int64 low word first", mveframes.Body().i64(0x0000000100000002), "0000000200000001"),
            ("negative int64", mveframes.Body().i64(-2), "fffffffeffffffff"),
            ("string", mveframes.Body().string("藏A"), "00000004e8978f41"),
            ("empty string", mveframes.Body().string(""), "00000000"),
            ("float", mveframes.Body().f32(1.5), "3fc00000"),
            ("int32", mveframes.Body().i32(-1), "ffffffff"),
        ]
        for name, body, expected in cases:
            with self.subTest(name):
                self.assertEqual(expected, body.bytes().hex())

    def test_frame_layout(self):
        data = mveframes.frame(15, b"\x01\x02\x03", sequence=0x01020304)
        self.assertEqual("4d56" "0002" "01020304" "0000000f" "00000003" "010203" "00000000", data.hex())


class StandinCase(unittest.TestCase):
    """A server on a free port with its clock in the morning session and
    its pushes stopped, so that only what a test asks for moves."""

    clock = CLOCK

    def setUp(self):
        self.server = marketdata.make_server(0, clock=self.clock)
        threading.Thread(target=self.server.serve_forever, kwargs={"poll_interval": 0.05}, daemon=True).start()
        self.port = self.server.server_address[1]
        self.control("config", {"pushes": False})
        self.clients = []

    def tearDown(self):
        for client in self.clients:
            client.close()
        self.server.shutdown()
        self.server.server_close()

    def connect(self) -> Client:
        client = Client(self.port)
        self.clients.append(client)
        return client

    def post(self, command, options=None):
        url = f"http://127.0.0.1:{self.server.control_address[1]}/__standin/{command}"
        request = urllib.request.Request(url, data=json.dumps(options or {}).encode("utf-8"))
        try:
            with urllib.request.urlopen(request, timeout=TIMEOUT + 5) as reply:
                return reply.status, json.loads(reply.read())
        except urllib.error.HTTPError as error:
            return error.code, json.loads(error.read())

    def control(self, command, options=None):
        status, value = self.post(command, options)
        self.assertEqual(200, status, value)
        return value

    def ask(self, client, line, command):
        client.send(line + "\n")
        return Reader(client.expect(command)["body"])

    def good(self, code=CODE):
        return next(g for g in self.control("state")["goods"] if g["code"] == code)


class ConnectTest(StandinCase):
    def test_connect_brings_master_list_closed_dates_and_summary(self):
        client = self.connect()
        frames = [client.next() for _ in range(3)]
        self.assertEqual([20, 12, 13], [f["command"] for f in frames])
        self.assertEqual((b"MV", 2, 0), (frames[0]["magic"], frames[0]["version"], frames[0]["trailer"]))

        master = Reader(frames[0]["body"]).many(master_reader(3))
        self.assertEqual(32, len(master))
        self.assertEqual(len(master), len({m["code"] for m in master}))
        for entry, good in zip(master, self.control("state")["goods"]):
            self.assertEqual((good["code"], good["name"]), (entry["code"], entry["name"]))
            if good["code"] == ODD_GOOD:
                # Its limits come only with its detail record.
                self.assertEqual((0.0, 0.0), (entry["limitUp"], entry["limitDown"]))
                continue
            self.assertLessEqual(abs(good["prevClose"] * 1.1 - entry["limitUp"]), 0.0051)
            self.assertLessEqual(abs(good["prevClose"] * 0.9 - entry["limitDown"]), 0.0051)
            self.assertGreater(entry["feeRate"], 0)

        closed = Reader(frames[1]["body"]).many(Reader.i64)
        self.assertIn(20240601, closed)  # a Saturday
        self.assertIn(20240101, closed)
        self.assertNotIn(20240605, closed)
        self.assertEqual(sorted(closed), closed)

        reader = Reader(frames[2]["body"])
        amount, volume = reader.f64(), reader.i64()
        goods = self.control("state")["goods"]
        self.assertGreater(volume, 0)
        self.assertGreater(amount, volume * min(g["limitDown"] for g in goods))

    def test_master_list_version_follows_the_setting(self):
        for version, command in ((1, 6), (2, 14)):
            with self.subTest(version=version):
                self.control("config", {"masterVersion": version})
                frame = self.connect().next()
                self.assertEqual(command, frame["command"])
                self.assertEqual(32, len(Reader(frame["body"]).many(master_reader(version))))


class CommandLineTest(StandinCase):
    def test_each_line_is_answered_by_its_command(self):
        cases = [
            ("category", 1), ("index3", 13), ("servertime 1700000000", 15), ("collection 1", 2),
            ("collection_ex 2", 18), ("version windows 10.0.19045 2.0.5", 4),
            (f"commodity {CODE} 0 0 -1", 9), (f"commodity {CODE} 2 0 -1", 3), (f"commodity {CODE} 3 0 -1", 7),
            (f"commodity {CODE} 4 0 -1", 5), (f"commodity {CODE} 5 0 -1", 8), (f"commodity {CODE} 6 0 -1", 10),
            (f"commodity {CODE} 11 0 -1", 11), (f"commodity {CODE} 12 0 -1", 11),
            (f"commodity {CODE} 13 -160 160", 11), (f"commodity {CODE} 14 0 -1", 11),
            (f"commodity_available_sell_orders {CODE} 0 0 0 10", 19),
        ]
        client = self.connect()
        for _ in range(3):
            client.next()
        for line, command in cases:
            with self.subTest(line):
                client.send(line + "\n")
                self.assertEqual(command, client.next()["command"])
        self.assertEqual([line for line, _ in cases], [r["line"] for r in self.control("lines")])

    def test_lines_split_and_joined_in_any_way(self):
        client = self.connect()
        for piece in ("categ", "ory\nindex", "3\nservertime 5\ncollection", " 3\n"):
            for byte in piece.encode("utf-8"):
                client.sock.sendall(bytes([byte]))
        for command in (1, 13, 15, 2):
            client.expect(command)
        lines = self.control("wait", {"prefix": "collection"})["lines"]
        self.assertEqual(1, len(lines))
        self.assertEqual(["category", "index3", "servertime 5", "collection 3"],
                         [r["line"] for r in self.control("lines")])

    def test_categories_and_collections(self):
        client = self.connect()
        categories = self.ask(client, "category", 1).many(lambda r: (r.u32(), r.string()))
        self.assertEqual([(0, "全部"), (1, "书画"), (2, "瓷器"), (3, "玉石"), (4, "钱币")], categories)

        everything = self.ask(client, "collection 0", 2).many(read_basic_quote)
        self.assertEqual(32, len(everything))
        porcelain = self.ask(client, "collection 2", 2).many(read_basic_quote)
        self.assertEqual(8, len(porcelain))
        self.assertTrue(all(q["code"].startswith("2") for q in porcelain))
        self.assertEqual([], self.ask(client, "collection 77", 2).many(read_basic_quote))

        for q in everything:
            with self.subTest(q["code"]):
                self.assertGreaterEqual(q["high"], q["last"])
                self.assertLessEqual(q["low"], q["last"])
                self.assertAlmostEqual(q["last"] - q["prevClose"], q["change"], places=6)
                self.assertAlmostEqual(q["change"] * 100 / q["prevClose"], q["changePct"], places=3)
                self.assertLess(q["bid"], q["ask"])

        depth = self.ask(client, "collection_ex 3", 18).many(depth_quote_reader(2))
        self.assertEqual(8, len(depth))
        row = depth[0]
        self.assertEqual(sorted(row["askPrice"]), row["askPrice"])
        self.assertEqual(sorted(row["bidPrice"], reverse=True), row["bidPrice"])
        self.assertLess(row["bidPrice"][0], row["askPrice"][0])
        self.control("config", {"depthVersion": 1})
        self.assertEqual(8, len(self.ask(client, "collection_ex 3", 16).many(depth_quote_reader(1))))

    def test_server_time_version_and_summary(self):
        client = self.connect()
        reader = self.ask(client, "servertime 1700000000123", 15)
        now, echo = reader.i64(), reader.i64()
        moment = datetime.datetime.fromtimestamp(now, datetime.timezone.utc)
        self.assertEqual((2024, 6, 5, 10), (moment.year, moment.month, moment.day, moment.hour))
        self.assertEqual(1700000000123, echo)

        self.control("version", {"url": "http://127.0.0.1:1/setup.exe", "latest": "3.1.0", "minimum": "2.0.0"})
        reader = self.ask(client, "version windows 10.0.19045 2.0.5", 4)
        self.assertEqual(["http://127.0.0.1:1/setup.exe", "3.1.0", "2.0.0"],
                         [reader.string(), reader.string(), reader.string()])

    def test_lines_that_need_no_answer_get_none(self):
        client = self.connect()
        for _ in range(3):
            client.next()
        client.send("commodity NOPE 4 0 -1\ncollection abc\ncommodity 100001 x 0 -1\nindex2\nbogus 1\n\n"
                    "servertime\nindex3\n")
        self.assertEqual([15, 13], [client.next()["command"], client.next()["command"]])

    def test_quit_closes_the_connection(self):
        client = self.connect()
        client.send("category\nquit\nindex3\n")
        self.assertTrue(client.at_end())
        self.assertEqual(["category", "quit"], [r["line"] for r in self.control("lines")])
        self.assertIsNotNone(self.control("connections")[0]["closed"])


class CommoditySeriesTest(StandinCase):
    def test_series_of_one_commodity_agree(self):
        client = self.connect()
        detail = read_detail(self.ask(client, f"commodity {CODE} 4 0 -1", 5))
        newest = detail["sequence"]
        self.assertGreater(newest, 0)
        self.assertEqual(self.good()["newestSequence"], newest)
        self.assertEqual(detail["innerVolume"] + detail["outerVolume"], detail["totalVolume"])
        self.assertAlmostEqual(detail["change"] / detail["prevClose"], detail["changeRatio"], places=9)

        code, sequence, points = read_minutes(self.ask(client, f"commodity {CODE} 0 0 -1", 9))
        self.assertEqual((CODE, newest), (code, sequence))
        times = [p[0] for p in points]
        self.assertEqual(sorted(set(times)), times)
        self.assertTrue(all(34200 <= t < 41400 or 46800 <= t < 57600 for t in times))
        self.assertTrue(all(t % 60 == 0 for t in times))
        self.assertEqual(detail["totalVolume"], sum(p[3] for p in points))
        self.assertAlmostEqual(detail["last"], points[-1][1])
        self.assertAlmostEqual(detail["amount"] / detail["totalVolume"], points[-1][2], places=6)

        _, ticks = read_ticks(self.ask(client, f"commodity {CODE} 3 0 -1", 7))
        sequences = [t[0] for t in ticks]
        self.assertEqual(list(range(sequences[0], newest + 1)), sequences)
        good = self.good()
        self.assertTrue(all(good["limitDown"] <= t[2] <= good["limitUp"] for t in ticks))
        self.assertTrue(all(t[1] // 86400 == day_start_of(20240605) // 86400 for t in ticks))

        _, sequence, table = read_price_table(self.ask(client, f"commodity {CODE} 6 0 -1", 10))
        self.assertEqual(newest, sequence)
        self.assertEqual(detail["totalVolume"], sum(v for _, v in table))
        self.assertEqual(round(detail["high"] * 100), max(p for p, _ in table))
        self.assertEqual(round(detail["low"] * 100), min(p for p, _ in table))

        _, _, minute_bars = read_bars(self.ask(client, f"commodity {CODE} 14 0 -1", 11))
        self.assertEqual(len(points), len(minute_bars))
        self.assertEqual([p[0] for p in points], [b["time"] % 86400 for b in minute_bars])
        self.assertAlmostEqual(detail["open"], minute_bars[0]["open"])

        code, book, volumes = read_book(self.ask(client, f"commodity {CODE} 5 0 -1", 8))
        asks, bids = book[:5], book[5:]
        self.assertEqual(sorted(asks), asks)
        self.assertEqual(sorted(bids, reverse=True), bids)
        self.assertTrue(bids[0] < detail["last"] < asks[0])
        self.assertTrue(all(v > 0 for v in volumes))

        reader = self.ask(client, f"commodity {CODE} 2 0 -1", 3)
        self.assertEqual(CODE, reader.string())
        text = reader.string()
        self.assertIn("齐白石虾图", text)
        self.assertGreater(text.count("\r\n"), 60)

    def test_detail_tail_carries_the_order_rules(self):
        client = self.connect()
        cases = (
            # code, (tick, largest order, smallest order) or None without a tail
            (CODE, (0.01, 0, 1)),
            ("200003", (0.50, 0, 1)),
            ("300003", (0.10, 5000, 1)),
            ("400007", None),
        )
        for code, rules in cases:
            with self.subTest(code=code):
                detail = read_detail(self.ask(client, f"commodity {code} 4 0 -1", 5))
                if rules is None:
                    self.assertNotIn("flag", detail)
                else:
                    self.assertEqual(rules, (round(detail["baseValue"], 2), detail["count1"], detail["count2"]))

    def test_minutes_start_after_the_open_and_pause_from_ten(self):
        client = self.connect()
        _, _, points = read_minutes(self.ask(client, f"commodity {CODE} 0 0 -1", 9))
        times = [p[0] for p in points]
        self.assertEqual(34380, times[0])
        self.assertFalse(any(36000 <= t < 36300 for t in times))
        self.assertIn(36300, times)

    def test_a_trade_in_each_sessions_last_second_when_asked(self):
        client = self.connect()
        cases = (("2024-06-05 14:00:00", [41400]), ("2024-06-05 16:30:00", [41400, 57600]),
                 ("2024-06-05 11:30:00", [41400]), ("2024-06-05 11:29:59", []))
        for clock, ends in cases:
            with self.subTest(clock=clock):
                self.control("time", {"text": clock})
                _, _, plain = read_minutes(self.ask(client, f"commodity {CODE} 0 0 -1", 9))
                self.assertFalse({41400, 57600} & {p[0] for p in plain})
                self.assertTrue(self.control("session_end_trades", {"enabled": True})["enabled"])
                _, _, points = read_minutes(self.ask(client, f"commodity {CODE} 0 0 -1", 9))
                self.assertEqual(ends, [p[0] for p in points if p[0] in (41400, 57600)])
                self.control("session_end_trades", {"enabled": False})

    def test_daily_bars_for_the_k_line_page(self):
        client = self.connect()
        _, _, daily = read_bars(self.ask(client, f"commodity {CODE} 13 0 -1", 11))
        self.assertTrue(any(b["close"] > b["open"] for b in daily))
        self.assertTrue(any(b["close"] < b["open"] for b in daily))
        self.assertTrue(any(b["close"] == b["open"] for b in daily))
        self.assertTrue(any(b["volume"] == 0 for b in daily))
        _, _, young = read_bars(self.ask(client, "commodity 400008 13 0 -1", 11))
        self.assertLessEqual(len(young), 4)
        self.assertGreaterEqual(len(young), 3)
        detail = read_detail(self.ask(client, "commodity 400007 4 0 -1", 5))
        self.assertEqual(0.0, detail["totalQuantity"])

    def test_daily_bars_for_the_indicators(self):
        client = self.connect()
        _, _, daily = read_bars(self.ask(client, f"commodity {CODE} 13 0 -1", 11))
        closes = [b["close"] for b in daily]
        runs = [i for i in range(80, len(closes) - 10) if len(set(closes[i - 1:i + 10])) == 1]
        self.assertTrue(runs, "no ten unchanged closes")
        _, _, constant = read_bars(self.ask(client, "commodity 300003 13 0 -1", 11))
        self.assertEqual(1, len({b["close"] for b in constant[:-1]}))
        self.assertGreaterEqual(len(constant), 80)
        _, _, young = read_bars(self.ask(client, "commodity 400006 13 0 -1", 11))
        self.assertIn(len(young), (14, 15))

    def test_daily_and_five_minute_bars(self):
        client = self.connect()
        detail = read_detail(self.ask(client, f"commodity {CODE} 4 0 -1", 5))
        _, _, daily = read_bars(self.ask(client, f"commodity {CODE} 13 0 -1", 11))
        self.assertEqual(301, len(daily))
        times = [b["time"] for b in daily]
        self.assertEqual(sorted(set(times)), times)
        self.assertTrue(all(t % 86400 == 0 for t in times))
        weekdays = {datetime.datetime.fromtimestamp(t, datetime.timezone.utc).weekday() for t in times}
        self.assertLessEqual(max(weekdays), 4)
        today = daily[-1]
        self.assertEqual(day_start_of(20240605), today["time"])
        self.assertEqual((detail["open"], detail["high"], detail["low"], detail["last"], detail["totalVolume"]),
                         (today["open"], today["high"], today["low"], today["close"], today["volume"]))
        self.assertAlmostEqual(detail["prevClose"], daily[-2]["close"])
        for bar in daily:
            self.assertLessEqual(bar["low"], min(bar["open"], bar["close"]))
            self.assertGreaterEqual(bar["high"], max(bar["open"], bar["close"]))

        _, _, last160 = read_bars(self.ask(client, f"commodity {CODE} 13 -160 160", 11))
        self.assertEqual(daily[-160:], last160)

        _, _, five = read_bars(self.ask(client, f"commodity {CODE} 12 0 -1", 11))
        self.assertTrue(all(b["time"] % 300 == 0 for b in five))
        yesterday = [b for b in five if b["time"] // 86400 == daily[-2]["time"] // 86400]
        self.assertEqual(60, len(yesterday))
        self.assertEqual(daily[-2]["volume"], sum(b["volume"] for b in yesterday))
        self.assertEqual(daily[-2]["high"], max(b["high"] for b in yesterday))

    def test_tick_pages_by_sequence(self):
        client = self.connect()
        cases = [((5, 10), list(range(5, 15))), ((0, 1), []), ((1, 0), []), ((0, 3), [1, 2])]
        for (start, count), expected in cases:
            with self.subTest(start=start, count=count):
                _, ticks = read_ticks(self.ask(client, f"commodity {CODE} 3 {start} {count}", 7))
                self.assertEqual(expected, [t[0] for t in ticks])


    def test_the_odd_good(self):
        client = self.connect()
        detail = read_detail(self.ask(client, f"commodity {ODD_GOOD} 4 0 -1", 5))

        _, book, volumes = read_book(self.ask(client, f"commodity {ODD_GOOD} 5 0 -1", 8))
        self.assertEqual([0.0, 0.0], book[3:5])
        self.assertEqual(0.0, book[9])
        self.assertEqual([0, 0], volumes[3:5])
        self.assertTrue(all(price > 0 for price in book[:3] + book[5:9]))

        newest = detail["sequence"]
        _, ticks = read_ticks(self.ask(client, f"commodity {ODD_GOOD} 3 0 -1", 7))
        sequences = [t[0] for t in ticks]
        skipped = newest - SKIPPED_TICK_AGE
        self.assertNotIn(skipped, sequences)
        self.assertEqual([s for s in range(sequences[0], newest + 1) if s != skipped], sequences)
        prices = {t[0]: t[2] for t in ticks}
        repeated = [s for s in sequences if s % 4 == 0 and s - 1 in prices]
        self.assertTrue(repeated)
        self.assertTrue(all(prices[s] == prices[s - 1] for s in repeated))
        minutes = {t[1] // 60 for t in ticks}
        self.assertGreater(len(minutes), 10)

class PushTest(StandinCase):
    def step_until_traded(self, code=CODE):
        before = self.good(code)["newestSequence"]
        for _ in range(50):
            self.control("step", {"count": 5})
            if self.good(code)["newestSequence"] > before:
                return before
        self.fail("the market never traded")

    def test_steps_push_quotes_ticks_detail_and_book(self):
        client = self.connect()
        self.ask(client, "collection 1", 2)
        detail = read_detail(self.ask(client, f"commodity {CODE} 4 0 -1", 5))
        self.step_until_traded()
        code, ticks = read_ticks(Reader(client.expect(7)["body"]))
        self.assertEqual(CODE, code)
        self.assertEqual(list(range(detail["sequence"] + 1, detail["sequence"] + 1 + len(ticks))),
                         [t[0] for t in ticks])
        pushed = read_detail(Reader(client.expect(5)["body"]))
        self.assertEqual(ticks[-1][0], pushed["sequence"])
        self.assertAlmostEqual(ticks[-1][2], pushed["last"])
        self.assertEqual(CODE, read_book(Reader(client.expect(8)["body"]))[0])

        self.step_until_traded()
        later = read_ticks(Reader(client.expect(7)["body"]))[1]
        self.assertEqual(ticks[-1][0] + 1, later[0][0])

    def test_quote_updates_cover_only_the_subscribed_collection(self):
        client = self.connect()
        self.ask(client, "collection_ex 4", 18)
        self.step_until_traded("400001")
        updates = Reader(client.expect(18)["body"]).many(depth_quote_reader(2))
        self.assertTrue(updates)
        self.assertTrue(all(q["code"].startswith("4") for q in updates))

    def test_periodic_pushes_run_once_resumed(self):
        client = self.connect()
        self.ask(client, "collection 0", 2)
        self.control("config", {"pushes": True, "interval": 0.02})
        self.assertTrue(Reader(client.expect(2)["body"]).many(read_basic_quote))

    def test_nothing_trades_outside_the_sessions(self):
        self.control("time", {"text": "2024-06-05 12:00:00"})
        before = self.good()["newestSequence"]
        self.assertEqual(0, self.control("step", {"count": 20})["traded"])
        self.assertEqual(before, self.good()["newestSequence"])


class ControlTest(StandinCase):
    def test_drop_closes_the_connection(self):
        for reset in (False, True):
            with self.subTest(reset=reset):
                client = self.connect()
                self.control("wait", {"connections": len(self.clients)})
                number = self.control("connections")[-1]["id"]
                self.assertEqual([number], self.control("drop", {"connection": number, "reset": reset})["dropped"])
                self.assertTrue(client.at_end())

    def test_send_raw_bytes_whole_or_in_chunks(self):
        client = self.connect()
        for _ in range(3):
            client.next()
        data = mveframes.frame(15, mveframes.Body().i64(1717583400).i64(0).bytes(), 9)
        for options in ({}, {"chunk": 1, "delay": 0.001}, {"chunk": 7}):
            with self.subTest(**options):
                self.control("send", dict(options, hex=data.hex()))
                self.assertEqual(data, client.raw(len(data)))
        self.control("send", {"command": 15, "body": "00" * 16, "sequence": 3})
        frame = client.next()
        self.assertEqual((15, 3, bytes(16)), (frame["command"], frame["sequence"], frame["body"]))

    def test_malformed_frames_arrive_as_announced(self):
        client = self.connect()
        for _ in range(3):
            client.next()
        for kind in marketdata.MALFORMED_KINDS:
            with self.subTest(kind):
                sent = bytes.fromhex(self.control("malformed", {"kind": kind})["hex"])
                self.assertEqual(sent, client.raw(len(sent)))
        self.assertEqual(400, self.post("malformed", {"kind": "nonsense"})[0])

    def test_malformed_frames_are_wrong_in_their_way(self):
        market = self.server.market
        header = marketdata.malformed_frame("bad_header", market)
        self.assertEqual((b"XY", 0xDEADBEEF), (header[:2], struct.unpack(">I", header[-4:])[0]))
        frames, rest = split_frames(marketdata.malformed_frame("unknown_command", market))
        self.assertEqual(([99, 17], b""), ([f["command"] for f in frames], rest))
        frames, _ = split_frames(marketdata.malformed_frame("short_record", market))
        reader = Reader(frames[0]["body"])
        read_basic_quote(reader)
        self.assertRaises(ValueError, read_basic_quote, reader)
        self.assertEqual(0x7FFFFFF0, struct.unpack(">I", marketdata.malformed_frame("huge_length", market)[12:16])[0])
        frames, rest = split_frames(marketdata.malformed_frame("truncated", market))
        self.assertEqual(([], 18), (frames, len(rest)))  # half of a 36-byte frame

    def test_push_sends_what_the_server_would_send(self):
        client = self.connect()
        for _ in range(3):
            client.next()
        self.control("push", {"line": f"commodity {CODE} 5 0 -1"})
        self.assertEqual(CODE, read_book(Reader(client.next()["body"]))[0])
        self.control("push", {"what": "master", "version": 1})
        self.assertEqual(6, client.next()["command"])
        self.assertEqual([], self.control("lines"))

    def test_silent_server_records_lines_without_answers(self):
        client = self.connect()
        for _ in range(3):
            client.next()
        self.control("config", {"answer": False})
        client.send("category\nindex3\n")
        self.control("wait", {"prefix": "index3"})
        self.control("config", {"answer": True})
        client.send("servertime 1\n")
        self.assertEqual(15, client.next()["command"])

    def test_wait_finds_lines_or_gives_up(self):
        client = self.connect()
        threading.Timer(0.1, lambda: client.send("servertime 1\nservertime 2\n")).start()
        found = self.control("wait", {"prefix": "servertime", "count": 2, "timeout": TIMEOUT})
        self.assertTrue(found["found"])
        self.assertEqual(["servertime 1", "servertime 2"], [r["line"] for r in found["lines"]])
        self.assertFalse(self.control("wait", {"prefix": "quit", "timeout": 0.05})["found"])

    def test_lines_carry_their_connection_and_time_and_reset_forgets_them(self):
        first = self.connect()
        first.send("category\n")
        self.control("wait", {"prefix": "category"})
        first.close()
        second = self.connect()
        second.send("index3\npartial")
        self.control("wait", {"prefix": "index3"})
        second.sock.shutdown(socket.SHUT_WR)
        self.control("wait", {"prefix": "partial"})
        lines = self.control("lines")
        self.assertEqual([(1, "category"), (2, "index3"), (2, "partial")], [(r["connection"], r["line"]) for r in lines])
        self.assertTrue(lines[-1]["partial"])
        self.assertLessEqual(lines[0]["time"], lines[1]["time"])
        self.assertEqual(["index3", "partial"], [r["line"] for r in self.control("lines", {"connection": 2})])
        self.control("reset")
        self.assertEqual([], self.control("lines"))

    def test_reset_with_connections_closes_them_and_numbers_afresh(self):
        old = self.connect()
        old.send("category\n")
        self.control("wait", {"prefix": "category"})
        self.control("reset", {"connections": True})
        self.assertTrue(old.at_end())
        fresh = self.connect()
        fresh.send("marker\n")
        self.control("wait", {"prefix": "marker"})
        self.assertEqual([(1, "marker")], [(r["connection"], r["line"]) for r in self.control("lines")])
        self.assertEqual([1], [c["id"] for c in self.control("connections")])

    def test_server_time_and_closed_dates(self):
        cases = [
            ({"text": "2024-06-08 10:00:00"}, 20240607, False),  # Saturday: Friday's data
            ({"text": "2024-06-05 09:00:00"}, 20240604, False),  # before the opening
            ({"text": "2024-06-05 13:00:00"}, 20240605, True),
            ({"seconds": day_start_of(20240605) + 41401}, 20240605, False),
        ]
        for options, day, trading in cases:
            with self.subTest(**options):
                state = self.control("time", options)
                self.assertEqual((day, trading), (state["tradingDay"], state["trading"]))
        self.control("time", {"text": CLOCK})
        state = self.control("closed_dates", {"dates": [20240605]})
        self.assertEqual(([20240605], 20240604), (state["dates"], state["tradingDay"]))
        client = self.connect()
        client.next()
        self.assertEqual([20240605], Reader(client.next()["body"]).many(Reader.i64))

    def test_time_change_is_pushed_when_asked(self):
        client = self.connect()
        for _ in range(3):
            client.next()
        self.control("time", {"text": "2024-06-04 14:00:00", "push": True})
        reader = Reader(client.expect(15)["body"])
        self.assertEqual(day_start_of(20240604) + 14 * 3600, reader.i64() // 60 * 60)

    def test_burst_sends_at_least_the_bytes_asked_for(self):
        client = self.connect()
        for _ in range(3):
            client.next()
        reply = self.control("burst", {"bytes": 100000, "wait": False})
        received = client.raw(reply["bytes"])
        frames, rest = split_frames(received)
        self.assertEqual((reply["frames"], b""), (len(frames), rest))
        self.assertGreaterEqual(len(received), 100000)
        self.assertEqual({2}, {f["command"] for f in frames})

    def test_bad_control_requests(self):
        cases = [
            ("config", {"colour": 1}, 400), ("config", {"depthVersion": 3}, 400),
            ("config", {"categories": [[1]]}, 400), ("config", {"categories": "书画"}, 400), ("nonsense", {}, 404),
            ("send", {"hex": "00"}, 409), ("send", {"connection": 1, "hex": "00"}, 409), ("send", {}, 400), ("time", {"text": "tomorrow"}, 400),
        ]
        for command, options, status in cases:
            with self.subTest(command=command, options=options):
                self.assertEqual(status, self.post(command, options)[0])


class BoardListsTest(StandinCase):
    """The lists of /__standin/board for the quotes board's tests."""

    def test_categories_in_the_order_given_and_a_shorter_list(self):
        client = self.connect()
        self.ask(client, "category", 1)
        self.control("board", {"categories": [[3, "玉石"], [90, "大盘藏品"], [1, "书画"]]})
        categories = Reader(client.expect(1)["body"]).many(lambda r: (r.u32(), r.string()))
        self.assertEqual([(3, "玉石"), (90, "大盘藏品"), (1, "书画")], categories)
        self.control("board", {"categories": [[1, "书画"]]})
        self.assertEqual([(1, "书画")], Reader(client.expect(1)["body"]).many(lambda r: (r.u32(), r.string())))

    def test_a_configured_list_answers_category_until_the_reset(self):
        self.control("config", {"categories": [[2, "瓷器"], [0, "全部"]]})
        client = self.connect()
        listed = self.ask(client, "category", 1).many(lambda r: (r.u32(), r.string()))
        self.assertEqual([(2, "瓷器"), (0, "全部")], listed)
        self.control("reset")
        listed = self.ask(client, "category", 1).many(lambda r: (r.u32(), r.string()))
        self.assertEqual([(0, "全部"), (1, "书画"), (2, "瓷器"), (3, "玉石"), (4, "钱币")], listed)

    def test_unanswered_commands_are_recorded_and_not_answered_until_the_reset(self):
        self.control("config", {"unanswered": ["category"]})
        client = self.connect()
        self.assertEqual([20, 12, 13], [client.next()["command"] for _ in range(3)])
        client.send("category\nindex3\n")
        self.assertEqual(13, client.next()["command"], "index3 answered, category not")
        self.control("reset")
        self.ask(client, "category", 1)

    def test_zero_rows_carry_code_and_name_only(self):
        client = self.connect()
        self.ask(client, "category", 1)
        self.control("board", {"zeroRows": ["100002", "300001"]})
        rows = Reader(client.expect(2)["body"]).many(read_basic_quote)
        self.assertEqual(["100002", "300001"], [q["code"] for q in rows])
        self.assertEqual("徐悲鸿奔马图", rows[0]["name"])
        for q in rows:
            self.assertEqual(0, q["last"])
            self.assertEqual(0, q["stock"])
            self.assertEqual(0, q["changePct"])

    def test_a_large_category_answers_collection_and_splits_and_steps(self):
        client = self.connect()
        self.ask(client, "category", 1)
        self.assertEqual({"id": 90, "count": 2000}, self.control("board", {"large": {"id": 90, "count": 2000}})["large"])
        rows = self.ask(client, "collection 90", 2).many(read_basic_quote)
        self.assertEqual(2000, len(rows))
        self.assertEqual(2000, len({q["code"] for q in rows}))
        self.assertTrue(any(q["change"] > 0 for q in rows) and any(q["change"] < 0 for q in rows))
        self.assertEqual(2000, len(self.ask(client, "collection_ex 90", 18).many(depth_quote_reader(2))))

        self.control("board", {"split": 90})
        first = Reader(client.expect(2)["body"]).many(read_basic_quote)
        second = Reader(client.expect(2)["body"]).many(read_basic_quote)
        self.assertEqual((1000, 1000), (len(first), len(second)))
        self.assertEqual([q["code"] for q in rows], [q["code"] for q in first + second])

        reply = self.control("board", {"largeStep": 1})
        self.assertGreater(reply["sentAt"], 0)
        moved = Reader(client.expect(2)["body"]).many(read_basic_quote)
        self.assertEqual([rows[0]["code"]], [q["code"] for q in moved])


class ExchangeTest(unittest.TestCase):
    """exchange.py as tools/run starts it."""

    def test_writes_config_serves_both_and_stops_on_sigterm(self):
        folder = tempfile.mkdtemp()
        config = os.path.join(folder, "config.ini")
        here = os.path.dirname(os.path.abspath(__file__))
        process = subprocess.Popen([sys.executable, "-B", os.path.join(here, "exchange.py"), "--config", config,
                                    "--clock", CLOCK], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        try:
            for line in iter(process.stdout.readline, ""):
                if line.startswith("webservice"):
                    break
            with open(config, encoding="ascii") as file:
                text = file.read()
            self.assertRegex(text, r"(?m)^\[Servers\]$")
            quote_port = int(re.search(r"(?m)^qservers=127\.0\.0\.1:(\d+)$", text).group(1))
            base_url = re.search(r"(?m)^tservers=(http://127\.0\.0\.1:\d+)$", text).group(1)
            control_url = re.search(r"(?m)^marketdata_control=(http://127\.0\.0\.1:\d+)$", text).group(1)

            client = Client(quote_port)
            self.assertEqual(20, client.next()["command"])
            client.close()

            request = urllib.request.Request(base_url + "/api/open/v1/basic/clients.html", data=b"a=1")
            with urllib.request.urlopen(request, timeout=TIMEOUT) as reply:
                self.assertIn("resCode", json.loads(reply.read()))  # the web service's envelope

            request = urllib.request.Request(control_url + "/__standin/state", data=b"{}")
            with urllib.request.urlopen(request, timeout=TIMEOUT) as reply:
                state = json.loads(reply.read())
            self.assertEqual(quote_port, state["port"])
            self.assertEqual(base_url + "/download/ostrane-setup.exe", state["version"]["url"])
        finally:
            process.send_signal(signal.SIGTERM)
            self.assertEqual(0, process.wait(TIMEOUT))
            process.stdout.close()
            process.stderr.close()
        self.assertFalse(os.path.exists(config))

    def test_names_the_demo_login_that_the_web_service_takes_and_the_readme_gives(self):
        import webservice
        here = os.path.dirname(os.path.abspath(__file__))
        with tempfile.TemporaryDirectory() as folder:
            process = subprocess.Popen([sys.executable, "-B", os.path.join(here, "exchange.py"), "--config",
                                        os.path.join(folder, "config.ini"), "--clock", CLOCK],
                                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
            try:
                lines = {}
                for line in iter(process.stdout.readline, ""):
                    key, _, value = line.strip().partition(" ")
                    lines[key] = value
                    if key == "demo":
                        break
                user, password = lines["demo"].split(" ")
                form = webservice.signed_form({"userName": user, "pwd": webservice.md5_hex(password).upper()})
                request = urllib.request.Request(f"http://127.0.0.1:{lines['webservice']}/api/open/v1/user/login.html",
                                                 data=form.encode())
                with urllib.request.urlopen(request, timeout=TIMEOUT) as reply:
                    self.assertEqual(webservice.SUCCESS, json.loads(reply.read())["resCode"])
            finally:
                process.send_signal(signal.SIGTERM)
                process.wait(TIMEOUT)
                process.stdout.close()
        with open(os.path.join(here, "..", "..", "README.md"), encoding="utf-8") as file:
            readme = file.read()
        self.assertTrue(user in readme and password in readme, "README.md does not name the demo login")

    def test_ports_of_an_earlier_config_are_taken_again_when_free(self):
        import exchange
        with tempfile.TemporaryDirectory() as folder:
            config = os.path.join(folder, "config.ini")
            with open(config, "w", encoding="ascii") as file:
                file.write(exchange.config_text(1234, 5678, 9012))
            self.assertEqual({"marketdata": 1234, "webservice": 5678, "control": 9012},
                             exchange.previous_ports(config))
            self.assertEqual({"marketdata": 0, "webservice": 0, "control": 0},
                             exchange.previous_ports(os.path.join(folder, "missing.ini")))


if __name__ == "__main__":
    unittest.main()
