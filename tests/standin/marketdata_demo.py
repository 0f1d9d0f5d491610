"""The demo market behind the stand-in market-data server: its clock,
trading calendar, goods and their series, and every frame the server sends
about them.

Five categories (id 0 for all goods), 32 goods with Chinese names, 300 daily
bars per good (the last five built from 5-minute bars), today's ticks inside
the trading sessions (none in the first minutes after the open and a few
from 10:00) with sequences rising by one from 1, a five-level book, limit
prices of previous close +/- 10% and a text page several screens long. Prices are kept in
fen. The same seed, server date and time give the same data.
"""

import datetime
import random
import threading
import time
from collections import namedtuple

import mveframes as mve
from mveframes import Body

DEFAULT_SEED = 20240601

# Trading sessions in seconds of the day, both ends inside.
SESSIONS = ((34200, 41400), (46800, 57600))
DAY_CLOSE = SESSIONS[-1][1]
SESSION_MINUTES = sum(end - start for start, end in SESSIONS) // 60

DAILY_BARS = 300          # previous trading days with a daily bar
FIVE_MINUTE_DAYS = 5      # previous trading days that also have 5-minute bars
# Minutes of the day without a trade in the demo history (seconds of the day):
# the first three after the open and five from 10:00.
QUIET_MINUTES = ((34200, 34380), (36000, 36300))
FLAT_EVERY, FLAT_AT = 17, 8    # older daily bars that close at their open
IDLE_EVERY, IDLE_AT = 23, 11   # older daily bars without a trade (volume 0)
YOUNG_GOODS = {"400008": 3,    # listed only so many trading days ago (today's bar makes four)
               "400006": 14}   # and fifteen
UNCHANGED_FROM, UNCHANGED_DAYS = 120, 10  # older daily bars that close unchanged at the close before
CONSTANT_GOODS = {"300003"}    # goods whose daily bars close at the issue price, day after day
UNCOUNTED_GOODS = {"400007"}   # goods whose issued quantity is unknown (0)
TICK_PAGE = 200           # ticks answered to a request without a count
TRADE_PROBABILITY = 0.08  # per good and push round, inside the sessions
BOOK_PROBABILITY = 0.15   # per good and push round: the book changes without a trade
FEE_RATE = 0.0015

ALL_GOODS = 0
CATEGORIES = ((ALL_GOODS, "全部"), (1, "书画"), (2, "瓷器"), (3, "玉石"), (4, "钱币"))

# (code, name, category, issue price in fen)
CATALOGUE = (
    ("100001", "齐白石虾图", 1, 3860), ("100002", "徐悲鸿奔马图", 1, 5220),
    ("100003", "张大千泼彩山水", 1, 12850), ("100004", "黄宾虹山居图", 1, 2630),
    ("100005", "傅抱石湘君", 1, 8870), ("100006", "李可染牧牛图", 1, 4410),
    ("100007", "吴昌硕花卉册", 1, 1975), ("100008", "潘天寿鹰石图", 1, 6320),
    ("200001", "青花缠枝莲纹瓶", 2, 2410), ("200002", "粉彩百鹿尊", 2, 3380),
    ("200003", "汝窑天青釉洗", 2, 26500), ("200004", "钧窑玫瑰紫盘", 2, 7150),
    ("200005", "斗彩鸡缸杯", 2, 18800), ("200006", "郎窑红观音瓶", 2, 1260),
    ("200007", "哥窑贯耳瓶", 2, 9930), ("200008", "珐琅彩花鸟碗", 2, 4470),
    ("300001", "和田白玉籽料", 3, 1580), ("300002", "翡翠平安扣", 3, 890),
    ("300003", "岫玉山子", 3, 645), ("300004", "青玉如意", 3, 2215),
    ("300005", "墨玉貔貅", 3, 1130), ("300006", "碧玉手镯", 3, 760),
    ("300007", "黄玉佛手", 3, 3020), ("300008", "独山玉观音", 3, 1840),
    ("400001", "开元通宝", 4, 535), ("400002", "乾隆通宝", 4, 612),
    ("400003", "袁大头银元", 4, 1088), ("400004", "光绪元宝龙洋", 4, 1472),
    ("400005", "第三套人民币", 4, 2356), ("400006", "熊猫金币", 4, 3190),
    ("400007", "生肖纪念币", 4, 428), ("400008", "孙小头银元", 4, 967),
)

