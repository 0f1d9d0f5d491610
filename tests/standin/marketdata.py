#!/usr/bin/env python3
"""Stand-in for the exchange's market-data server, for the tests and tools/run.

It reads the client's command lines ("\\n"-terminated, however TCP splits or
joins them), answers each with the frames the client expects, pushes what
the client never asks for (the master list, the closed dates and the market
summary on connect; then, about once a second, quote updates for the
subscribed collection and ticks, detail and order book of the requested
commodity) over the demo market of marketdata_demo.py.

A test scripts it through HTTP control paths under /__standin/ on a second
port (see README.md): read every line received with its time, wait for a
line, drop a connection, send raw bytes byte by byte or in chunks, send
malformed frames, stop and resume the pushes, step the market, set the
server clock and the closed dates.
"""

import argparse
import json
import queue
import random
import socket
import socketserver
import struct
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

import common
import marketdata_board as board
import mveframes as mve
from marketdata_demo import ALL_GOODS, DEFAULT_SEED, Market
from mveframes import Body

CONTROL_PREFIX = "/__standin/"
LONGEST_WAIT_SECONDS = 60.0
LONGEST_LINE = 64 * 1024


# ---------------------------------------------------------------- connections

class Session:
    """One client connection: what it asked for and a writer thread that
    sends queued bytes in order, whole or in chunks."""

    def __init__(self, number: int, sock: socket.socket, peer):
        self.id = number
        self.sock = sock
        self.peer = f"{peer[0]}:{peer[1]}"
        self.opened = time.time()
        self.closed = None
        self.subscription = None  # (category id, depth version or 0)
        self.code = None          # the commodity asked for last
        self.known = {}           # code -> newest tick sequence sent
        self.outgoing = queue.Queue()
        self.lock = threading.Lock()
        threading.Thread(target=self._write, daemon=True).start()

    def enqueue(self, data: bytes, chunk: int = 0, delay: float = 0.0) -> threading.Event:
        done = threading.Event()
        with self.lock:
            if self.closed is None:
                self.outgoing.put((data, chunk, delay, done))
                return done
        done.set()
        return done

    def _write(self) -> None:
        while True:
            item = self.outgoing.get()
            if item is None:
                return
            data, chunk, delay, done = item
            try:
                if chunk <= 0:
                    self.sock.sendall(data)
                else:
                    for offset in range(0, len(data), chunk):
                        self.sock.sendall(data[offset:offset + chunk])
                        if delay > 0 and offset + chunk < len(data):
                            time.sleep(delay)
            except OSError:
                self.close()
            finally:
                done.set()

    def close(self, reset: bool = False) -> None:
        with self.lock:
            if self.closed is not None:
                return
            self.closed = time.time()
        try:
            if reset:  # closing with a zero linger time sends RST; SHUT_RD wakes the reader first
                self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.sock.shutdown(socket.SHUT_RD if reset else socket.SHUT_RDWR)
        except OSError:
            pass
        try:
            self.sock.close()
        except OSError:
            pass
        while True:  # whoever waits for a queued write must not wait for ever
            try:
                item = self.outgoing.get_nowait()
            except queue.Empty:
                break
            if item is not None:
                item[3].set()
        self.outgoing.put(None)

    def describe(self) -> dict:
        return {"id": self.id, "peer": self.peer, "opened": self.opened, "closed": self.closed,
                "subscription": None if self.subscription is None else
                {"category": self.subscription[0], "depthVersion": self.subscription[1]},
                "commodity": self.code}


def default_config() -> dict:
    return {"pushes": True, "interval": 1.0, "onConnect": True, "answer": True,
            "depthVersion": 2, "masterVersion": 3, "acceptThenClose": False, "categories": None,
            "unanswered": []}


class SessionHandler(socketserver.BaseRequestHandler):
    def handle(self):
        self.server.run_session(self.request, self.client_address)


