#!/usr/bin/env python3
"""GUI test of the account panels in the program itself under Wine beside
the stand-in exchange, driven from outside with real input:

- the trade window's tree: "End" selects "账户信息", which shows "更改密码";
  the login password is changed there (old, new and confirmation typed),
  the reply's message is shown, and the stand-in's record holds the
  change with "newPwd" (and no "newPayPwd"); the fields are empty again
  (screenshots before and after);
- "Down" walks the branch: "更改密码", "重置密码", "完善资料", "更换银行卡"
  and "好友列表" each show their panel (a screenshot of each).

Exit 77 (skipped) without a display."""

import os
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "gui"))
sys.path.insert(0, os.path.join(ROOT, "tests", "shell"))
from bench import find, run_main, wait_until  # noqa: E402
from MainWindowGui import PASSWORD, Run, log_in, main_window_parts, replace_text, wait_login  # noqa: E402

MODIFY_PWD = "/api/common/v1/account/modifyPwd.html"
FRIENDS = "/api/common/v1/account/myFriends.html"
USER_INFO = "/api/common/v1/account/userInfo.html"
IDC_TREE, IDC_TITLE = 1151, 1188
IDC_OLD, IDC_NEW, IDC_CONFIRM, IDC_SMS_CODE, IDC_BANK_NUMBER = 1126, 1127, 1128, 1330, 1372
NEW_PASSWORD = "Abc 789"


def requests(run):
    return run.exchange.control("requests", {}, server="webservice")


def children(tree, parent):
    return [w for w in tree if w["parent"] == parent["hwnd"]]


def trade_parts(bench):
    tree, main, title, tool, trade, status = main_window_parts(bench)
    return tree, trade


def shown_panel(bench):
    """The trade window's visible child dialog and the title above it."""
    tree, trade = trade_parts(bench)
    title = find(children(tree, trade), id=IDC_TITLE)["text"]
    for dialog in children(tree, trade):
        if dialog["class"] == "#32770" and dialog["visible"]:
            return tree, trade, dialog, title
    return tree, trade, None, title


def wait_title(bench, text):
    return wait_until(lambda: shown_panel(bench)[3] == text and shown_panel(bench)[2] is not None, 20)


def key(*keys):
    subprocess.run(["xdotool", "key", *keys], check=True, timeout=30)


def focus_tree(bench):
    """A click in the tree's empty lower part gives it the keyboard."""
    tree, trade = trade_parts(bench)
    left, top, right, bottom = find(children(tree, trade), id=IDC_TREE)["rect"]
    bench.mouse_click(left + 20, bottom - 8)
    time.sleep(0.5)


def screenshot_panel(bench, name):
    time.sleep(1.5)  # the replies and the paint
    tree, trade = trade_parts(bench)
    bench.mouse_move(trade["rect"][0] + 5, trade["rect"][3] - 5)
    time.sleep(0.3)
    bench.screenshot(trade["rect"], name)


def scenario_change_login_password(bench, app):
    run = Run(bench, app)
    try:
        log_in(bench, wait_login(bench))
        time.sleep(2.0)
        focus_tree(bench)
        key("End")
        assert wait_title(bench, "更改密码"), shown_panel(bench)[3]
        tree, trade, panel, title = shown_panel(bench)
        fields = children(tree, panel)
        replace_text(bench, find(fields, id=IDC_OLD), PASSWORD)
        replace_text(bench, find(fields, id=IDC_NEW), NEW_PASSWORD)
        replace_text(bench, find(fields, id=IDC_CONFIRM), NEW_PASSWORD)
        screenshot_panel(bench, "account-password-filled.png")
        bench.press(find(fields, id=1)["hwnd"])
        box = bench.message_box(timeout_ms=20000)
        assert box is not None, "no message box"
        assert box["text"] == "密码修改成功", box
        changes = [r for r in requests(run) if r["path"] == MODIFY_PWD]
        assert len(changes) == 1, changes
        assert "newPwd" in changes[0]["form"] and "newPayPwd" not in changes[0]["form"], changes[0]
        assert "pwd" in changes[0]["form"], changes[0]
        bench.press(box["buttons"][0]["hwnd"])
        assert wait_until(lambda: bench.message_box(timeout_ms=0) is None, 10), "message box stays"
        tree, trade, panel, title = shown_panel(bench)
        for control in (IDC_OLD, IDC_NEW, IDC_CONFIRM):
            assert find(children(tree, panel), id=control)["text"] == "", control
        screenshot_panel(bench, "account-password-changed.png")
    finally:
        run.close()


def scenario_walk_the_account_branch(bench, app):
    run = Run(bench, app)
    try:
        log_in(bench, wait_login(bench))
        time.sleep(2.0)
        focus_tree(bench)
        key("End")
        assert wait_title(bench, "更改密码"), shown_panel(bench)[3]
        steps = [("更改密码", IDC_OLD, "account-password.png"), ("重置密码", IDC_SMS_CODE, "account-reset.png"),
                 ("完善资料", None, "account-info.png"), ("变更银行卡", IDC_BANK_NUMBER, "account-bank-card.png"),
                 ("好友列表", None, "account-friends.png")]
        for title, control, picture in steps:
            key("Down")
            assert wait_title(bench, title), (title, shown_panel(bench)[3])
            tree, trade, panel, shown = shown_panel(bench)
            if control is not None:
                assert find(children(tree, panel), id=control)["visible"], title
            screenshot_panel(bench, picture)
        seen = [r["path"] for r in requests(run)]
        assert FRIENDS in seen and USER_INFO in seen, seen
        assert bench.message_box(timeout_ms=0) is None
    finally:
        run.close()


def main():
    return run_main("app", [scenario_change_login_password, scenario_walk_the_account_branch])


if __name__ == "__main__":
    sys.exit(main())
