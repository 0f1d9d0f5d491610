"""Quote lists for the quotes board's tests, beside the demo market: a
category list in any order (or shorter than the demo's), rows whose numbers
are all zero, one list split over two frames, and a large synthetic
category (2,000 goods by default) that "collection" and "collection_ex"
answer like any other.

Reached through the control path /__standin/board of the market-data
stand-in (marketdata.py); see README.md."""

import random

import mveframes as mve
from mveframes import Body

LARGE_CATEGORY_NAME = "大盘藏品"
LARGE_CODE_PREFIX = "9"


def categories_frame(entries):
    """Command 1 with [id, name] pairs in the order given."""
    body = Body()
    for category_id, name in entries:
        mve.write_category(body, int(category_id), str(name))
    return mve.CATEGORY_LIST, body.bytes()


def zero_record(index: int, code: str, name: str) -> dict:
    """A row that carries its code and name and nothing else."""
    return {
        "id": index, "code": code, "name": name, "changePct": 0.0, "last": 0.0, "change": 0.0, "bid": 0.0,
        "ask": 0.0, "average": 0.0, "curVolume": 0, "totalVolume": 0, "reserved1": 0, "turnoverPct": 0.0,
        "prevClose": 0.0, "open": 0.0, "high": 0.0, "low": 0.0, "amount": 0.0, "amplitudePct": 0.0,
        "volumeRatio": 0.0, "totalBidVolume": 0, "totalAskVolume": 0, "stock": 0,
        "bidPrice": [0.0] * 5, "bidVolume": [0] * 5, "askPrice": [0.0] * 5, "askVolume": [0] * 5,
        "avgVolume5d": 0, "limitUp": 0.0, "limitDown": 0.0, "circValue": 0.0, "totalValue": 0.0,
    }


def list_frame(records, depth_version: int = 0):
    """Command 2 (depth_version 0) or 16/18 with the records in order."""
    body = Body()
    for record in records:
        if depth_version:
            mve.write_depth_quote(body, record, depth_version)
        else:
            mve.write_basic_quote(body, record)
    command = mve.DEPTH_LIST_COMMANDS[depth_version] if depth_version else mve.QUOTE_LIST
    return command, body.bytes()


def split_frames(records, depth_version: int = 0, parts: int = 2):
    """The list cut into `parts` frames of consecutive rows."""
    size = max(1, (len(records) + parts - 1) // parts)
    return [list_frame(records[i:i + size], depth_version) for i in range(0, len(records), size)]


class LargeCategory:
    """A category of synthetic goods whose prices wander around 10.00 yuan;
    step() moves some of them."""

    def __init__(self, category_id: int, count: int, seed: int = 7):
        self.id = category_id
        self.rng = random.Random(seed)
        self.records = []
        for index in range(count):
            record = zero_record(100000 + index, f"{LARGE_CODE_PREFIX}{index:05d}", f"大盘藏品{index:04d}")
            record.update({"prevClose": 10.0, "open": 10.0, "stock": 100000, "limitUp": 11.0, "limitDown": 9.0})
            self.records.append(record)
            self.move(record)

    def move(self, record: dict) -> None:
        last = round(10.0 + self.rng.uniform(-0.9, 0.9), 2)
        volume = self.rng.randint(1, 50)
        record["last"] = last
        record["change"] = round(last - record["prevClose"], 2)
        record["changePct"] = record["change"] * 10.0
        record["high"] = max(record["high"], last)
        record["low"] = last if record["low"] == 0.0 else min(record["low"], last)
        record["bid"] = round(last - 0.01, 2)
        record["ask"] = round(last + 0.01, 2)
        record["curVolume"] = volume
        record["totalVolume"] += volume
        record["amount"] += volume * last
        record["average"] = record["amount"] / record["totalVolume"]
        record["bidPrice"] = [round(last - 0.01 * (i + 1), 2) for i in range(5)]
        record["askPrice"] = [round(last + 0.01 * (i + 1), 2) for i in range(5)]
        record["bidVolume"] = [self.rng.randint(1, 99) for _ in range(5)]
        record["askVolume"] = [self.rng.randint(1, 99) for _ in range(5)]

    def step(self, changed: int):
        """Moves `changed` goods (the first ones); returns their records."""
        moved = self.records[:max(0, min(changed, len(self.records)))]
        for record in moved:
            self.move(record)
        return moved
