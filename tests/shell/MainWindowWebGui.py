#!/usr/bin/env python3
"""GUI test of what the main window takes from and hands to the web: the
client (the program built with the test captcha seed) under Wine beside the
stand-in exchange, driven from outside with real input, with the address
recorder of the GUI bench standing in for the browser.

- the notices of the stand-in's web service scroll leftwards in the status
  bar as links, stand still under the mouse, and a click opens the notice's
  page (screenshot of the status bar);
- after a login, the title bar's "官网" opens the official site and "商城"
  opens the mall with the token the stand-in issued for the session;
- "登录其他账号" with the account held, given up (the close button) while
  the exchange has taken the login (one session per user: the session held
  ends) and holds its answer: once the answer comes, the window goes on with
  the login's session, with no "logged in elsewhere" alarm and no lock
  (screenshot of the window).

Exit 77 (skipped) without a display."""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from MainWindowGui import (ACCOUNT, DIGITS, IDC_LOGIN_ACCOUNT, IDC_LOGIN_BROWSE, IDC_LOGIN_CLOSE,  # noqa: E402
                           IDC_LOGIN_CAPTCHA, IDC_LOGIN_PASSWORD, LOGIN_TITLE, MAIN_TITLE, PASSWORD, Run,
                           log_in, main_window_parts, replace_text, wait_login)
from bench import Bench, find, run_main, wait_until  # noqa: E402

IDC_TITLEBAR_MALL, IDC_TITLEBAR_OFFICIAL_SITE = 1007, 1217
OFFICIAL_SITE = "http://www.ostrane.com/"
MALL = "http://mall.ostrane.com/exchangeUser/login.htm"
MALL_TOKEN_PATH = "/api/common/v1/account/mallToken.html"
# The stand-in's notices (tests/standin/webservice_routes.py), page N for the
# N-th title.
NOTICES = ["关于春节休市安排的公告", "关于新品“清乾隆粉彩瓷盘”申购的公告", "关于调整交易服务费的通知"]
LINK_CLASS = "Ostrane.HyperLink"


def notice_links(bench):
    """The notice links shown in the status bar, by window handle."""
    tree, *_, status = main_window_parts(bench)
    inside = [w for w in tree if w["class"] == LINK_CLASS and w["visible"]
              and status["rect"][1] <= w["rect"][1] < status["rect"][3]]
    return {w["hwnd"]: w for w in inside}


def new_urls(bench, before):
    return bench.opened_urls()[before:]


def leftward_moves(first, second):
    """How far each link seen in both probes went left (wrapped links, which
    re-enter on the right, are left out)."""
    return [first[h]["rect"][0] - second[h]["rect"][0] for h in first
            if h in second and second[h]["rect"][0] < first[h]["rect"][0]]


def scrolls_left(bench, away):
    """Two probes of the ticker with the mouse away from it: some link went
    left."""
    bench.mouse_move(*away)
    first = notice_links(bench)
    time.sleep(1.0)
    return leftward_moves(first, notice_links(bench))


def rests_under_mouse(bench, status):
    """Puts the mouse on the link nearest the middle of the status bar; the
    link when it stood still for a second, else None."""
    links = notice_links(bench)
    link = min(links.values(), key=lambda w: abs(Bench.centre(w)[0] - Bench.centre(status)[0]))
    bench.mouse_move(*Bench.centre(link))
    time.sleep(0.5)
    resting = notice_links(bench).get(link["hwnd"])
    time.sleep(1.0)
    return resting if resting and notice_links(bench).get(link["hwnd"]) == resting else None