# The good whose data take the rarer shapes: no limit prices in the master
# list (the detail's count), an order book with empty levels (asks 4 and 5,
# bid 5), every fourth trade at the price of the one before, and one
# sequence that the tick answers leave out, SKIPPED_TICK_AGE before the
# newest.
ODD_GOOD = "400008"
SKIPPED_TICK_AGE = 100

# Order rules of the detail block's tail (tick in yuan, largest order, smallest
# order; a largest order of 0 means no limit). Goods not listed trade in whole
# fen without a size limit; goods in DETAIL_WITHOUT_RULES send no tail at all.
DEFAULT_ORDER_RULES = (0.01, 0, 1)
ORDER_RULES = {
    "200003": (0.50, 0, 1),
    "300003": (0.10, 5000, 1),
}
DETAIL_WITHOUT_RULES = {"400007"}

CATEGORY_TEXTS = {
    1: "近现代名家书画，原作由交易所指定库房托管，经专家鉴定并出具证书。",
    2: "历代名窑瓷器，器型完整，釉色纯正，由交易所指定库房恒温托管。",
    3: "优质玉石及玉雕作品，质地温润，经国家级检测机构出具鉴定证书。",
    4: "历代钱币及现代纪念币，品相完好，经专业评级机构评级封装。",
}

Tick = namedtuple("Tick", "sequence time price volume side")  # price in fen; side 1 outer, -1 inner
Bar = namedtuple("Bar", "time open high low close volume amount trades")  # prices in fen, amount in yuan


# ---------------------------------------------------------------- calendar

def date_number(seconds: int) -> int:
    """YYYYMMDD of the server time's UTC breakdown."""
    day = datetime.datetime.fromtimestamp(seconds - seconds % 86400, datetime.timezone.utc)
    return day.year * 10000 + day.month * 100 + day.day


