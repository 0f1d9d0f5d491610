#!/usr/bin/env python3
"""GUI test of the trade window in the program itself (the client built with
the test captcha seed) under Wine beside the stand-in exchange, driven from
outside with real input:

- after the login the trade window shows the funds and holdings of the
  stand-in's user: both asked for with the session, and the index line to
  the quote server (screenshot);
- "锁定" hides the tree, the caption row and the panel and shows the lock
  panel (screenshot); the login password unlocks it with a login request
  that carries no session, and the same panel comes back (screenshot);
- "多账号" then "注销当前账号" says "quit" to the quote server and ends the
  program with code 1.

Exit 77 (skipped) without a display."""

import os
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "gui"))
sys.path.insert(0, os.path.join(ROOT, "tests", "shell"))
from bench import Bench, find, run_main, wait_until  # noqa: E402
from MainWindowGui import PASSWORD, Run, log_in, main_window_parts, replace_text, wait_login  # noqa: E402

CASH = "/api/common/v1/account/cash.html"
STOCKS = "/api/common/v1/account/stocks.html"
LOGIN = "/api/open/v1/user/login.html"
IDC_TREE, IDC_LOCK, IDC_ACCOUNTS = 1151, 1197, 1194
IDC_LOCK_PASSWORD = 1126


def requests(run):
    return run.exchange.control("requests", {}, server="webservice")


def paths(run):
    return [request["path"] for request in requests(run)]


def children(tree, parent):
    return [w for w in tree if w["parent"] == parent["hwnd"]]


def trade_parts(bench):
    tree, main, title, tool, trade, status = main_window_parts(bench)
    return tree, trade


def lock_panel(tree, trade):
    """The trade window's child dialog holding the password field."""
    for dialog in children(tree, trade):
        if dialog["class"] == "#32770" and any(w["id"] == IDC_LOCK_PASSWORD for w in children(tree, dialog)):
            return dialog
    return None


def tree_shown(bench):
    tree, trade = trade_parts(bench)
    return find(children(tree, trade), id=IDC_TREE)["visible"]


def scenario_funds_lock_unlock(bench, app):
    run = Run(bench, app)
    try:
        log_in(bench, wait_login(bench))
        assert wait_until(lambda: STOCKS in paths(run), 20), paths(run)
        assert run.exchange.wait_line("index3", timeout=20), run.exchange.lines()
        seen = paths(run)
        assert seen.count(CASH) == 1 and seen.count(STOCKS) == 1, seen
        for request in requests(run):
            if request["path"] in (CASH, STOCKS):
                assert "oauthToken" in request["form"], request
        time.sleep(2.0)  # the replies and the grids' paint
        tree, trade = trade_parts(bench)
        bench.mouse_move(trade["rect"][0] + 5, trade["rect"][3] - 5)
        time.sleep(0.5)
        bench.screenshot(trade["rect"], "trade-funds.png")

        bench.press(find(children(tree, trade), id=IDC_LOCK)["hwnd"])
        assert wait_until(lambda: not tree_shown(bench), 10), "the tree stays"
        tree, trade = trade_parts(bench)
        panel = lock_panel(tree, trade)
        assert panel is not None and panel["visible"], "no lock panel"
        shown = [w for w in children(tree, trade) if w["visible"] and w["hwnd"] != panel["hwnd"]]
        assert not shown, shown
        time.sleep(0.5)
        bench.screenshot(trade["rect"], "trade-locked.png")

        before = len(requests(run))
        replace_text(bench, find(children(tree, panel), id=IDC_LOCK_PASSWORD), PASSWORD)
        bench.press(find(children(tree, panel), id=1)["hwnd"])
        assert wait_until(lambda: tree_shown(bench), 20), "still locked"
        time.sleep(1.0)
        after = requests(run)[before:]
        assert [r["path"] for r in after] == [LOGIN], after
        assert "oauthToken" not in after[0]["form"], after[0]
        tree, trade = trade_parts(bench)
        assert not lock_panel(tree, trade)["visible"]
        bench.screenshot(trade["rect"], "trade-unlocked.png")
    finally:
        run.close()


def scenario_logout(bench, app):
    run = Run(bench, app)
    try:
        log_in(bench, wait_login(bench))
        time.sleep(1.0)
        tree, trade = trade_parts(bench)
        bench.mouse_click(*Bench.centre(find(children(tree, trade), id=IDC_ACCOUNTS)))
        time.sleep(1.0)  # the menu opens under the button
        subprocess.run(["xdotool", "key", "Down", "Down", "Return"], check=True, timeout=30)
        assert run.exit_code(timeout=60) == 1
        assert run.exchange.wait_line("quit", timeout=10), run.exchange.lines()
    finally:
        run.close()


def main():
    return run_main("app", [scenario_funds_lock_unlock, scenario_logout])


if __name__ == "__main__":
    sys.exit(main())