# Wine keeps one cursor position for every program of its server, so the
# mouse of another display sharing it may rest on the ticker or leave it for
# a moment: each movement check is tried a few times.
def scenario_notices(bench, app):
    run = Run(bench, app)
    try:
        tree = wait_login(bench)
        bench.mouse_click(*Bench.centre(find(tree, id=IDC_LOGIN_BROWSE)))
        bench.wait_window(MAIN_TITLE, timeout_ms=60000)
        _, main, title, tool, trade, status = main_window_parts(bench)
        away = (main["rect"][2] // 2, (tool["rect"][3] + status["rect"][1]) // 2)
        bench.mouse_move(*away)

        links = wait_until(lambda: notice_links(bench), 20)
        assert links, "no notice in the status bar"
        assert {w["text"] for w in links.values()} <= set(NOTICES), [w["text"] for w in links.values()]
        assert wait_until(lambda: scrolls_left(bench, away), 10, 0), "the notices do not scroll"
        bench.screenshot(status["rect"], "status-bar-notices.png")

        # Under the mouse the ticker stands still; a click opens the page.
        resting = wait_until(lambda: rests_under_mouse(bench, status), 10, 0)
        assert resting, "the ticker moves under the mouse"
        before = len(bench.opened_urls())
        bench.mouse_click(*Bench.centre(resting))
        page = f"{run.exchange.web_base_url()}/static/notice/{NOTICES.index(resting['text']) + 1}.html"
        assert wait_until(lambda: page in new_urls(bench, before), 20), (page, bench.opened_urls())
    finally:
        run.close()


def scenario_title_bar_addresses(bench, app):
    run = Run(bench, app)
    try:
        token = "5f0c2a9e7b3d41e8a6c0d2f4b8e1a7c3"
        run.exchange.control("rule", {"path": MALL_TOKEN_PATH, "action": "reply", "data": {"mallToken": token},
                                      "times": 1}, server="webservice")
        log_in(bench, wait_login(bench))
        tree = main_window_parts(bench)[0]
        before = len(bench.opened_urls())

        bench.mouse_click(*Bench.centre(find(tree, id=IDC_TITLEBAR_OFFICIAL_SITE)))
        assert wait_until(lambda: OFFICIAL_SITE in new_urls(bench, before), 20), bench.opened_urls()

        bench.mouse_click(*Bench.centre(find(tree, id=IDC_TITLEBAR_MALL)))
        mall = f"{MALL}?token={token}"
        assert wait_until(lambda: mall in new_urls(bench, before), 20), bench.opened_urls()
        assert new_urls(bench, before) == [OFFICIAL_SITE, mall], new_urls(bench, before)
        # The token was asked for with the session of the login.
        asked = [r for r in run.exchange.control("requests", {}, server="webservice") if r["path"] == MALL_TOKEN_PATH]
        assert len(asked) == 1 and asked[0]["form"].get("oauthToken"), asked
        assert bench.message_box(timeout_ms=0) is None
    finally:
        run.close()


LOGIN_PATH = "/api/open/v1/user/login.html"
CASH_PATH = "/api/common/v1/account/cash.html"
IDC_TRADE_ACCOUNTS = 1194
LOCK_PROMPT = "选择账号，输入登录密码解锁"


def web_requests(run):
    return run.exchange.control("requests", {}, server="webservice")


def login_dialog_shown(bench):
    return any(w["text"] == LOGIN_TITLE and w["visible"] and w["depth"] == 0 for w in bench.tree(LOGIN_TITLE))


def scenario_login_of_the_held_account_given_up(bench, app):
    run = Run(bench, app)
    try:
        run.exchange.control("sessions", {"onePerUser": True}, server="webservice")
        log_in(bench, wait_login(bench))
        time.sleep(2.0)  # the funds panel's first replies
        tree = main_window_parts(bench)[0]
        run.exchange.control("rule", {"path": LOGIN_PATH, "action": "answer_then_hold", "gate": "given-up",
                                      "times": 1}, server="webservice")

        bench.mouse_click(*Bench.centre(find(tree, id=IDC_TRADE_ACCOUNTS, visible=True)))
        time.sleep(0.5)
        subprocess.run(["xdotool", "key", "Down", "Return"], check=True, timeout=30)
        login = wait_login(bench)
        replace_text(bench, find(login, id=IDC_LOGIN_ACCOUNT), ACCOUNT)
        replace_text(bench, find(login, id=IDC_LOGIN_PASSWORD), PASSWORD)
        replace_text(bench, find(login, id=IDC_LOGIN_CAPTCHA), DIGITS)
        logins = len([r for r in web_requests(run) if r["path"] == LOGIN_PATH])
        bench.mouse_click(*Bench.centre(find(login, id=1)))
        assert wait_until(lambda: len([r for r in web_requests(run) if r["path"] == LOGIN_PATH]) > logins, 20)
        # The login locks its form and the focus goes with it: the close
        # button gives the login up.
        bench.mouse_click(*Bench.centre(find(login, id=IDC_LOGIN_CLOSE)))
        assert wait_until(lambda: not login_dialog_shown(bench), 20), "the login dialog stays"
        released = len(web_requests(run))
        run.exchange.control("release", {"gate": "given-up"}, server="webservice")

        assert wait_until(lambda: any(r["path"] == CASH_PATH for r in web_requests(run)[released:]), 20), \
            "no reload after the login's answer"
        box = bench.message_box(timeout_ms=5000)
        assert box is None, box
        tree, main, *_ = main_window_parts(bench)
        locked = [w for w in tree if w["visible"] and w["text"] == LOCK_PROMPT]
        assert not locked, "the trade window locked"
        bench.screenshot(main["rect"], "main-window-after-a-given-up-login.png")
        tokens = {r["form"].get("oauthToken") for r in web_requests(run)[released:] if r["path"] == CASH_PATH}
        assert len(tokens) == 1 and None not in tokens, tokens
    finally:
        run.close()


def main():
    return run_main("app", [scenario_notices, scenario_title_bar_addresses,
                            scenario_login_of_the_held_account_given_up])


if __name__ == "__main__":
    sys.exit(main())