class MarketDataServer(socketserver.ThreadingTCPServer):
    """The market-data port; its control port runs beside it."""

    daemon_threads = True
    allow_reuse_address = True
    block_on_close = False

    def __init__(self, port: int, verbose: bool = False, control_port: int = 0, seed: int = DEFAULT_SEED,
                 clock: str = "real", version=None):
        super().__init__((common.LOOPBACK, port), SessionHandler)
        self.verbose = verbose
        self.market = Market(seed, clock)
        self.default_version = dict(version or {"url": "http://127.0.0.1/download/ostrane-setup.exe",
                                                "latest": "2.0.5", "minimum": "1.0.0"})
        self.state = threading.Condition()
        self.sessions = {}
        self.next_session = 1
        self.sequence = 0
        self.stopping = threading.Event()
        self.wake = threading.Event()  # a new interval or the end
        self.background_started = False
        self.idle_watch = common.IdleWatch(self, 0)
        self.forget()
        self.control = ControlServer((common.LOOPBACK, control_port), ControlHandler)
        self.control.standin = self
        self.control_address = self.control.server_address
        self.environment = {"OSTRANE_STANDIN_MARKETDATA_CONTROL_PORT": str(self.control_address[1])}

    def reset(self, connections: bool = False) -> None:
        if connections:
            self.forget_connections()
        self.forget()
        self.market.reset()
        self.large_category = None

    def forget_connections(self) -> None:
        """Closes every connection and numbers the next one 1 again; what a
        closed one still delivers is not recorded."""
        with self.state:
            sessions = list(self.sessions.values())
            self.sessions = {}
            self.next_session = 1
            self.state.notify_all()
        for session in sessions:
            session.close()

    def forget(self) -> None:
        """Lines, settings and what each connection was sent back to the start."""
        with self.state:
            self.records = []
            self.config = default_config()
            self.market.version = dict(self.default_version)
            for session in self.sessions.values():
                session.known.clear()

    def log(self, text: str) -> None:
        if self.verbose:
            print(f"marketdata: {text}", file=sys.stderr, flush=True)

    # -- life cycle

    def serve_forever(self, poll_interval=0.5):
        if not self.background_started:
            self.background_started = True
            threading.Thread(target=self.control.serve_forever, kwargs={"poll_interval": 0.1}, daemon=True).start()
            threading.Thread(target=self._tick, daemon=True).start()
        super().serve_forever(poll_interval)

    def shutdown(self):
        self.stopping.set()
        self.wake.set()
        if self.background_started:
            self.control.shutdown()
        for session in self.open_sessions():
            session.close()
        super().shutdown()

    def server_close(self):
        super().server_close()
        self.control.server_close()

    def _tick(self) -> None:
        while True:
            woken = self.wake.wait(max(0.01, float(self.config.get("interval", 1.0))))
            self.wake.clear()
            if self.stopping.is_set():
                return
            if not woken and self.config.get("pushes", True):
                self.step(1)

    # -- sessions

    def open_sessions(self, number=None):
        with self.state:
            sessions = [s for s in self.sessions.values() if s.closed is None]
        return [s for s in sessions if number is None or s.id == number]

    def run_session(self, sock: socket.socket, peer) -> None:
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        with self.state:
            session = Session(self.next_session, sock, peer)
            self.next_session += 1
            self.sessions[session.id] = session
            self.state.notify_all()
        self.log(f"connection {session.id} from {session.peer}")
        self.idle_watch.touch()
        if self.config.get("acceptThenClose", False):
            session.close()  # before a single byte; nothing is read either
        elif self.config.get("onConnect", True):
            with self.market.lock:
                frames = [self.market.master_list_frame(int(self.config.get("masterVersion", 3))),
                          self.market.closed_dates_frame(), self.market.summary_frame()]
            self.send(session, frames)
        pending = bytearray()
        try:
            while session.closed is None:
                try:
                    data = sock.recv(4096)
                except OSError:
                    break
                if not data:
                    break
                pending += data
                while b"\n" in pending and session.closed is None:
                    raw, _, rest = bytes(pending).partition(b"\n")
                    pending = bytearray(rest)
                    self.received(session, raw.decode("utf-8", errors="replace"))
                if session.closed is not None:  # "quit" or a drop: what follows is not read
                    pending.clear()
                if len(pending) > LONGEST_LINE:
                    self.record(session, pending.decode("utf-8", errors="replace"), partial=True)
                    pending.clear()
        finally:
            if pending:
                self.record(session, pending.decode("utf-8", errors="replace"), partial=True)
            session.close()
            with self.state:
                self.state.notify_all()
            self.log(f"connection {session.id} closed")

    def record(self, session: Session, line: str, partial: bool = False) -> None:
        entry = {"connection": session.id, "time": time.time(), "line": line}
        if partial:
            entry["partial"] = True
        with self.state:
            if self.sessions.get(session.id) is not session:
                return
            self.records.append(entry)
            self.state.notify_all()
        self.idle_watch.touch()
        self.log(f"{session.id}< {line}")

    def received(self, session: Session, line: str) -> None:
        self.record(session, line)
        words = line.split()
        if not words:
            return
        if words[0] == "quit":
            session.close()
            return
        if self.config.get("answer", True) and words[0] not in (self.config.get("unanswered") or []):
            self.send(session, self.answer(session, words))

    def send(self, session: Session, frames, chunk: int = 0, delay: float = 0.0) -> threading.Event:
        data = b"".join(self.frame_bytes(command, body) for command, body in frames)
        if data:
            return session.enqueue(data, chunk, delay)
        nothing = threading.Event()
        nothing.set()
        return nothing

    def frame_bytes(self, command: int, body: bytes) -> bytes:
        with self.state:
            self.sequence = (self.sequence + 1) & 0xFFFFFFFF
            sequence = self.sequence
        return mve.frame(command, body, sequence)

    # -- answers

    def answer(self, session: Session, words):
        """The frames answering one command line; [] when there is none."""
        verb, arguments = words[0], words[1:]
        market = self.market
        try:
            numbers = [int(a) for a in arguments]
        except ValueError:
            numbers = None
        with market.lock:
            if verb == "category":
                listed = self.config.get("categories")
                return [board.categories_frame(listed) if listed is not None else market.categories_frame()]
            if verb == "index3":
                return [market.summary_frame()]
            if verb == "servertime":
                echo = numbers[0] if numbers and -2 ** 63 <= numbers[0] < 2 ** 63 else 0
                return [market.server_time_frame(echo)]
            if verb == "version":
                return [market.version_frame()]
            if verb in ("collection", "collection_ex") and numbers and len(numbers) == 1:
                depth = int(self.config.get("depthVersion", 2)) if verb == "collection_ex" else 0
                session.subscription = (numbers[0], depth)
                large = getattr(self, "large_category", None)
                if large is not None and numbers[0] == large.id:
                    return [board.list_frame(large.records, depth)]
                return [market.quote_list_frame(numbers[0], depth)]
            if verb == "commodity" and len(arguments) == 4:
                return self.answer_commodity(session, arguments)
            if verb in ("commodity_available_buy_orders", "commodity_available_sell_orders") \
                    and len(arguments) == 5:
                good = market.by_code.get(arguments[0])
                try:
                    first, count = int(arguments[3]), int(arguments[4])
                except ValueError:
                    return []
                side = 1 if verb.endswith("buy_orders") else 2
                return [market.listed_orders_frame(good, side, first, count)] if good else []
        return []

    def answer_commodity(self, session: Session, arguments):
        good = self.market.by_code.get(arguments[0])
        try:
            kind, start, count = (int(a) for a in arguments[1:])
        except ValueError:
            return []
        if good is None:
            return []
        session.code = good.code
        if not (kind == 3 and count >= 0):
            session.known[good.code] = good.newest_sequence
        return self.market.commodity_frames(good, kind, start, count)

    # -- pushes

    def step(self, rounds: int = 1) -> dict:
        """Advances the market and pushes what changed to every connection."""
        totals = {"traded": 0, "rounds": rounds}
        for _ in range(max(0, rounds)):
            changes = self.market.advance()
            totals["traded"] += len(changes["traded"])
            for session in self.open_sessions():
                if changes["rebuilt"]:
                    session.known.clear()
                frames = self.updates_for(session, changes)
                if frames:
                    self.send(session, frames)
        return totals

    def updates_for(self, session: Session, changes: dict):
        market = self.market
        changed = changes["traded"] | changes["book"]
        frames = []
        with market.lock:
            if session.subscription and changed:
                category, depth = session.subscription
                codes = {g.code for g in market.goods_of(category)} & changed
                if codes:
                    frames.append(market.quote_list_frame(category, depth, codes))
            good = market.by_code.get(session.code) if session.code else None
            if good is not None:
                known = session.known.get(good.code, 0)
                if good.newest_sequence > known:
                    frames.append(market.ticks_frame(good, market.requested_ticks(good, known + 1, -1)))
                    session.known[good.code] = good.newest_sequence
                if good.code in changes["traded"]:
                    frames.append(market.detail_frame(good))
                if good.code in changed:
                    frames.append(market.book_frame(good))
            if changes["traded"]:
                frames.append(market.summary_frame())
        return frames


