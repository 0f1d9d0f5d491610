#!/usr/bin/env python3
"""Stand-in for the exchange's web service, for the tests and tools/run.

It reads each form exactly as the client writes it (the body split on "&",
each pair at its first "=", nothing percent-decoded except the picture
fields), checks the common parameters and the "signa" signature with the
client's application key and signing secret, and answers in the service's
JSON envelope {"resCode", "resMsg", "resData"}.

A test scripts it through the control paths under /__standin/ (see
README.md): answer a path with a given envelope, a session-lost code, a body
that is not JSON, an HTTP error, a delay, a held reply or a closed connection,
and read back every request received with its headers and exact body.

The operations themselves are webservice_routes.py (one function per path)
and the accounts and rules they work on webservice_data.py.
"""

import argparse
import hashlib
import html
import json
import os
import sys
import threading
import time
import urllib.parse
from dataclasses import dataclass
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

import common
import webservice_data as data
import webservice_routes as routes
from webservice_data import (FAIL_APP_KEY, FAIL_LOGIN, FAIL_NOT_FOUND, FAIL_PARAMETERS,  # noqa: F401
                             FAIL_SIGNATURE, SESSION_LOST, SUCCESS, Refusal)
from webservice_routes import ROUTES, envelope

APP_KEY = "8F3A2C7D5E1B4096A7C3D2E1F0B9A8C7"
SIGNING_SECRET = "A983BB1848B22C4ECD18E816D486984E"
PICTURE_KEYS = frozenset({"bankPic", "idPic", "bankCardPic", "idHandPic", "idBackPic"})

CONTROL_PREFIX = "/__standin/"
LONGEST_HOLD_SECONDS = 60.0


# ---------------------------------------------------------------- forms

def parse_form(body: str):
    """The pairs of a raw form, in their order: split on "&", each pair at
    its first "=" (a pair without "=" is a key with an empty value)."""
    pairs = []
    for pair in body.split("&") if body else []:
        key, _, value = pair.partition("=")
        if key in PICTURE_KEYS:
            value = urllib.parse.unquote(value)
        pairs.append((key, value))
    return pairs


def md5_hex(text: str) -> str:
    return hashlib.md5(text.encode("utf-8")).hexdigest()


def utf16_order(key: str) -> bytes:
    """The client sorts keys by their UTF-16 code units."""
    return key.encode("utf-16-be")


def signature_of(pairs) -> str:
    signed = sorted(((k, v) for k, v in pairs if k != "signa" and k not in PICTURE_KEYS),
                    key=lambda pair: utf16_order(pair[0]))
    base = "".join(f"{key}={value}" for key, value in signed)
    return md5_hex(md5_hex(base) + SIGNING_SECRET).upper()


def signed_form(form: dict, token: str = "") -> str:
    """A body as the client signs it (for the corpus and the tests)."""
    pairs = dict(form, appkey=APP_KEY, mobileType="windows", ts="1", versionNumber="2.0")
    if token:
        pairs["oauthToken"] = token
    ordered = sorted(pairs.items(), key=lambda pair: utf16_order(pair[0]))
    return "&".join(f"{k}={v}" for k, v in ordered) + "&signa=" + signature_of(ordered)


# ---------------------------------------------------------------- state

@dataclass
class Request:
    path: str
    form: dict
    user: str = ""   # the session's user name, when the token is known
    token: str = ""  # the session token the request carries


@dataclass
class Rule:
    path: str
    action: str
    options: dict
    times: int = -1  # -1: until reset


