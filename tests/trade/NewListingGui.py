#!/usr/bin/env python3
"""GUI test of the allotment and delivery panels in the program itself (the
client built with the test captcha seed) under Wine beside the stand-in
exchange, reached through the trade window's function tree with the keyboard
and driven with real input:

- "配售确认": the demo account's pending allotment is listed (screenshot);
  "全部确认" asks "是否确认全部配售商品？", Yes confirms every listed
  allotment (the stand-in records one doAffirm per row) and the list is asked
  for once more, now empty (screenshot);
- "提货申请": the form in mail mode (screenshot), then "自提" swaps in the
  pick-up place list (screenshot), the places asked for once.

Exit 77 (skipped) without a display."""

import os
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "gui"))
sys.path.insert(0, os.path.join(ROOT, "tests", "shell"))
from bench import Bench, find, run_main, wait_until  # noqa: E402
from MainWindowGui import Run, log_in, main_window_parts, wait_login  # noqa: E402

AFFIRM_LIST = "/api/common/v1/twoLevelRation/getAffirmList.html"
AFFIRM = "/api/common/v1/twoLevelRation/doAffirm.html"
ADDRESSES = "/api/common/v1/extract/addressList.html"
IDC_TREE = 1151
IDC_AFFIRM_ALL = 1429
IDC_DELIVERY_PICK_UP, IDC_DELIVERY_ADDRESS, IDC_DELIVERY_PLACES = 1306, 1260, 1125
IDYES = 6

# Keys from the tree's first item ("普通交易", which opens its branch and
# closes the others) down to an item: each top-level item reached opens its
# own branch and closes the one before.
TO_AFFIRM = ["Home"] + ["Down"] * 9     # 买入 卖出 撤单 新品预购 预购申请 预购查询 预购结果 配售认购 配售确认
TO_DELIVERY = ["Home"] + ["Down"] * 11  # ... 配售确认 配售查询 提货申请


def requests(run):
    return run.exchange.control("requests", {}, server="webservice")


def forms_to(run, path):
    return [r["form"] for r in requests(run) if r["path"] == path]


def children(tree, parent):
    return [w for w in tree if w["parent"] == parent["hwnd"]]


def trade_parts(bench):
    tree, main, title, tool, trade, status = main_window_parts(bench)
    return tree, trade


def panel_with(bench, control_id):
    """The trade window's shown child dialog holding the control."""
    tree, trade = trade_parts(bench)
    for dialog in children(tree, trade):
        if dialog["class"] == "#32770" and dialog["visible"] and \
                any(w["id"] == control_id for w in children(tree, dialog)):
            return tree, trade, dialog
    return tree, trade, None


def control_shown(bench, panel_control, control_id):
    tree, trade, panel = panel_with(bench, panel_control)
    return panel is not None and find(children(tree, panel), id=control_id)["visible"]


def go_to(bench, keys):
    tree, trade = trade_parts(bench)
    tree_control = find(children(tree, trade), id=IDC_TREE)
    left, top, right, bottom = tree_control["rect"]
    bench.mouse_click(left + 20, bottom - 10)  # below the items: focus only
    time.sleep(0.5)
    subprocess.run(["xdotool", "key", "--delay", "150", *keys], check=True, timeout=60)


def logged_in(bench, app):
    run = Run(bench, app)
    log_in(bench, wait_login(bench))
    time.sleep(2.0)  # the first panel's replies
    return run


def scenario_confirm_all_allotments(bench, app):
    run = logged_in(bench, app)
    try:
        go_to(bench, TO_AFFIRM)
        assert wait_until(lambda: len(forms_to(run, AFFIRM_LIST)) >= 1, 20), [r["path"] for r in requests(run)]
        assert wait_until(lambda: panel_with(bench, IDC_AFFIRM_ALL)[2] is not None, 20), "no allotment panel"
        time.sleep(1.0)
        tree, trade, panel = panel_with(bench, IDC_AFFIRM_ALL)
        bench.screenshot(trade["rect"], "allotments-pending.png")
        listed = len(forms_to(run, AFFIRM_LIST))
        bench.mouse_click(*Bench.centre(find(children(tree, panel), id=IDC_AFFIRM_ALL)))
        box = bench.message_box(timeout_ms=20000)
        assert box is not None, "no question"
        assert (box["caption"], box["text"]) == ("", "是否确认全部配售商品？"), box
        bench.press(find(box["buttons"], id=IDYES)["hwnd"])
        assert wait_until(lambda: len(forms_to(run, AFFIRM_LIST)) == listed + 1, 20), requests(run)
        confirmed = forms_to(run, AFFIRM)
        assert [form["id"] for form in confirmed] == ["1"], confirmed
        assert "oauthToken" in confirmed[0], confirmed
        time.sleep(1.5)
        assert len(forms_to(run, AFFIRM_LIST)) == listed + 1, "listed again more than once"
        assert bench.message_box(timeout_ms=500) is None, "the batch shows no message"
        tree, trade, panel = panel_with(bench, IDC_AFFIRM_ALL)
        assert find(children(tree, panel), id=IDC_AFFIRM_ALL)["enabled"], "buttons stay disabled"
        bench.screenshot(trade["rect"], "allotments-confirmed.png")
    finally:
        run.close()


def scenario_delivery_modes(bench, app):
    run = logged_in(bench, app)
    try:
        go_to(bench, TO_DELIVERY)
        assert wait_until(lambda: len(forms_to(run, ADDRESSES)) == 1, 20), [r["path"] for r in requests(run)]
        assert wait_until(lambda: panel_with(bench, IDC_DELIVERY_PICK_UP)[2] is not None, 20), "no delivery panel"
        time.sleep(1.0)
        tree, trade, panel = panel_with(bench, IDC_DELIVERY_PICK_UP)
        assert find(children(tree, panel), id=IDC_DELIVERY_ADDRESS)["visible"]
        assert not find(children(tree, panel), id=IDC_DELIVERY_PLACES)["visible"]
        bench.screenshot(trade["rect"], "delivery-mail.png")
        bench.mouse_click(*Bench.centre(find(children(tree, panel), id=IDC_DELIVERY_PICK_UP)))
        assert wait_until(lambda: control_shown(bench, IDC_DELIVERY_PICK_UP, IDC_DELIVERY_PLACES), 10), "no places"
        tree, trade, panel = panel_with(bench, IDC_DELIVERY_PICK_UP)
        assert not find(children(tree, panel), id=IDC_DELIVERY_ADDRESS)["visible"]
        bench.mouse_move(trade["rect"][2] - 5, trade["rect"][3] - 5)
        time.sleep(0.5)
        bench.screenshot(trade["rect"], "delivery-pick-up.png")
        assert len(forms_to(run, ADDRESSES)) == 1
    finally:
        run.close()


def main():
    return run_main("app", [scenario_confirm_all_allotments, scenario_delivery_modes])


if __name__ == "__main__":
    sys.exit(main())