# ---------------------------------------------------------------- malformed frames

def malformed_frame(kind: str, market: Market) -> bytes:
    """Bytes of a frame that is wrong in the given way."""
    if kind == "bad_header":  # magic, version and trailer are never checked
        return mve.frame(mve.SERVER_TIME, Body().i64(market.now()).i64(0).bytes(), 7, b"XY", 9, 0xDEADBEEF)
    if kind == "unknown_command":
        return mve.frame(99, b"\x01\x02\x03\x04") + mve.frame(17, b"")
    if kind == "short_record":  # a second quote record cut in its middle
        with market.lock:
            _, body = market.quote_list_frame(ALL_GOODS, 0, {market.goods[0].code, market.goods[1].code})
        return mve.frame(mve.QUOTE_LIST, body[:len(body) * 3 // 4])
    if kind == "long_string":  # a string whose count runs past the body
        return mve.frame(mve.COMMODITY_TEXT, Body().u32(0xFFFFFFF0).raw(b"100001").bytes())
    if kind == "huge_length":
        return mve.frame(mve.QUOTE_LIST, b"\0" * 64, length=0x7FFFFFF0)[:16 + 64]
    if kind == "truncated":
        whole = mve.frame(mve.SERVER_TIME, Body().i64(market.now()).i64(0).bytes())
        return whole[:len(whole) // 2]
    if kind == "garbage":
        return bytes(random.Random(kind).randrange(256) for _ in range(64)).replace(b"M", b"m")
    raise ValueError(f"unknown malformed kind {kind!r}")


MALFORMED_KINDS = ("bad_header", "unknown_command", "short_record", "long_string", "huge_length",
                   "truncated", "garbage")


# ---------------------------------------------------------------- control

class ControlError(Exception):
    def __init__(self, status: int, message: str):
        super().__init__(message)
        self.status = status


class ControlServer(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True


class ControlHandler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "StandinMarketData/1"

    def log_message(self, format, *args):
        if self.server.standin.verbose:
            super().log_message(format, *args)

    def do_GET(self):
        self.handle_request()

    def do_POST(self):
        self.handle_request()

    def handle_request(self):
        standin = self.server.standin
        standin.idle_watch.touch()
        length = int(self.headers.get("Content-Length") or 0)
        raw = self.rfile.read(length) if length else b""
        path = urllib.parse.urlsplit(self.path).path
        if not path.startswith(CONTROL_PREFIX):
            self.send_json(404, {"error": "not a control path"})
            return
        try:
            options = json.loads(raw.decode("utf-8")) if raw.strip() else {}
            if not isinstance(options, dict):
                raise ValueError
        except ValueError:
            self.send_json(400, {"error": "control body is not a JSON object"})
            return
        command = path[len(CONTROL_PREFIX):]
        action = CONTROLS.get(command)
        if action is None:
            self.send_json(404, {"error": f"unknown control {command}"})
            return
        try:
            self.send_json(200, action(standin, options))
        except ControlError as error:
            self.send_json(error.status, {"error": str(error)})
        except (ValueError, TypeError, KeyError) as error:
            self.send_json(400, {"error": str(error)})

    def send_json(self, status: int, value):
        body = json.dumps(value, ensure_ascii=False).encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "application/json;charset=UTF-8")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)
        self.close_connection = True


def targets(standin: MarketDataServer, options: dict, required: bool = True):
    """The open connections a control acts on: the one named by
    "connection", or all of them."""
    sessions = standin.open_sessions(options.get("connection"))
    if required and not sessions:
        raise ControlError(409, "no open connection")
    return sessions


def wait_all(events, options: dict) -> None:
    if options.get("wait", True):
        for event in events:
            event.wait(LONGEST_WAIT_SECONDS)


def control_reset(standin, options):
    standin.reset(connections=bool(options.get("connections", False)))
    return {"ok": True}


def control_state(standin, options):
    with standin.market.lock:
        state = standin.market.describe()
    with standin.state:
        state["config"] = dict(standin.config)
        state["version"] = dict(standin.market.version)
    state["controlPort"] = standin.control_address[1]
    state["port"] = standin.server_address[1]
    return state


def control_lines(standin, options):
    number = options.get("connection")
    with standin.state:
        return [r for r in standin.records if number is None or r["connection"] == number]


def control_connections(standin, options):
    with standin.state:
        return [s.describe() for s in standin.sessions.values()]


def control_wait(standin, options):
    """Waits until "count" lines starting with "prefix" (of one connection,
    when given) have arrived, or "connections" connections were accepted."""
    prefix = options.get("prefix")
    count = int(options.get("count", 1))
    number = options.get("connection")
    connections = options.get("connections")
    timeout = min(float(options.get("timeout", 10)), LONGEST_WAIT_SECONDS)

    def matches():
        return [r for r in standin.records if (number is None or r["connection"] == number)
                and (prefix is None or r["line"].startswith(prefix))]

    def satisfied():
        if connections is not None and len(standin.sessions) < int(connections):
            return False
        return prefix is None or len(matches()) >= count

    with standin.state:
        found = standin.state.wait_for(satisfied, timeout)
        return {"found": bool(found), "lines": matches() if prefix is not None else [],
                "connections": len(standin.sessions)}


def control_drop(standin, options):
    sessions = targets(standin, options, required=False)
    for session in sessions:
        session.close(reset=bool(options.get("reset", False)))
    return {"dropped": [s.id for s in sessions]}


def control_send(standin, options):
    """Raw bytes ("hex") or one frame ("command", "body" in hex, optional
    "sequence"), whole or "chunk" bytes at a time with "delay" seconds
    between the chunks."""
    if "hex" in options:
        data = bytes.fromhex(options["hex"])
    elif "command" in options:
        data = mve.frame(int(options["command"]), bytes.fromhex(options.get("body", "")),
                         int(options.get("sequence", 0)))
    else:
        raise ValueError("send needs hex or command")
    chunk = int(options.get("chunk", 0))
    delay = float(options.get("delay", 0.005 if chunk > 0 else 0))
    sessions = targets(standin, options)
    wait_all([s.enqueue(data, chunk, delay) for s in sessions], options)
    return {"connections": [s.id for s in sessions], "bytes": len(data)}


def control_malformed(standin, options):
    kind = options.get("kind", "short_record")
    data = malformed_frame(kind, standin.market)
    sessions = targets(standin, options)
    wait_all([s.enqueue(data, int(options.get("chunk", 0)), float(options.get("delay", 0))) for s in sessions],
             options)
    return {"connections": [s.id for s in sessions], "hex": data.hex(), "kinds": list(MALFORMED_KINDS)}


def control_push(standin, options):
    """Sends what the server would send unasked ("what": master, closed_dates,
    summary, servertime, categories) or the answer to a command "line", as
    if that connection had sent it (not recorded)."""
    sessions = targets(standin, options)
    events = []
    for session in sessions:
        if "line" in options:
            frames = standin.answer(session, str(options["line"]).split())
        else:
            market = standin.market
            what = options.get("what", "master")
            with market.lock:
                makers = {
                    "master": lambda: market.master_list_frame(int(options.get("version",
                                                                   standin.config.get("masterVersion", 3)))),
                    "closed_dates": market.closed_dates_frame,
                    "summary": market.summary_frame,
                    "servertime": market.server_time_frame,
                    "categories": market.categories_frame,
                    "version": market.version_frame,
                }
                if what not in makers:
                    raise ValueError(f"unknown push {what!r}")
                frames = [makers[what]()]
        events.append(standin.send(session, frames))
    wait_all(events, options)
    return {"connections": [s.id for s in sessions]}


def control_config(standin, options):
    known = default_config()
    unknown = set(options) - set(known)
    if unknown:
        raise ValueError(f"unknown settings {sorted(unknown)}")
    if options.get("depthVersion", 2) not in (1, 2) or options.get("masterVersion", 3) not in (1, 2, 3):
        raise ValueError("depthVersion is 1 or 2, masterVersion 1 to 3")
    listed = options.get("categories")
    if listed is not None and not (isinstance(listed, list) and all(
            isinstance(pair, list) and len(pair) == 2 and isinstance(pair[0], int) and isinstance(pair[1], str)
            for pair in listed)):
        raise ValueError("categories is null or a list of [id, name] pairs")
    unanswered = options.get("unanswered", [])
    if not (isinstance(unanswered, list) and all(isinstance(verb, str) for verb in unanswered)):
        raise ValueError("unanswered is a list of command words")
    with standin.state:
        standin.config.update(options)
        config = dict(standin.config)
    standin.wake.set()
    return config


def control_step(standin, options):
    return standin.step(int(options.get("count", 1)))


def control_time(standin, options):
    market = standin.market
    if "seconds" in options or "text" in options:
        market.set_clock(options.get("seconds", options.get("text")))
        for session in standin.open_sessions():
            session.known.clear()
        if options.get("push"):
            for session in standin.open_sessions():
                standin.send(session, [market.server_time_frame()])
    with market.lock:
        state = market.describe()
    return {"serverTime": state["serverTime"], "text": state["serverTimeText"], "trading": state["trading"],
            "tradingDay": state["tradingDay"]}


def control_closed_dates(standin, options):
    market = standin.market
    if "dates" in options:
        market.set_closed_dates(options["dates"])
        for session in standin.open_sessions():
            session.known.clear()
            if options.get("push"):
                with market.lock:
                    frame = market.closed_dates_frame()
                standin.send(session, [frame])
    with market.lock:
        return {"dates": sorted(market.closed_dates), "tradingDay": market.day}


def control_session_end_trades(standin, options):
    """With "enabled", every good's day has a trade in the last second of
    each session ended (11:30:00, 16:00:00)."""
    market = standin.market
    if "enabled" in options:
        market.set_session_end_trades(options["enabled"])
        for session in standin.open_sessions():
            session.known.clear()
    with market.lock:
        return {"enabled": market.session_end_trades}


def control_version(standin, options):
    with standin.state:
        standin.market.version.update({k: str(v) for k, v in options.items() if k in ("url", "latest", "minimum")})
        return dict(standin.market.version)


def control_burst(standin, options):
    """Quote frames of every good (command 2) until at least "bytes" bytes,
    written in one go; "sentAt" is when the write began."""
    wanted = int(options.get("bytes", 2 * 1024 * 1024))
    with standin.market.lock:
        command, body = standin.market.quote_list_frame(ALL_GOODS, 0)
    frames = []
    size = 0
    while size < wanted:
        frames.append(standin.frame_bytes(command, body))
        size += len(frames[-1])
    data = b"".join(frames)
    sessions = targets(standin, options)
    sent_at = time.time()
    wait_all([s.enqueue(data) for s in sessions], options)
    return {"connections": [s.id for s in sessions], "frames": len(frames), "bytes": size, "sentAt": sent_at,
            "doneAt": time.time()}


def control_board(standin, options):
    """Lists for the quotes board (marketdata_board.py): "categories" sends a
    category list of [id, name] pairs in that order; "zeroRows" a quote list
    of those codes with every number 0; "split" the list of that category in
    "parts" frames (2); "large" {"id", "count"} makes a synthetic category that
    "collection" answers, and "largeStep" moves that many of its goods and
    sends their rows to the connections that show it ("sentAt": when the
    write began). "depthVersion" picks the layout (0 basic)."""
    depth = int(options.get("depthVersion", 0))
    reply = {}
    if "large" in options:
        large = options["large"]
        standin.large_category = board.LargeCategory(int(large.get("id", 90)), int(large.get("count", 2000)))
        reply["large"] = {"id": standin.large_category.id, "count": len(standin.large_category.records)}
    frames = []
    if "categories" in options:
        frames.append(board.categories_frame(options["categories"]))
    if "zeroRows" in options:
        market = standin.market
        records = [board.zero_record(g.index, g.code, g.name) for g in market.goods if g.code in options["zeroRows"]]
        frames.append(board.list_frame(records, depth))
    if "split" in options:
        large = getattr(standin, "large_category", None)
        if large is not None and int(options["split"]) == large.id:
            records = large.records
        else:
            with standin.market.lock:
                records = [standin.market.quote_record(g) for g in standin.market.goods_of(int(options["split"]))]
        frames.extend(board.split_frames(records, depth, int(options.get("parts", 2))))
    if "largeStep" in options and getattr(standin, "large_category", None) is not None:
        frames.append(board.list_frame(standin.large_category.step(int(options["largeStep"])), depth))
    sessions = targets(standin, options, required=bool(frames))
    reply["sentAt"] = time.time()
    if frames:
        wait_all([standin.send(session, frames) for session in sessions], options)
    reply["connections"] = [s.id for s in sessions]
    reply["frames"] = len(frames)
    return reply


CONTROLS = {
    "board": control_board,
    "reset": control_reset,
    "state": control_state,
    "lines": control_lines,
    "connections": control_connections,
    "wait": control_wait,
    "drop": control_drop,
    "send": control_send,
    "malformed": control_malformed,
    "push": control_push,
    "config": control_config,
    "step": control_step,
    "time": control_time,
    "closed_dates": control_closed_dates,
    "session_end_trades": control_session_end_trades,
    "version": control_version,
    "burst": control_burst,
}


# ---------------------------------------------------------------- start-up

def make_server(port: int, verbose: bool = False, control_port: int = 0, seed: int = DEFAULT_SEED,
                clock: str = "real", version=None) -> MarketDataServer:
    return MarketDataServer(port, verbose, control_port, seed, clock, version)


def add_market_arguments(parser: argparse.ArgumentParser) -> None:
    parser.add_argument("--control-port", type=int, default=0, help="port of the control paths (0: a free port)")
    parser.add_argument("--seed", type=int, default=DEFAULT_SEED, help="seed of the demo market")
    parser.add_argument("--clock", default="real",
                        help='server clock: "real" (UTC+8), "trading" (real when trading is open, else 10:00 '
                             'of the latest trading day), "YYYY-MM-DD HH:MM[:SS]", "HH:MM[:SS]" or seconds')


def main(argv=None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    common.add_common_arguments(parser)
    add_market_arguments(parser)
    parser.add_argument("--control-port-file", help="write the control port number to this file once listening")
    args = parser.parse_args(argv)

    def make(port):
        server = make_server(port, args.verbose, args.control_port, args.seed, args.clock)
        if args.control_port_file:
            common.write_atomically(args.control_port_file, f"{server.control_address[1]}\n")
        print(f"control {server.control_address[1]}", flush=True)
        return server

    result = common.run(args, make)  # a detaching parent exits inside
    if args.background and not args.stop:
        common.remove_quietly(args.control_port_file)
    return result


if __name__ == "__main__":
    sys.exit(main())