class WebService:
    """Everything the stand-in remembers; guarded by one lock, under which
    the operations run."""

    def __init__(self, base_url: str):
        self.base_url = base_url
        self.lock = threading.RLock()
        self.gates = {}
        # The market-data server that the server lists name.
        self.quote_server = "127.0.0.1:" + os.environ.get("OSTRANE_STANDIN_EXCHANGE_PORT", "9001")
        self.reset()

    def reset(self):
        with self.lock:
            started = time.time()
            self.numbers = data.Numbers()
            self.accounts = data.default_accounts(started, self.numbers)
            self.listings = data.default_listings(started)
            self.payments = {}  # payment order number -> (user name, amount, transaction time)
            self.sessions = {}  # oauthToken -> user name
            # As the exchange does: a login ends the user's other sessions.
            self.one_session_per_user = False
            self.rules = []
            self.records = []
            self.version = {"minVersion": "1.0.0", "latestVersion": "2.0.5",
                            "downloadUrl": f"{self.base_url}/download/ostrane-setup.exe"}
            # A program of the tests' own served at the download paths.
            self.installer = None
            for gate in self.gates.values():
                gate.set()
            self.gates = {}

    def now(self) -> float:
        return time.time()

    def gate(self, name: str) -> threading.Event:
        with self.lock:
            return self.gates.setdefault(name, threading.Event())

    def take_rule(self, path: str):
        with self.lock:
            for rule in self.rules:
                if rule.times != 0 and rule.path in (path, "*"):
                    if rule.times > 0:
                        rule.times -= 1
                    return rule
        return None

    def open_session(self, user_name: str):
        token, refresh = data.new_token(), data.new_token()
        with self.lock:
            self.sessions[token] = user_name
        return token, refresh

    def log_in(self, user_name: str):
        """The session of a login: with one session per user, the user's
        earlier sessions end (their requests are answered "logged in
        elsewhere")."""
        with self.lock:
            if self.one_session_per_user:
                self.sessions = {token: user for token, user in self.sessions.items() if user != user_name}
            return self.open_session(user_name)

    def account_named(self, name: str):
        """(user name, account) of a login name: the mobile number the
        accounts are kept under, or the trading account."""
        if name in self.accounts:
            return name, self.accounts[name]
        return next(((user, account) for user, account in self.accounts.items()
                     if name and account.bussinessAccount == name), ("", None))

    def session_user(self, token: str) -> str:
        with self.lock:
            return self.sessions.get(token, "")

    def account(self, request: Request) -> data.Account:
        """The account of the request's session."""
        account = self.accounts.get(request.user)
        if account is None:
            raise Refusal("登录已失效，请重新登录", SESSION_LOST)
        return account

    def account_by_phone(self, phone: str):
        return next((a for a in self.accounts.values() if phone and a.mobilePhone == phone), None)

    def listed_order(self, number: str) -> bool:
        return any(number in account.listed for account in self.accounts.values())

    def find_order(self, number: str):
        for account in self.accounts.values():
            for order in account.orders:
                if order.entrustOrderNo == number:
                    return account, order
        return None, None


# ---------------------------------------------------------------- checks

def check_common_parameters(form: dict, pairs):
    """The service's own refusal of a request, or None."""
    if "signa" not in form or form["signa"] != signature_of(pairs):
        return envelope(FAIL_SIGNATURE, "签名错误")
    if form.get("appkey") != APP_KEY:
        return envelope(FAIL_APP_KEY, "应用标识错误")
    if form.get("mobileType") != "windows" or "ts" not in form or "versionNumber" not in form:
        return envelope(FAIL_PARAMETERS, "参数错误")
    return None


def answer_operation(service: WebService, path: str, body: str):
    """(HTTP status, envelope) of an operation request."""
    pairs = parse_form(body)
    form = dict(pairs)
    refusal = check_common_parameters(form, pairs)
    if refusal:
        return 200, refusal
    target = ROUTES.get(path)
    if target is None:
        return 404, envelope(FAIL_NOT_FOUND, "接口不存在")
    token = form.get("oauthToken", "")
    request = Request(path, form, service.session_user(token), token)
    if target.needs_session and not request.user:
        return 200, envelope(SESSION_LOST, "登录已失效，请重新登录")
    with service.lock:
        try:
            return 200, target.handler(service, request)
        except Refusal as refusal:
            return 200, envelope(refusal.code, refusal.message)


