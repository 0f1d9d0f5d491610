#!/usr/bin/env python3
"""GUI test of the program itself: the client (the program built with the
test captcha seed) under Wine, started in a folder where the stand-in
exchange (tests/standin/exchange.py) wrote its "config.ini", driven from
outside with real input.

- login with result 1: the start-up steps in order in "client.log", the
  version line and the quote connection at the market-data stand-in, the
  login dialog (screenshot), the main window filling the desktop less 40
  pixels with its bars and the trade window's strip (screenshot), Enter and
  Esc leave it open, the title bar's close button says "quit" to the server
  and ends with code 1;
- the title bar's trade button hides and shows the trade window;
- "浏览行情" (1007): the main window without the trade window; a minimum
  version above this one from the quote server forces the upgrade prompt,
  after which the program closes;
- the same forced upgrade while the start-up login dialog is still open
  and quotes keep coming: one prompt, then the program ends with the close
  path's code 1 and "quit" and never shows the main window;
- cancelling the login: no main window, exit code 2.

MainWindowWebGui.py uses the helpers of this file.

Exit 77 (skipped) without a display."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "gui"))
from bench import WINE_RUN, Bench, find, run_main, wait_until, windows_path  # noqa: E402

EXCHANGE = os.path.join(ROOT, "tests", "standin", "exchange.py")
LOGIN_TITLE = "登录"
MAIN_TITLE = "Ostrane"
SEED = "1"
DIGITS = "9140"  # the digits of seed 1 (LoginCaptchaTests pins them)
ACCOUNT, PASSWORD = "13800138000", "123456"
STARTUP_LINES = ["Setup sub windows", "Init combined Dialogs", "Setup window stack", "Check online version",
                 "Main Window initialized", "Show login dialog"]
IDC_LOGIN_CLOSE, IDC_LOGIN_BROWSE = 1134, 1007
IDC_LOGIN_ACCOUNT, IDC_LOGIN_PASSWORD, IDC_LOGIN_CAPTCHA = 1125, 1126, 1369
IDC_TITLEBAR_TRADE, IDC_TITLEBAR_CLOSE = 1006, 1011


class Exchange:
    """The stand-in exchange writing config.ini into a run folder."""

    def __init__(self, folder):
        self.config = os.path.join(folder, "config.ini")
        self.process = subprocess.Popen([sys.executable, "-B", EXCHANGE, "--config", self.config],
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.ports = {}
        while len(self.ports) < 3:
            line = self.process.stdout.readline()
            if not line:
                raise AssertionError("the stand-in exchange did not start")
            name, port = line.split()
            self.ports[name] = int(port)

    def control(self, path, body, server="control"):
        """A control path of the market-data server, or of the web service
        with server="webservice"."""
        request = urllib.request.Request(f"http://127.0.0.1:{self.ports[server]}/__standin/{path}",
                                         data=json.dumps(body).encode(), method="POST",
                                         headers={"Content-Type": "application/json"})
        with urllib.request.urlopen(request, timeout=70) as reply:
            return json.loads(reply.read().decode("utf-8"))

    def web_base_url(self):
        return f"http://127.0.0.1:{self.ports['webservice']}"

    def wait_line(self, prefix, timeout=20):
        return self.control("wait", {"prefix": prefix, "count": 1, "timeout": timeout})["found"]

    def lines(self):
        return [entry.get("line", entry.get("partial")) for entry in self.control("lines", {})]

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=30)


class Run:
    """One start of the client in a fresh folder beside a fresh exchange."""

    def __init__(self, bench, app):
        self.bench = bench
        self.folder = tempfile.mkdtemp(prefix="ostrane-main-gui-")
        self.exchange = Exchange(self.folder)
        env = dict(os.environ, OSTRANE_TEST_CAPTCHA_SEED=SEED, OSTRANE_URL_LOG=windows_path(bench.url_log))
        self.process = subprocess.Popen([WINE_RUN, app], env=env, cwd=self.folder,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def log_lines(self):
        path = os.path.join(self.folder, "client.log")
        if not os.path.exists(path):
            return []
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read().splitlines()

    def exit_code(self, timeout=60):
        return self.process.wait(timeout=timeout)

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=30)
        self.exchange.stop()
        shutil.rmtree(self.folder, ignore_errors=True)


def replace_text(bench, control, text):
    bench.mouse_click(*Bench.centre(control))
    subprocess.run(["xdotool", "key", "End", "shift+Home", "BackSpace"], check=True, timeout=30)
    subprocess.run(["xdotool", "type", "--delay", "60", text], check=True, timeout=30)


def log_order(run):
    """The start-up lines in the order the log has them (each once)."""
    seen = []
    for line in run.log_lines():
        for step in STARTUP_LINES:
            if line.endswith(step) and step not in seen:
                seen.append(step)
    return seen


def main_window_parts(bench):
    """The main window and its child dialogs, told apart by where they sit.
    Only the shown main window's process counts: other programs of the Wine
    prefix (a test creating hidden main windows) may have one too."""
    tree = bench.tree(MAIN_TITLE)
    main = find(tree, text=MAIN_TITLE, depth=0, visible=True)
    tree = [w for w in tree if w["pid"] == main["pid"]]
    # The pages of the stack (the quotes board holds the grid) are not bars.
    pages = {w["parent"] for w in tree if w["class"] == "Ostrane.QuotationGrid"}
    dialogs = [w for w in tree if w["depth"] == 1 and w["class"] == "#32770" and w["hwnd"] not in pages]
    top = main["rect"][1]

    def height(w):
        return w["rect"][3] - w["rect"][1]

    title = next(w for w in dialogs if w["rect"][1] == top and height(w) == 30)
    status = next(w for w in dialogs if w["rect"][3] == main["rect"][3] and height(w) == 30)
    tool = next(w for w in dialogs if w["rect"][1] == top + 30 and height(w) == 70)
    trade = next(w for w in dialogs if w not in (title, status, tool))
    return tree, main, title, tool, trade, status


def check_fills_desktop(main):
    left, top, right, bottom = main["rect"]
    screen = subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True, text=True, timeout=30)
    width, height = (int(n) for n in screen.stdout.split())
    assert (left, top, right, bottom) == (0, 0, width, height - 40), (main["rect"], width, height)


def wait_login(bench):
    bench.wait_window(LOGIN_TITLE, timeout_ms=60000)
    return bench.tree(LOGIN_TITLE)


def log_in(bench, tree):
    """Types the stand-in's user and the captcha digits into the login
    dialog (its window tree), presses "登录" and waits for the main window."""
    replace_text(bench, find(tree, id=IDC_LOGIN_ACCOUNT), ACCOUNT)
    replace_text(bench, find(tree, id=IDC_LOGIN_PASSWORD), PASSWORD)
    replace_text(bench, find(tree, id=IDC_LOGIN_CAPTCHA), DIGITS)
    bench.mouse_click(*Bench.centre(find(tree, id=1)))
    bench.wait_window(MAIN_TITLE, timeout_ms=60000)


def main_window_shown(bench):
    return any(w["text"] == MAIN_TITLE and w["visible"] for w in bench.tree(MAIN_TITLE))


def force_upgrade(run):
    """The quote server announces a minimum version above this one."""
    run.exchange.control("version", {"url": "http://127.0.0.1:9/setup.exe", "latest": "9.0.0", "minimum": "9.0.0"})
    run.exchange.control("push", {"what": "version"})


def accept_forced_upgrade(bench, hold_s=0.0):
    """Answers the forced upgrade prompt after leaving it up for hold_s and
    cancels the upgrade dialog."""
    box = bench.message_box(timeout_ms=20000)
    assert box is not None, "no upgrade prompt"
    assert (box["caption"], box["text"]) == ("更新提醒", "当前客户端版本过旧，请立即升级"), box
    assert len(box["buttons"]) == 1, box
    time.sleep(hold_s)
    bench.press(box["buttons"][0]["hwnd"])
    # The upgrade dialog follows; nothing listens at the address: "取消".
    bench.wait_window("更新", timeout_ms=30000)
    bench.press(find(bench.tree("更新"), id=2)["hwnd"])


def scenario_login(bench, app):
    run = Run(bench, app)
    try:
        tree = wait_login(bench)
        assert wait_until(lambda: log_order(run) == STARTUP_LINES, 20), log_order(run)
        assert run.exchange.wait_line("version windows "), run.exchange.lines()
        dialog = find(tree, text=LOGIN_TITLE, depth=0)
        bench.mouse_move(dialog["rect"][0] + 5, dialog["rect"][3] - 5)  # no button under the mouse
        time.sleep(1.0)  # the first paint
        bench.screenshot(dialog["rect"], "main-login.png")
        log_in(bench, tree)
        time.sleep(2.0)  # the bars' first paint and the first quotes
        tree, main, title, tool, trade, status = main_window_parts(bench)
        check_fills_desktop(main)
        assert trade["visible"], trade
        assert trade["rect"][3] == status["rect"][1] and trade["rect"][3] - trade["rect"][1] == 350, trade
        bench.screenshot(main["rect"], "main-window.png")

        # Enter and Esc do not close the main window.
        bench.mouse_click(main["rect"][2] // 2, (tool["rect"][3] + trade["rect"][1]) // 2)
        subprocess.run(["xdotool", "key", "Return", "Escape"], check=True, timeout=30)
        time.sleep(1.0)
        assert run.process.poll() is None, "the main window closed on Enter or Esc"

        # The title bar's trade button hides the trade window and shows it
        # again without asking for a login: the session is held.
        bench.press(find(tree, id=IDC_TITLEBAR_TRADE)["hwnd"])
        assert wait_until(lambda: trade_height(bench) == 0, 10), "the trade window stays"
        bench.press(find(tree, id=IDC_TITLEBAR_TRADE)["hwnd"])
        assert wait_until(lambda: trade_height(bench) == 350, 10), "the trade window does not come back"
        assert bench.message_box(timeout_ms=0) is None

        bench.press(find(tree, id=IDC_TITLEBAR_CLOSE)["hwnd"])
        assert run.exit_code() == 1
        assert run.exchange.wait_line("quit", timeout=10), (run.exchange.lines(), run.log_lines()[-15:])
    finally:
        run.close()


def trade_height(bench):
    trade = main_window_parts(bench)[4]
    return trade["rect"][3] - trade["rect"][1] if trade["visible"] else 0


def scenario_browse(bench, app):
    run = Run(bench, app)
    try:
        tree = wait_login(bench)
        bench.mouse_click(*Bench.centre(find(tree, id=IDC_LOGIN_BROWSE)))
        bench.wait_window(MAIN_TITLE, timeout_ms=60000)
        time.sleep(1.0)
        tree, main, title, tool, trade, status = main_window_parts(bench)
        check_fills_desktop(main)
        assert not trade["visible"] or trade["rect"][1] == trade["rect"][3], trade
        bench.screenshot(main["rect"], "main-window-browse.png")

        # The quote server announces a minimum above this version: the
        # forced upgrade prompt, then the program closes as the title bar's
        # close button does.
        force_upgrade(run)
        accept_forced_upgrade(bench)
        assert run.exit_code() == 1
        assert run.exchange.wait_line("quit", timeout=10), (run.exchange.lines(), run.log_lines()[-15:])
    finally:
        run.close()


def scenario_upgrade_during_login(bench, app):
    run = Run(bench, app)
    try:
        wait_login(bench)
        # The login dialog's own loop takes the version frame and the prompt.
        # Quotes keep coming while the prompt is up: the dialog's pump must
        # not handle the frame that brought it a second time (a second
        # prompt would keep the program open).
        run.exchange.control("config", {"interval": 0.05})
        force_upgrade(run)
        accept_forced_upgrade(bench, hold_s=2.0)
        assert run.exit_code(timeout=30) == 1
        assert run.exchange.wait_line("quit", timeout=10), (run.exchange.lines(), run.log_lines()[-15:])
        assert not main_window_shown(bench)
    finally:
        run.close()


def scenario_cancel(bench, app):
    run = Run(bench, app)
    try:
        tree = wait_login(bench)
        bench.press(find(tree, id=IDC_LOGIN_CLOSE)["hwnd"])
        assert run.exit_code() == 2
        assert not main_window_shown(bench)
        assert "Show login dialog" in log_order(run)
    finally:
        run.close()


def main():
    return run_main("app", [scenario_login, scenario_browse, scenario_upgrade_during_login, scenario_cancel])


if __name__ == "__main__":
    sys.exit(main())