def day_start_of(number: int) -> int:
    day = datetime.datetime(number // 10000, number // 100 % 100, number % 100, tzinfo=datetime.timezone.utc)
    return int(day.timestamp())


def in_session(time_of_day: int) -> bool:
    return any(start <= time_of_day <= end for start, end in SESSIONS)


def session_seconds_before(time_of_day: int) -> int:
    """Trading seconds of the day that lie before the time of day."""
    return sum(max(0, min(time_of_day, end) - start) for start, end in SESSIONS)


def default_closed_dates(around: int) -> set:
    """Weekends and the fixed holidays of the years around a server time."""
    year = date_number(around) // 10000
    closed = set()
    day = datetime.date(year - 2, 1, 1)
    last = datetime.date(year + 1, 12, 31)
    holidays = {(1, 1), (1, 2), (1, 3), (5, 1), (5, 2), (5, 3)} | {(10, d) for d in range(1, 8)}
    while day <= last:
        if day.weekday() >= 5 or (day.month, day.day) in holidays:
            closed.add(day.year * 10000 + day.month * 100 + day.day)
        day += datetime.timedelta(days=1)
    return closed


def parse_server_time(text, now_real_server: int):
    """Seconds for a clock setting: an integer, "YYYY-MM-DD HH:MM[:SS]" or
    "HH:MM[:SS]" (on the current server date); None for "real"/"trading"."""
    if isinstance(text, (int, float)):
        return int(text)
    text = str(text).strip()
    if text in ("real", "trading"):
        return None
    if text.lstrip("-").isdigit():
        return int(text)
    for layout in ("%Y-%m-%d %H:%M:%S", "%Y-%m-%d %H:%M", "%Y-%m-%dT%H:%M:%S"):
        try:
            moment = datetime.datetime.strptime(text, layout).replace(tzinfo=datetime.timezone.utc)
            return int(moment.timestamp())
        except ValueError:
            pass
    for layout in ("%H:%M:%S", "%H:%M"):
        try:
            clock = datetime.datetime.strptime(text, layout)
            return now_real_server - now_real_server % 86400 + clock.hour * 3600 + clock.minute * 60 + clock.second
        except ValueError:
            pass
    raise ValueError(f"not a server time: {text!r}")


def limits_of(prev_close: int):
    return (prev_close * 11 + 5) // 10, max(1, (prev_close * 9 + 5) // 10)


def yuan(fen) -> float:
    return fen / 100.0


# ---------------------------------------------------------------- goods

class Good:
    """One listed commodity and its state for the market day."""

    def __init__(self, index: int, code: str, name: str, category: int, issue_price: int):
        self.index = index
        self.code = code
        self.name = name
        self.category = category
        self.issue_price = issue_price
        self.quantity = 0 if code in UNCOUNTED_GOODS else 200000 + (index * 37919) % 800000  # units issued
        self.book_gap = max(1, issue_price // 2500)
        self.daily = []  # bars of the previous trading days
        self.five = []   # 5-minute bars of the last few of them
        self.avg_volume_5d = 0
        self.reset_day(issue_price)

    def reset_day(self, prev_close: int) -> None:
        self.prev_close = prev_close
        self.limit_up, self.limit_down = limits_of(prev_close)
        self.ticks = []
        self.open = self.high = self.low = self.last = 0
        self.volume = self.cur_volume = self.inner = self.outer = 0
        self.amount = 0.0
        self.asks = [[0, 0] for _ in range(5)]
        self.bids = [[0, 0] for _ in range(5)]

    def clamp(self, price: int) -> int:
        return min(self.limit_up, max(self.limit_down, price))

    def step_price(self, rng: random.Random) -> int:
        reference = self.last or self.prev_close
        if self.code == ODD_GOOD and self.last and (len(self.ticks) + 1) % 4 == 0:
            rng.random()
            return self.last
        reach = max(1, reference // 1000)
        drift = 1 if reference < self.prev_close * 0.95 else -1 if reference > self.prev_close * 1.05 else 0
        move = int(rng.random() * (2 * reach + 1)) - reach
        return self.clamp(reference + move + (drift if rng.random() < 0.5 else 0))

    def add_tick(self, time_: int, price: int, volume: int, rng: random.Random, book: bool = True) -> Tick:
        if not self.ticks:
            self.open = self.high = self.low = price
            side = rng.choice((1, -1))
        else:
            side = 1 if price > self.last else -1 if price < self.last else rng.choice((1, -1))
        tick = Tick(len(self.ticks) + 1, time_, price, volume, side)
        self.ticks.append(tick)
        self.high = max(self.high, price)
        self.low = min(self.low, price)
        self.last = price
        self.volume += volume
        self.cur_volume = volume
        self.amount += volume * price / 100.0
        if side > 0:
            self.outer += volume
        else:
            self.inner += volume
        if book:
            self.set_book_prices()
        return tick

    def set_book_prices(self) -> None:
        reference = self.last or self.prev_close
        for level in range(5):
            ask = reference + self.book_gap * (level + 1)
            bid = reference - self.book_gap * (level + 1)
            self.asks[level][0] = ask if ask <= self.limit_up else 0
            self.bids[level][0] = bid if bid >= self.limit_down else 0
            if self.code == ODD_GOOD:
                if level >= 3:
                    self.asks[level][0] = 0
                if level == 4:
                    self.bids[level][0] = 0
        for side in (self.asks, self.bids):
            for entry in side:
                if entry[0] == 0:
                    entry[1] = 0

    def shuffle_book(self, rng: random.Random) -> None:
        self.set_book_prices()
        for side in (self.asks, self.bids):
            for entry in side:
                entry[1] = rng.randint(1, 400) if entry[0] else 0

    @property
    def newest_sequence(self) -> int:
        return len(self.ticks)


# ---------------------------------------------------------------- series

def generate_history(good: Good, days: list, rng: random.Random) -> int:
    """Fills the daily bars of the previous trading days (the last few from
    5-minute bars); returns the last close, the new day's previous close."""
    price = good.issue_price
    older = days[:-FIVE_MINUTE_DAYS] if len(days) > FIVE_MINUTE_DAYS else []
    recent = days[len(older):]
    if good.code in CONSTANT_GOODS:
        older, recent = days, []
    for number, day in enumerate(older):
        up, down = limits_of(price)
        opening = min(up, max(down, price + round(price * rng.gauss(0, 0.005))))
        move = rng.gauss(0, 0.018) + (good.issue_price - opening) / good.issue_price * 0.03
        closing = min(up, max(down, round(opening * (1 + move))))
        if number % FLAT_EVERY == FLAT_AT:
            closing = opening
        if UNCHANGED_FROM <= number < UNCHANGED_FROM + UNCHANGED_DAYS or good.code in CONSTANT_GOODS:
            opening = closing = price
        high = min(up, max(opening, closing) + abs(round(price * rng.gauss(0, 0.006))))
        low = max(down, min(opening, closing) - abs(round(price * rng.gauss(0, 0.006))))
        volume = int(22000 * rng.uniform(0.6, 1.5))
        if number % IDLE_EVERY == IDLE_AT:
            volume = 0
        amount = volume * (opening + high + low + closing) / 400.0
        good.daily.append(Bar(day_start_of(day), opening, high, low, closing, volume, amount, volume // 30))
        price = max(1, closing)
    for day in recent:
        up, down = limits_of(price)
        start = day_start_of(day)
        bars = []
        level = min(up, max(down, price + round(price * rng.gauss(0, 0.004))))
        for session_start, session_end in SESSIONS:
            for slot in range(session_start, session_end, 300):
                opening = level
                move = round(opening * rng.gauss(0, 0.004)) or rng.randint(-1, 1)
                closing = min(up, max(down, opening + move))
                high = min(up, max(opening, closing) + abs(round(opening * rng.gauss(0, 0.0015))))
                low = max(down, min(opening, closing) - abs(round(opening * rng.gauss(0, 0.0015))))
                volume = rng.randint(150, 600)
                bars.append(Bar(start + slot, opening, high, low, closing, volume,
                                volume * (opening + high + low + closing) / 400.0, volume // 25 + 1))
                level = closing
        good.five.extend(bars)
        good.daily.append(Bar(start, bars[0].open, max(b.high for b in bars), min(b.low for b in bars),
                              bars[-1].close, sum(b.volume for b in bars), sum(b.amount for b in bars),
                              sum(b.trades for b in bars)))
        price = max(1, bars[-1].close)
    recent_volumes = [bar.volume for bar in good.daily[-5:]]
    good.avg_volume_5d = sum(recent_volumes) // len(recent_volumes) if recent_volumes else 0
    return price


def bars_from_ticks(ticks, day_start: int, period: int):
    bars = []
    for tick in ticks:
        bucket = day_start + (tick.time - day_start) // period * period
        if bars and bars[-1].time == bucket:
            bar = bars[-1]
            bars[-1] = bar._replace(high=max(bar.high, tick.price), low=min(bar.low, tick.price),
                                    close=tick.price, volume=bar.volume + tick.volume,
                                    amount=bar.amount + tick.volume * tick.price / 100.0, trades=bar.trades + 1)
        else:
            bars.append(Bar(bucket, tick.price, tick.price, tick.price, tick.price, tick.volume,
                            tick.volume * tick.price / 100.0, 1))
    return bars


def bar_records(bars, reference_close: int):
    """Wire records of bars, each change ratio and amplitude against the
    close before it (the first against the given close)."""
    records = []
    previous = reference_close
    for bar in bars:
        base = previous or bar.open
        records.append({
            "time": bar.time, "open": yuan(bar.open), "high": yuan(bar.high), "low": yuan(bar.low),
            "close": yuan(bar.close), "volume": bar.volume, "amount": bar.amount,
            "changeRatio": (bar.close - base) / base if base else 0.0,
            "aggregate": float(bar.trades),
            "amplitude": (bar.high - bar.low) * 100.0 / base if base else 0.0,
        })
        previous = bar.close
    return records


def slice_of(items: list, start: int, count: int) -> list:
    """The answer window of a request: from index start (counted from the
    end when negative), count items (all to the end when negative)."""
    first = max(0, len(items) + start) if start < 0 else start
    return items[first:] if count < 0 else items[first:first + count]


# ---------------------------------------------------------------- market

class Market:
    """The demo market: clock, calendar, goods and their series, guarded by
    one lock. Every frame the server sends is built here."""

    def __init__(self, seed: int = DEFAULT_SEED, clock: str = "real"):
        self.lock = threading.RLock()
        self.seed = seed
        self.clock_setting = clock
        self.version = {}
        # A trade in the second that ends each session (the ends are part of
        # their sessions), for every good.
        self.session_end_trades = False
        self.reset()

    # -- clock and calendar

    def reset(self) -> None:
        with self.lock:
            self.offset = 28800.0
            self.closed_explicit = False
            self.closed_dates = default_closed_dates(self.now())
            self.live = random.Random(f"{self.seed}:live")
            self.set_clock(self.clock_setting)

    def now(self) -> int:
        return int(time.time() + self.offset)

    def set_clock(self, setting) -> None:
        with self.lock:
            real = int(time.time() + 28800)
            target = parse_server_time(setting, real)
            if target is None and str(setting).strip() == "trading" and not self.is_trading_time(real):
                day = date_number(real)
                while day in self.closed_dates:
                    day = date_number(day_start_of(day) - 86400)
                target = day_start_of(day) + 36000
            self.offset = (target - time.time()) if target is not None else 28800.0
            if not self.closed_explicit:
                self.closed_dates = default_closed_dates(self.now())
            self.rebuild()

    def set_closed_dates(self, dates) -> None:
        with self.lock:
            self.closed_dates = {int(d) for d in dates}
            self.closed_explicit = True
            self.rebuild()

    def set_session_end_trades(self, enabled: bool) -> None:
        with self.lock:
            self.session_end_trades = bool(enabled)
            self.rebuild()

    def is_trading_time(self, seconds: int = None) -> bool:
        seconds = self.now() if seconds is None else seconds
        return date_number(seconds) not in self.closed_dates and in_session(seconds % 86400)

    def previous_trading_day(self, day: int) -> int:
        for _ in range(4000):
            day = date_number(day_start_of(day) - 86400)
            if day not in self.closed_dates:
                return day
        return day

    def market_day_at(self, seconds: int) -> int:
        """Today once its first session has opened, else the trading day before."""
        today = date_number(seconds)
        if today not in self.closed_dates and seconds % 86400 >= SESSIONS[0][0]:
            return today
        return self.previous_trading_day(today)

    # -- building the day

    def rebuild(self) -> None:
        with self.lock:
            now = self.now()
            self.day = self.market_day_at(now)
            self.day_start = day_start_of(self.day)
            days = []
            day = self.day
            for _ in range(DAILY_BARS):
                day = self.previous_trading_day(day)
                days.append(day)
            days.reverse()
            cutoff = min(now, self.day_start + DAY_CLOSE)
            self.goods = []
            for index, (code, name, category, issue_price) in enumerate(CATALOGUE, start=1):
                good = Good(index, code, name, category, issue_price)
                rng = random.Random(f"{self.seed}:{code}:{self.day}")
                history = days[-YOUNG_GOODS[code]:] if code in YOUNG_GOODS else days
                good.reset_day(generate_history(good, history, rng))
                self.fill_ticks(good, cutoff, rng)
                good.shuffle_book(rng)
                self.goods.append(good)
            self.by_code = {good.code: good for good in self.goods}

    def fill_ticks(self, good: Good, cutoff: int, rng: random.Random) -> None:
        for start, end in SESSIONS:
            for minute in range(start, end, 60):
                if self.day_start + minute > cutoff:
                    return
                if any(quiet_start <= minute < quiet_end for quiet_start, quiet_end in QUIET_MINUTES):
                    continue
                for second in sorted(int(rng.random() * 60) for _ in range(1 + int(rng.random() * 4))):
                    moment = self.day_start + minute + second
                    if moment <= cutoff:
                        good.add_tick(moment, good.step_price(rng), 1 + int(rng.random() * 60), rng, book=False)
            if self.session_end_trades and self.day_start + end <= cutoff:
                good.add_tick(self.day_start + end, good.step_price(rng), 1 + int(rng.random() * 60), rng, book=False)

    def advance(self) -> dict:
        """One push round: a new day when the clock has passed into one,
        then trades and book changes when trading is open."""
        with self.lock:
            now = self.now()
            changes = {"rebuilt": False, "traded": set(), "book": set()}
            if self.market_day_at(now) != self.day:
                self.rebuild()
                changes["rebuilt"] = True
            if not self.is_trading_time(now):
                return changes
            for good in self.goods:
                if self.live.random() < TRADE_PROBABILITY:
                    good.add_tick(now, good.step_price(self.live), self.live.randint(1, 60), self.live)
                    good.shuffle_book(self.live)
                    changes["traded"].add(good.code)
                elif self.live.random() < BOOK_PROBABILITY:
                    good.shuffle_book(self.live)
                    changes["book"].add(good.code)
            return changes

    # -- records

    def goods_of(self, category: int):
        return [g for g in self.goods if category == ALL_GOODS or g.category == category]

    def category_name(self, category: int) -> str:
        return dict(CATEGORIES).get(category, "")

    def quote_record(self, good: Good) -> dict:
        traded = bool(good.ticks)
        prev = yuan(good.prev_close)
        last = yuan(good.last) if traded else 0.0
        change = last - prev if traded else 0.0
        elapsed = max(1, session_seconds_before(min(self.now(), self.day_start + DAY_CLOSE) - self.day_start) // 60)
        per_minute_5d = good.avg_volume_5d / SESSION_MINUTES if good.avg_volume_5d else 0
        price_for_value = last or prev
        return {
            "id": good.index, "code": good.code, "name": good.name,
            "changePct": change * 100.0 / prev if prev else 0.0,
            "last": last, "change": change,
            "bid": yuan(good.bids[0][0]), "ask": yuan(good.asks[0][0]),
            "average": good.amount / good.volume if good.volume else 0.0,
            "curVolume": good.cur_volume, "totalVolume": good.volume, "reserved1": len(good.ticks),
            "turnoverPct": good.volume * 100.0 / good.quantity if good.quantity else 0.0,
            "prevClose": prev, "open": yuan(good.open), "high": yuan(good.high), "low": yuan(good.low),
            "amount": good.amount,
            "amplitudePct": (good.high - good.low) * 100.0 / good.prev_close if traded else 0.0,
            "volumeRatio": (good.volume / elapsed) / per_minute_5d if per_minute_5d else 0.0,
            "totalBidVolume": sum(v for _, v in good.bids), "totalAskVolume": sum(v for _, v in good.asks),
            "stock": good.quantity,
            "bidPrice": [yuan(p) for p, _ in good.bids], "bidVolume": [v for _, v in good.bids],
            "askPrice": [yuan(p) for p, _ in good.asks], "askVolume": [v for _, v in good.asks],
            "avgVolume5d": good.avg_volume_5d,
            "limitUp": yuan(good.limit_up), "limitDown": yuan(good.limit_down),
            "circValue": good.quantity * 0.6 * price_for_value, "totalValue": good.quantity * price_for_value,
        }

    def master_record(self, good: Good) -> dict:
        listed = good.code != ODD_GOOD
        return {"code": good.code, "name": good.name, "extraText": self.category_name(good.category),
                "extraCount": good.quantity, "extraValue": yuan(good.issue_price),
                "limitUp": yuan(good.limit_up) if listed else 0.0,
                "limitDown": yuan(good.limit_down) if listed else 0.0, "feeRate": FEE_RATE}

    def detail_record(self, good: Good) -> dict:
        traded = bool(good.ticks)
        prev = yuan(good.prev_close)
        last = yuan(good.last) if traded else 0.0
        change = last - prev if traded else 0.0
        record = {
            "code": good.code, "name": good.name, "innerVolume": good.inner, "outerVolume": good.outer,
            "prevClose": prev, "totalValue": good.quantity * (last or prev), "totalQuantity": float(good.quantity),
            "last": last, "change": change, "changeRatio": change / prev if prev else 0.0,
            "open": yuan(good.open), "high": yuan(good.high), "low": yuan(good.low),
            "totalVolume": good.volume, "curVolume": good.cur_volume, "amount": good.amount,
            "turnoverPct": good.volume * 100.0 / good.quantity if good.quantity else 0.0, "sequence": good.newest_sequence,
        }
        if good.code not in DETAIL_WITHOUT_RULES:
            tick, largest, smallest = ORDER_RULES.get(good.code, DEFAULT_ORDER_RULES)
            record.update(flag=1, baseValue=tick, count1=largest, count2=smallest)
        return record

    def text_page(self, good: Good) -> str:
        lines = [
            "【藏品资料】",
            f"藏品代码：{good.code}",
            f"藏品名称：{good.name}",
            f"所属类别：{self.category_name(good.category)}",
            f"发行数量：{good.quantity}份",
            f"发行价格：{yuan(good.issue_price):.2f}元",
            f"昨日收盘：{yuan(good.prev_close):.2f}元",
            f"涨停价格：{yuan(good.limit_up):.2f}元    跌停价格：{yuan(good.limit_down):.2f}元",
            "",
            "【藏品简介】",
            CATEGORY_TEXTS.get(good.category, ""),
            "",
            "【交易规则】",
            "交易时间：每个交易日 09:30-11:30，13:00-16:00，节假日休市。",
            "涨跌幅限制：前一交易日收盘价的上下百分之十。",
            f"交易手续费：成交金额的{FEE_RATE * 100:.2f}%。",
            "",
            "【托管记录】",
        ]
        lines += [f"第{n}次查验：藏品 {good.code} 由托管库房查验，封存完好，编号与登记一致。" for n in range(1, 61)]
        return "\r\n".join(lines)

    # -- frames: (command, body)

    def categories_frame(self):
        body = Body()
        for category, name in CATEGORIES:
            mve.write_category(body, category, name)
        return mve.CATEGORY_LIST, body.bytes()

    def quote_list_frame(self, category: int, depth_version: int = 0, codes=None):
        """Command 2 (depth_version 0) or 16/18 with the rows of a category,
        limited to the given codes when there are any."""
        body = Body()
        for good in self.goods_of(category):
            if codes is None or good.code in codes:
                record = self.quote_record(good)
                if depth_version:
                    mve.write_depth_quote(body, record, depth_version)
                else:
                    mve.write_basic_quote(body, record)
        command = mve.DEPTH_LIST_COMMANDS[depth_version] if depth_version else mve.QUOTE_LIST
        return command, body.bytes()

    def master_list_frame(self, version: int = 3):
        body = Body()
        for good in self.goods:
            mve.write_master_record(body, self.master_record(good), version)
        return mve.MASTER_LIST_COMMANDS[version], body.bytes()

    def closed_dates_frame(self):
        around = date_number(self.now()) // 10000
        body = Body()
        for date in sorted(self.closed_dates):
            if around - 1 <= date // 10000 <= around + 1:
                body.i64(date)
        return mve.CLOSED_DATES, body.bytes()

    def summary_frame(self):
        traded = [g for g in self.goods if g.ticks]
        rising = sum(1 for g in traded if g.last > g.prev_close)
        falling = sum(1 for g in traded if g.last < g.prev_close)
        body = Body().f64(sum(g.amount for g in self.goods)).i64(sum(g.volume for g in self.goods))
        return mve.MARKET_SUMMARY, body.f64(rising).f64(falling).bytes()

    def server_time_frame(self, echo: int = 0):
        return mve.SERVER_TIME, Body().i64(self.now()).i64(echo).bytes()

    def version_frame(self):
        v = self.version
        body = Body().string(v.get("url", "")).string(v.get("latest", "")).string(v.get("minimum", ""))
        return mve.VERSION_INFO, body.bytes()

    def detail_frame(self, good: Good):
        body = Body()
        mve.write_detail(body, self.detail_record(good))
        return mve.EXCHANGE_INFO, body.bytes()

    def book_frame(self, good: Good):
        body = Body().string(good.code)
        levels = good.asks + good.bids
        for price, _ in levels:
            body.f64(yuan(price))
        for _, volume in levels:
            body.u32(volume)
        return mve.ORDER_SUMMARY, body.bytes()

    def ticks_frame(self, good: Good, ticks):
        body = Body().string(good.code).u32(good.newest_sequence)
        for tick in ticks:
            mve.write_tick(body, tick.sequence, tick.time, yuan(tick.price), tick.volume)
        return mve.TICKS, body.bytes()

    def requested_ticks(self, good: Good, start: int, count: int):
        """Ticks with sequence start .. start + count - 1; without a count
        the newest TICK_PAGE ticks from start on."""
        first = max(start, 1)
        if count < 0:
            answered = good.ticks[max(first - 1, len(good.ticks) - TICK_PAGE):]
        else:
            answered = good.ticks[first - 1:max(first - 1, start - 1 + count)]
        if good.code == ODD_GOOD:
            skipped = good.newest_sequence - SKIPPED_TICK_AGE
            answered = [tick for tick in answered if tick.sequence != skipped]
        return answered

    def minutes_frame(self, good: Good):
        body = Body().string(good.code).u32(good.newest_sequence)
        volume = 0
        amount = 0.0
        minute_of_day = None
        point = None
        for tick in good.ticks:
            volume += tick.volume
            amount += tick.volume * tick.price / 100.0
            minute = tick.time % 86400 // 60 * 60
            if minute != minute_of_day:
                if point:
                    mve.write_minute_point(body, *point)
                minute_of_day = minute
                point = [minute, 0.0, 0.0, 0]
            point[1] = yuan(tick.price)
            point[2] = amount / volume
            point[3] += tick.volume
        if point:
            mve.write_minute_point(body, *point)
        return mve.MINUTE_DATA, body.bytes()

    def price_table_frame(self, good: Good):
        table = {}
        for tick in good.ticks:
            table[tick.price] = table.get(tick.price, 0) + tick.volume
        body = Body().string(good.code).u32(good.newest_sequence)
        for price in sorted(table):
            body.i32(price).u32(table[price])
        return mve.PRICE_TABLE, body.bytes()

    def bars_frame(self, good: Good, kind: int, start: int, count: int):
        today = []
        if kind in (11, 14):
            period, history = 60, []
        elif kind == 12:
            period, history = 300, good.five
        else:
            period, history = 86400, good.daily
        if good.ticks:
            today = bars_from_ticks(good.ticks, self.day_start, period)
        series = history + today
        reference = history[0].open if history else good.prev_close
        records = slice_of(bar_records(series, reference), start, count)
        body = Body().string(good.code).u32(good.newest_sequence).u32(period)
        for record in records:
            mve.write_bar(body, record)
        return mve.KLINE_DATA, body.bytes()

    def text_frame(self, good: Good):
        return mve.COMMODITY_TEXT, Body().string(good.code).string(self.text_page(good)).bytes()

    def listed_orders_frame(self, good: Good, side: int, first: int, count: int):
        rng = random.Random(f"{self.seed}:{good.code}:{side}:{self.day}")
        total = 25
        reference = good.last or good.prev_close
        body = Body().string(good.code).u8(side).u32(total)
        for index in range(max(0, first), min(total, max(0, first) + max(0, count))):
            price = good.clamp(reference + (index + 1) * good.book_gap * (1 if side == 2 else -1))
            body.string(f"会员{rng.randint(100000, 999999)}").i64(self.day_start + SESSIONS[0][0] + index * 97)
            body.string(f"W{self.day}{index:04d}").f64(yuan(price)).u32(rng.randint(1, 200))
        return mve.LISTED_ORDERS, body.bytes()

    def commodity_frames(self, good: Good, kind: int, start: int, count: int):
        """The answer to "commodity code kind start count"; [] for an unknown kind."""
        if kind == 0:
            return [self.minutes_frame(good)]
        if kind == 2:
            return [self.text_frame(good)]
        if kind == 3:
            return [self.ticks_frame(good, self.requested_ticks(good, start, count))]
        if kind == 4:
            return [self.detail_frame(good)]
        if kind == 5:
            return [self.book_frame(good)]
        if kind == 6:
            return [self.price_table_frame(good)]
        if kind in (11, 12, 13, 14):
            return [self.bars_frame(good, kind, start, count)]
        return []

    def describe(self) -> dict:
        now = self.now()
        return {
            "serverTime": now,
            "serverTimeText": datetime.datetime.fromtimestamp(now, datetime.timezone.utc).strftime("%Y-%m-%d %H:%M:%S"),
            "tradingDay": self.day,
            "trading": self.is_trading_time(now),
            "categories": [{"id": c, "name": n} for c, n in CATEGORIES],
            "goods": [{"code": g.code, "name": g.name, "category": g.category, "id": g.index,
                       "prevClose": yuan(g.prev_close), "last": yuan(g.last),
                       "limitUp": yuan(g.limit_up), "limitDown": yuan(g.limit_down),
                       "newestSequence": g.newest_sequence, "dailyBars": len(g.daily) + (1 if g.ticks else 0)}
                      for g in self.goods],
        }
