#!/usr/bin/env python3
"""GUI test of the login dialog (login_showcase under Wine, beside a stand-in
web service started by tests/standin/run_with.py): the window tree with its
Chinese texts and skin buttons, a screenshot, the form's first check through
a real message box, then a real login with the remembered account of an
older client's "accounts.dat" and the digits of the test captcha seed typed
on the keyboard; then a login held at the service, given up with the Esc
key while its form is locked (Enter pressed first sends nothing more and
closes nothing). Exit 77 (skipped) without a display."""

import os
import shutil
import json
import subprocess
import sys
import tempfile
import time
import urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "gui"))
from bench import SKIPPED, Bench, find, start_bench, wait_until, windows_path  # noqa: E402

TITLE = "登录"
SEED = "1"
DIGITS = "9140"  # the digits of seed 1 (LoginCaptchaTests pins them)
LOGIN_PATH = "/api/open/v1/user/login.html"
FORM_CONTROLS = (1, 1007, 1125, 1126, 1130, 1369)  # what a login out disables


def standin(command, body):
    port = os.environ["OSTRANE_STANDIN_WEBSERVICE_PORT"]
    request = urllib.request.Request(f"http://127.0.0.1:{port}/__standin/{command}", data=json.dumps(body).encode(),
                                     method="POST", headers={"Content-Type": "application/json"})
    with urllib.request.urlopen(request, timeout=70) as reply:
        return json.loads(reply.read().decode("utf-8"))


def login_requests():
    return len([r for r in standin("requests", {}) if r["path"] == LOGIN_PATH])


def give_up_a_held_login_with_escape(bench, showcase, data):
    """The remembered account logs in with its answer held: the form locks
    and its focused control with it. Enter then does nothing; Esc ends the
    dialog with 2."""
    standin("rule", {"path": LOGIN_PATH, "action": "hold", "gate": "gui-escape", "times": 1})
    process = bench.start(showcase, windows_path(data))
    try:
        bench.wait_window(TITLE)
        tree = bench.tree(TITLE)
        before = login_requests()
        bench.mouse_click(*Bench.centre(find(tree, id=1369)))
        subprocess.run(["xdotool", "type", "--delay", "80", DIGITS], check=True, timeout=30)
        subprocess.run(["xdotool", "key", "Return"], check=True, timeout=30)
        assert wait_until(lambda: login_requests() == before + 1, 20), "no login sent"
        locked = wait_until(lambda: all(not find(bench.tree(TITLE), id=i)["enabled"] for i in FORM_CONTROLS), 20)
        assert locked, "the form is not locked"
        dialog = find(bench.tree(TITLE), depth=0)
        bench.screenshot(dialog["rect"], "login-locked.png")

        # Enter presses nothing (LoginDialogTests hold the strict check); the
        # Esc after it takes the same queue.
        subprocess.run(["xdotool", "key", "Return"], check=True, timeout=30)
        subprocess.run(["xdotool", "key", "Escape"], check=True, timeout=30)
        process.wait(timeout=30)
        assert process.returncode == 2, process.returncode
        assert login_requests() == before + 1, "a second login went"
    finally:
        standin("release", {"gate": "gui-escape"})


def main():
    started = start_bench("showcase")
    if started is None:
        return SKIPPED
    bench, showcase = started
    if not os.environ.get("OSTRANE_STANDIN_WEBSERVICE_PORT"):
        print("run through tests/standin/run_with.py --webservice")
        return 1

    data = tempfile.mkdtemp(prefix="ostrane-login-gui-")
    with open(os.path.join(data, "accounts.dat"), "wb") as f:
        f.write("13900139000?\r\n13800138000?123456\r\n".encode("utf-8"))
    session_file = os.path.join(data, "session.txt")
    os.environ["OSTRANE_TEST_CAPTCHA_SEED"] = SEED

    process = bench.start(showcase, windows_path(data), windows_path(session_file))
    try:
        dialog = bench.wait_window(TITLE)
        tree = bench.tree(TITLE)
        for text in ("手机号/交易账号", "登录密码", "验证码", "记住账号", "保存密码"):
            assert find(tree, text=text)["visible"], text
        assert find(tree, id=1005)["text"].startswith("Ostrane"), find(tree, id=1005)
        login = find(tree, id=1)
        for button in (login, find(tree, id=1007), find(tree, id=1130)):
            left, top, right, bottom = button["rect"]
            assert (right - left, bottom - top) == (120, 30), button
            assert button["visible"], button
        picture = find(tree, id=1370)
        left, top, right, bottom = picture["rect"]
        assert (right - left, bottom - top) == (88, 29), picture
        captcha = find(tree, id=1369)

        time.sleep(1.0)  # let the first paint settle
        bench.mouse_move(dialog["rect"][0] + 5, dialog["rect"][3] - 5)
        time.sleep(0.5)
        bench.screenshot(dialog["rect"], "login.png")

        # No captcha typed: the third check answers.
        bench.mouse_click(*Bench.centre(login))
        box = bench.message_box()
        assert box is not None, "no message box"
        assert box["text"] == "请填写正确的验证码", box
        bench.press(box["buttons"][0]["hwnd"])
        assert wait_until(lambda: bench.message_box(timeout_ms=0) is None, 10), "message box stays"

        # The remembered account is preselected with its password: type the
        # digits and log in for real.
        bench.mouse_click(*Bench.centre(captcha))
        subprocess.run(["xdotool", "type", "--delay", "80", DIGITS], check=True, timeout=30)
        bench.mouse_click(*Bench.centre(login))
        process.wait(timeout=60)
        assert process.returncode == 1, process.returncode
        with open(session_file, encoding="utf-8") as f:
            assert f.read().splitlines() == ["13800138000", "token", "refresh token"]
        # Logging in moved the account last and protected its password.
        with open(os.path.join(data, "accounts.dat"), "rb") as f:
            lines = f.read().decode("utf-8").split("\r\n")
        assert lines[0] == "13900139000?" and lines[1].startswith("13800138000?{DPAPI}"), lines

        give_up_a_held_login_with_escape(bench, showcase, data)
    finally:
        bench.stop_all()
        shutil.rmtree(data, ignore_errors=True)
    print("2 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