def answer_page(service: WebService, path: str, query: str):
    """(HTTP status, HTML) of a page that the client opens in the browser:
    the payment gateways (which credit the signed amount) and static pages."""
    if path in (routes.GATEWAY_PAGE, routes.GOPAY_PAGE):
        pairs = parse_form(query)
        form = dict(pairs)
        reply = check_common_parameters(form, pairs)
        if reply is None:
            with service.lock:
                try:
                    reply = routes.gateway_payment(service, form)
                except Refusal as refusal:
                    reply = envelope(refusal.code, refusal.message)
        title = "充值成功" if reply["resCode"] == SUCCESS else "充值失败"
        return 200, html_page(title, reply["resMsg"])
    if path.startswith("/static/") or path.startswith("/download/"):
        return 200, html_page("艺术品交易中心", path)
    return 404, html_page("页面不存在", path)


def html_page(title: str, text: str) -> str:
    return (f"<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>{html.escape(title)}</title></head>"
            f"<body><h1>{html.escape(title)}</h1><p>{html.escape(text)}</p></body></html>")


# ---------------------------------------------------------------- HTTP

class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "StandinWebService/1"

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)

    def do_GET(self):
        parts = urllib.parse.urlsplit(self.path)
        if parts.path.startswith(CONTROL_PREFIX) or parts.path in ROUTES:
            self.handle_request()
        else:
            self.browser_page(parts)

    def do_POST(self):
        self.handle_request()

    def handle_request(self):
        self.server.idle_watch.touch()
        length = int(self.headers.get("Content-Length") or 0)
        raw = self.rfile.read(length) if length else b""
        path = urllib.parse.urlsplit(self.path).path
        if path.startswith(CONTROL_PREFIX):
            self.control(path[len(CONTROL_PREFIX):], raw)
        else:
            self.operation(path, raw)

    # -- sending

    def send_body(self, status: int, body: bytes, content_type: str):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)
        self.close_connection = True

    def send_json(self, status: int, value):
        body = json.dumps(value, ensure_ascii=False).encode("utf-8")
        self.send_body(status, body, "application/json;charset=UTF-8")

    # -- operations

    def record(self, path: str, body: str, pairs, query: str = ""):
        service = self.server.service
        record = {
            "method": self.command,
            "path": path,
            "query": query,
            "headers": {name.lower(): value for name, value in self.headers.items()},
            "body": body,
            "form": dict(pairs),
            "keys": [key for key, _ in pairs],
            "signatureValid": dict(pairs).get("signa") == signature_of(pairs),
        }
        with service.lock:
            service.records.append(record)

    def operation(self, path: str, raw: bytes):
        service = self.server.service
        body = raw.decode("utf-8", errors="replace")
        self.record(path, body, parse_form(body))
        rule = service.take_rule(path)
        if rule and self.scripted(rule):
            return
        status, reply = answer_operation(service, path, body)
        if rule and rule.action == "answer_then_hold":
            # The service has done what was asked; only its answer waits.
            service.gate(rule.options.get("gate", "default")).wait(LONGEST_HOLD_SECONDS)
        if rule and rule.action == "trickle":
            self.send_trickled(status, reply, float(rule.options.get("interval", 0.25)))
            return
        if rule and rule.action == "pad":
            self.send_padded(status, reply, int(rule.options.get("bytes", 0)))
            return
        self.send_json(status, reply)

    def send_padded(self, status: int, value, length: int):
        """The normal answer with a "padding" member of spaces at its end
        (after "resData"), so that the body has the length asked for (or
        the normal length, when that is longer). Sent in pieces, never held
        whole."""
        body = json.dumps(value, ensure_ascii=False).encode("utf-8")
        head = body[:-1] + b',"padding":"'
        tail = b'"}'
        spaces = max(0, length - len(head) - len(tail))
        self.send_response(status)
        self.send_header("Content-Type", "application/json;charset=UTF-8")
        self.send_header("Content-Length", str(len(head) + spaces + len(tail)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.close_connection = True
        piece = b" " * 65536
        try:
            self.wfile.write(head)
            while spaces > 0:
                self.wfile.write(piece[:spaces])
                spaces -= min(spaces, len(piece))
            self.wfile.write(tail)
            self.wfile.flush()
        except OSError:
            pass  # the client refused the rest

    def send_trickled(self, status: int, value, interval: float):
        """The normal answer, one byte at a time with a pause after each."""
        body = json.dumps(value, ensure_ascii=False).encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "application/json;charset=UTF-8")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.close_connection = True
        try:
            self.wfile.flush()
            for index in range(len(body)):
                self.wfile.write(body[index:index + 1])
                self.wfile.flush()
                time.sleep(interval)
        except OSError:
            pass  # the client gave up

    def browser_page(self, parts):
        """A page the client opens in the browser (a GET with a query)."""
        self.server.idle_watch.touch()
        self.record(parts.path, "", parse_form(parts.query), parts.query)
        rule = self.server.service.take_rule(parts.path)
        if rule and self.scripted(rule):
            return
        if self.installer_download(parts.path):
            return
        status, text = answer_page(self.server.service, parts.path, parts.query)
        self.send_body(status, text.encode("utf-8"), "text/html;charset=UTF-8")

    def installer_download(self, path: str) -> bool:
        """The installer set with /__standin/version, at any download path."""
        installer = self.server.service.installer
        if not installer or not path.startswith("/download/"):
            return False
        with open(installer, "rb") as f:
            self.send_body(200, f.read(), "application/octet-stream")
        return True

    def scripted(self, rule: Rule) -> bool:
        """Applies a test's rule; False when the normal answer follows."""
        options = rule.options
        action = rule.action
        if action in ("reply", "failure"):
            self.send_json(200, envelope(options.get("code", SUCCESS), options.get("message", ""),
                                         options.get("data")))
        elif action == "session_lost":
            self.send_json(200, envelope(options.get("code", SESSION_LOST),
                                         options.get("message", "您的账户已在其他地方登录")))
        elif action == "json":
            self.send_json(options.get("status", 200), options.get("value"))
        elif action in ("raw", "not_json"):
            body = options.get("body", "<html><body>Service Unavailable</body></html>")
            self.send_body(options.get("status", 200), body.encode("utf-8"), "text/html;charset=UTF-8")
        elif action == "http_error":
            status = options.get("status", 500)
            if "code" in options:
                self.send_json(status, envelope(options["code"], options.get("message", ""), options.get("data")))
            else:
                self.send_body(status, options.get("body", "").encode("utf-8"), "text/plain;charset=UTF-8")
        elif action == "close":
            self.close_connection = True
        elif action == "delay":
            time.sleep(float(options.get("seconds", 1)))
            return False
        elif action == "hold":
            self.server.service.gate(options.get("gate", "default")).wait(LONGEST_HOLD_SECONDS)
            if "code" not in options:
                return False
            # A reply scripted beforehand: what the service answered before
            # the state changed meanwhile.
            self.send_json(200, envelope(options["code"], options.get("message", ""), options.get("data")))
        elif action in ("trickle", "pad", "answer_then_hold"):
            return False
        else:
            self.send_json(500, {"error": f"unknown action {action}"})
        return True

    # -- control

    def control(self, command: str, raw: bytes):
        service = self.server.service
        try:
            options = json.loads(raw.decode("utf-8")) if raw else {}
        except ValueError:
            self.send_json(400, {"error": "control body is not JSON"})
            return
        if command == "reset":
            service.reset()
        elif command == "rule":
            rule = Rule(options.get("path", "*"), options.get("action", "reply"), options,
                        int(options.get("times", -1)))
            with service.lock:
                # "first": ahead of the rules set before, which it overrides
                # while its times last.
                service.rules.insert(0 if options.get("first") else len(service.rules), rule)
        elif command == "release":
            service.gate(options.get("gate", "default")).set()
        elif command == "requests":
            with service.lock:
                self.send_json(200, list(service.records))
            return
        elif command == "user":
            try:
                account = data.Account(**{k: v for k, v in options.items() if k != "userName"})
            except TypeError as error:
                self.send_json(400, {"error": str(error)})
                return
            with service.lock:
                service.accounts[options.get("userName", "")] = account
        elif command == "session":
            token, refresh = service.open_session(options.get("userName", "13800138000"))
            self.send_json(200, {"oauthToken": token, "refreshToken": refresh})
            return
        elif command == "sessions":
            with service.lock:
                service.one_session_per_user = bool(options.get("onePerUser", False))
        elif command == "fill":
            if not self.fill(options):
                return
        elif command == "version":
            with service.lock:
                if "installer" in options:
                    service.installer = options.pop("installer")
                service.version.update(options)
        else:
            self.send_json(404, {"error": f"unknown control {command}"})
            return
        self.send_json(200, {"ok": True})

    def fill(self, options) -> bool:
        """Deals (part of) an open order, as if another user took it."""
        service = self.server.service
        with service.lock:
            account, order = service.find_order(options.get("orderNo", ""))
            if order is None or not order.open():
                self.send_json(404, {"error": f"no open order {options.get('orderNo', '')}"})
                return False
            account.fill(order, int(options.get("number", order.left())), float(options.get("price", order.price)),
                         service.numbers.take("CJ"), service.now())
        return True


class StandinServer(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def make_server(port: int, verbose: bool = False) -> StandinServer:
    server = StandinServer((common.LOOPBACK, port), Handler)
    server.service = WebService(f"http://{common.LOOPBACK}:{server.server_address[1]}")
    server.verbose = verbose
    server.idle_watch = common.IdleWatch(server, 0)
    return server


# ---------------------------------------------------------------- corpus

def write_corpus(directory: str) -> int:
    """Writes the reply body of every example request of the default user,
    each answered by a fresh stand-in, and a few failures: the seed corpus
    of the reply fuzzer."""
    os.makedirs(directory, exist_ok=True)
    service = WebService("http://127.0.0.1:8080")

    def write(name: str, reply) -> None:
        with open(os.path.join(directory, name + ".json"), "wb") as file:
            file.write(json.dumps(reply, ensure_ascii=False).encode("utf-8"))

    for name, path, form in routes.EXAMPLES:
        service.reset()
        token, _ = service.open_session("13800138000")
        _, reply = answer_operation(service, path, signed_form(routes.example_form(form, token), token))
        if reply["resCode"] != SUCCESS:
            print(f"{name}: {reply['resCode']} {reply['resMsg']}", file=sys.stderr)
            return 1
        write(name, reply)
    write("failure_session_lost", envelope(SESSION_LOST, "您的账户已在其他地方登录"))
    write("failure_refused", envelope(data.FAIL_REFUSED, "可用资金不足"))
    write("failure_null_data", {"resCode": FAIL_PARAMETERS, "resMsg": "参数错误", "resData": None})
    # No reply past the client's bound on the values of a reply: such a
    # reply is some hundred kilobytes, and the largest input of the corpus
    # sets the length of every input the fuzzer makes. The client's unit
    # tests hold the bound at its edge.
    return 0


def main(argv=None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    common.add_common_arguments(parser)
    parser.add_argument("--write-corpus", metavar="DIR", help="write the reply fuzzer's seed corpus and exit")
    args = parser.parse_args(argv)
    if args.write_corpus:
        return write_corpus(args.write_corpus)
    return common.run(args, lambda port: make_server(port, args.verbose))


if __name__ == "__main__":
    sys.exit(main())
