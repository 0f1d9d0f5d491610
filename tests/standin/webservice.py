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

Operations are plain functions registered with @route; each web-service
issue adds its own.
"""

import argparse
import hashlib
import json
import secrets
import sys
import threading
import time
import urllib.parse
from dataclasses import dataclass
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

import common

APP_KEY = "8F3A2C7D5E1B4096A7C3D2E1F0B9A8C7"
SIGNING_SECRET = "A983BB1848B22C4ECD18E816D486984E"
PICTURE_KEYS = frozenset({"bankPic", "idPic", "bankCardPic", "idHandPic", "idBackPic"})

SUCCESS = 0x9999
SESSION_LOST = 0x8001
FAIL_SIGNATURE = 40001
FAIL_PARAMETERS = 40002
FAIL_APP_KEY = 40003
FAIL_NOT_FOUND = 40004
FAIL_LOGIN = 40101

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


def envelope(code: int, message: str = "", data=None) -> dict:
    reply = {"resCode": code, "resMsg": message}
    if data is not None:
        reply["resData"] = data
    return reply


# ---------------------------------------------------------------- state

@dataclass
class User:
    password: str
    realName: str = ""
    bussinessAccount: str = ""
    mobilePhone: str = ""
    kanpeki: bool = True
    needRisk: bool = False
    updatePwdFlag: bool = False


def default_users():
    return {
        "13800138000": User(password="123456", realName="张三", bussinessAccount="8000000001",
                            mobilePhone="13800138000"),
        "13900139000": User(password="654321", realName="", bussinessAccount="8000000002",
                            mobilePhone="13900139000", kanpeki=False, needRisk=True),
    }


@dataclass
class Request:
    path: str
    form: dict
    user: str = ""  # the session's user name, when the token is known


@dataclass
class Rule:
    path: str
    action: str
    options: dict
    times: int = -1  # -1: until reset


class WebService:
    """Everything the stand-in remembers; guarded by one lock."""

    def __init__(self, base_url: str):
        self.base_url = base_url
        self.lock = threading.Lock()
        self.gates = {}
        self.reset()

    def reset(self):
        with self.lock:
            self.users = default_users()
            self.sessions = {}  # oauthToken -> user name
            self.rules = []
            self.records = []
            self.version = {"minVersion": "1.0.0", "latestVersion": "2.0.5",
                            "downloadUrl": f"{self.base_url}/download/ostrane-setup.exe"}
            for gate in self.gates.values():
                gate.set()
            self.gates = {}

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
        token = secrets.token_hex(16)
        refresh = secrets.token_hex(16)
        with self.lock:
            self.sessions[token] = user_name
        return token, refresh

    def session_user(self, token: str) -> str:
        with self.lock:
            return self.sessions.get(token, "")


# ---------------------------------------------------------------- operations

@dataclass
class Route:
    handler: object
    needs_session: bool = False


ROUTES = {}


def route(path: str, needs_session: bool = False):
    def register(handler):
        ROUTES[path] = Route(handler, needs_session)
        return handler
    return register


@route("/api/open/v1/user/login.html")
def login(service: WebService, request: Request):
    name = request.form.get("userName", "")
    user = service.users.get(name)
    if user is None or request.form.get("pwd", "") != md5_hex(user.password).upper():
        return envelope(FAIL_LOGIN, "用户名或密码错误")
    token, refresh = service.open_session(name)
    return envelope(SUCCESS, "登录成功", {
        "kanpeki": user.kanpeki,
        "tokenInfo": {"oauthToken": token, "refreshToken": refresh},
        "bussinessAccount": user.bussinessAccount,
        "mobilePhone": user.mobilePhone,
        "realName": user.realName,
        "updatePwdFlag": user.updatePwdFlag,
        "needRisk": user.needRisk,
    })


@route("/api/open/v1/basic/clients.html")
def client_version(service: WebService, request: Request):
    return envelope(SUCCESS, "", {"windows": dict(service.version)})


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
    request = Request(path, form, service.session_user(form.get("oauthToken", "")))
    if target.needs_session and not request.user:
        return 200, envelope(SESSION_LOST, "登录已失效，请重新登录")
    return 200, target.handler(service, request)


# ---------------------------------------------------------------- HTTP

class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "StandinWebService/1"

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)

    def do_GET(self):
        self.handle_request()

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

    def operation(self, path: str, raw: bytes):
        service = self.server.service
        body = raw.decode("utf-8", errors="replace")
        pairs = parse_form(body)
        record = {
            "method": self.command,
            "path": path,
            "headers": {name.lower(): value for name, value in self.headers.items()},
            "body": body,
            "form": dict(pairs),
            "keys": [key for key, _ in pairs],
            "signatureValid": dict(pairs).get("signa") == signature_of(pairs),
        }
        with service.lock:
            service.records.append(record)
        rule = service.take_rule(path)
        if rule and self.scripted(rule):
            return
        status, reply = answer_operation(service, path, body)
        self.send_json(status, reply)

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
                service.rules.append(rule)
        elif command == "release":
            service.gate(options.get("gate", "default")).set()
        elif command == "requests":
            with service.lock:
                self.send_json(200, list(service.records))
            return
        elif command == "user":
            try:
                user = User(**{k: v for k, v in options.items() if k != "userName"})
            except TypeError as error:
                self.send_json(400, {"error": str(error)})
                return
            with service.lock:
                service.users[options.get("userName", "")] = user
        elif command == "version":
            with service.lock:
                service.version.update(options)
        else:
            self.send_json(404, {"error": f"unknown control {command}"})
            return
        self.send_json(200, {"ok": True})


class StandinServer(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def make_server(port: int, verbose: bool = False) -> StandinServer:
    server = StandinServer((common.LOOPBACK, port), Handler)
    server.service = WebService(f"http://{common.LOOPBACK}:{server.server_address[1]}")
    server.verbose = verbose
    server.idle_watch = common.IdleWatch(server, 0)
    return server


def main(argv=None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    common.add_common_arguments(parser)
    args = parser.parse_args(argv)
    return common.run(args, lambda port: make_server(port, args.verbose))


if __name__ == "__main__":
    sys.exit(main())
