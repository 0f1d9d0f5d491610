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
- locked, the lock panel's "关闭" hides the trade window and the title bar's
  "交易" brings it back with its lock panel only: no login dialog, and no
  request with a session goes out; an unlock with the second account shows
  that account's funds (none) and names it in the account combo
  (screenshots);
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
IDC_ACCOUNT_COMBO = 1125
IDC_LOCK_PASSWORD = 1126
IDC_TITLEBAR_TRADE = 1006
OTHER_ACCOUNT, OTHER_PASSWORD = "13900139000", "654321"
LOGIN_TITLE = "登录"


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


def login_dialog_open(bench):
    return any(w["text"] == LOGIN_TITLE and w["visible"] for w in bench.tree(LOGIN_TITLE))


def trade_shown(bench):
    tree, trade = trade_parts(bench)
    return trade["visible"]


def scenario_lock_holds_then_other_account(bench, app):
    run = Run(bench, app)
    try:
        log_in(bench, wait_login(bench))
        assert wait_until(lambda: CASH in paths(run) and STOCKS in paths(run), 20), paths(run)
        first_token = next(r["form"]["oauthToken"] for r in requests(run) if r["path"] == CASH)
        time.sleep(1.0)
        tree, trade = trade_parts(bench)
        bench.mouse_click(*Bench.centre(find(children(tree, trade), id=IDC_LOCK)))
        assert wait_until(lambda: not tree_shown(bench), 10), "the tree stays"
        before = len(requests(run))

        tree, trade = trade_parts(bench)
        bench.mouse_click(*Bench.centre(find(children(tree, lock_panel(tree, trade)), id=2)))
        assert wait_until(lambda: not trade_shown(bench), 10), "关闭 leaves the trade window shown"
        tree, main, title, tool, trade, status = main_window_parts(bench)
        bench.mouse_click(*Bench.centre(find(children(tree, title), id=IDC_TITLEBAR_TRADE)))
        assert wait_until(lambda: trade_shown(bench), 10), "交易 does not show the trade window"
        time.sleep(2.0)  # time for a refresh to go out, were there one
        assert not login_dialog_open(bench), "a login dialog"
        tree, trade = trade_parts(bench)
        panel = lock_panel(tree, trade)
        assert panel["visible"] and not tree_shown(bench), "not the lock panel alone"
        bench.screenshot(trade["rect"], "trade-locked-shown-again.png")
        with_session = [r for r in requests(run)[before:] if "oauthToken" in r["form"]]
        assert not with_session, with_session

        before = len(requests(run))
        combo = find(children(tree, panel), id=IDC_ACCOUNT_COMBO)
        edit = next((w for w in children(tree, combo) if w["class"] == "Edit"), combo)
        replace_text(bench, edit, OTHER_ACCOUNT)
        replace_text(bench, find(children(tree, panel), id=IDC_LOCK_PASSWORD), OTHER_PASSWORD)
        bench.mouse_click(*Bench.centre(find(children(tree, panel), id=1)))
        assert wait_until(lambda: tree_shown(bench), 20), "still locked"

        def asked_with_other_session():
            tokens = {r["form"].get("oauthToken") for r in requests(run)[before:] if r["path"] in (CASH, STOCKS)}
            return tokens and first_token not in tokens and None not in tokens
        assert wait_until(asked_with_other_session, 20), requests(run)[before:]
        after = requests(run)[before:]
        assert after[0]["path"] == LOGIN and after[0]["form"]["userName"] == OTHER_ACCOUNT, after[0]
        time.sleep(2.0)  # the replies and the grids' paint
        tree, trade = trade_parts(bench)
        assert find(children(tree, trade), id=IDC_ACCOUNT_COMBO)["text"] == OTHER_ACCOUNT
        bench.mouse_move(trade["rect"][0] + 5, trade["rect"][3] - 5)
        time.sleep(0.5)
        bench.screenshot(trade["rect"], "trade-other-account.png")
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
    return run_main("app", [scenario_funds_lock_unlock, scenario_lock_holds_then_other_account, scenario_logout])


if __name__ == "__main__":
    sys.exit(main())
