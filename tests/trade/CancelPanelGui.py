#!/usr/bin/env python3
"""GUI test of the cancel panel in the program itself (the client built with
the test captcha seed) under Wine beside the stand-in exchange, driven from
outside with real input through the trade window's tree:

- "普通交易" then "买入": the code 100001 typed into the buy panel (the code
  picker takes it on Enter), a quantity of 5 and "下单": "下单成功" and
  exactly one entrust of 5 recorded;
- "撤单": the order ticked in the check-box column, "批量撤单", Yes: exactly
  one cancel, with the order's number; "操作完成", and the list reloaded,
  without the order, which is no longer open (screenshots before and
  after).

Exit 77 (skipped) without a display."""

import os
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "gui"))
sys.path.insert(0, os.path.join(ROOT, "tests", "shell"))
from bench import SKIPPED, Bench, run_scenarios, start_bench, find, wait_until  # noqa: E402
from MainWindowGui import MAIN_TITLE, Run, log_in, main_window_parts, wait_login  # noqa: E402

ENTRUST = "/api/common/v1/trade/entrust.html"
CANCEL = "/api/common/v1/trade/cancel.html"
CANCELLABLE = "/api/common/v1/trade/canCancelOrder.html"
IDC_TREE = 1151
IDC_ORDER_PRICE, IDC_ORDER_CODE, IDC_ORDER_QUANTITY, IDC_BUY_SUBMIT = 1125, 1126, 1127, 1163
IDC_CANCEL_CHECKED = 1213
ROW_NUMBERS_WIDTH = 32  # the grid's row-number column
CHECK_COLUMN_WIDTH = 50
CODE = "100001"


def requests(run, path=None):
    records = run.exchange.control("requests", {}, server="webservice")
    return [r for r in records if path is None or r["path"] == path]


def children(tree, parent):
    return [w for w in tree if w["parent"] == parent["hwnd"]]


def trade_window(bench):
    """(window tree, the trade window): the shown main window's dialog
    holding the function tree (the chart window, once open, is a dialog
    beside it); (tree, None) when a listing missed it."""
    tree = bench.tree(MAIN_TITLE)
    main = next((w for w in tree if w["text"] == MAIN_TITLE and w["depth"] == 0 and w["visible"]), None)
    if main is None:
        return tree, None
    tree = [w for w in tree if w["pid"] == main["pid"]]
    control = next((w for w in tree if w["id"] == IDC_TREE and w["class"] == "SysTreeView32"), None)
    if control is None:
        return tree, None
    return tree, next(w for w in tree if w["hwnd"] == control["parent"])


def panel_holding(bench, control_id):
    """The trade window's shown panel that holds the control, with the
    window tree; (None, tree) while there is none."""
    tree, trade = trade_window(bench)
    if trade is None:
        return None, tree
    for dialog in children(tree, trade):
        if dialog["class"] == "#32770" and dialog["visible"] and \
                any(w["id"] == control_id for w in children(tree, dialog)):
            return dialog, tree
    return None, tree


def select_in_tree(bench, downs):
    """Selects the first top item ("普通交易", which opens its branch) and
    goes down `downs` items with the keyboard."""
    tree, trade = trade_window(bench)
    control = find(children(tree, trade), id=IDC_TREE)
    bench.mouse_click(control["rect"][0] + 40, control["rect"][1] + 8)
    time.sleep(0.5)
    subprocess.run(["xdotool", "key", "Home"], check=True, timeout=30)
    time.sleep(0.5)
    for _ in range(downs):
        subprocess.run(["xdotool", "key", "Down"], check=True, timeout=30)
        time.sleep(0.3)


def answer_box(bench, caption_wanted, button_id=None, timeout_ms=20000):
    """Waits for the box, checks its caption and presses the button (the
    only one when no id is given)."""
    box = bench.message_box(timeout_ms)
    assert box is not None, f"no box {caption_wanted!r}"
    assert box["caption"] == caption_wanted, box
    button = box["buttons"][0] if button_id is None else find(box["buttons"], id=button_id)
    bench.press(button["hwnd"])
    time.sleep(0.5)
    return box


def set_clock(run, text_time):
    day = str(run.exchange.control("time", {})["tradingDay"])
    run.exchange.control("time", {"text": f"{day[:4]}-{day[4:6]}-{day[6:]} {text_time}", "push": True})


def price_text(bench):
    panel, tree = panel_holding(bench, IDC_BUY_SUBMIT)
    return find(children(tree, panel), id=IDC_ORDER_PRICE)["text"] if panel else ""


def positive(text):
    try:
        return float(text) > 0
    except ValueError:
        return False


def place_order_of_five(bench, run):
    select_in_tree(bench, 1)  # 买入
    panel = wait_until(lambda: panel_holding(bench, IDC_BUY_SUBMIT)[0], 20)
    assert panel, "no buy panel"
    tree = panel_holding(bench, IDC_BUY_SUBMIT)[1]
    code = find(children(tree, panel), id=IDC_ORDER_CODE)
    bench.mouse_click(*Bench.centre(code))
    # The first digit opens the code picker over the box; the code is typed
    # again whole into the picker's own box, which Enter then takes.
    subprocess.run(["xdotool", "type", CODE[0]], check=True, timeout=30)
    time.sleep(2.0)
    subprocess.run(["xdotool", "key", "End", "shift+Home"], check=True, timeout=30)
    subprocess.run(["xdotool", "type", "--delay", "150", CODE], check=True, timeout=30)
    time.sleep(1.0)
    subprocess.run(["xdotool", "key", "Return"], check=True, timeout=30)
    # The chart opens the code; the panel fills its default price.
    if not wait_until(lambda: positive(price_text(bench)), 30):
        panel, tree = panel_holding(bench, IDC_BUY_SUBMIT)
        bench.screenshot(main_window_parts(bench)[1]["rect"], "cancel-buy-failed.png")
        raise AssertionError(f"no price: {price_text(bench)!r}")
    panel, tree = panel_holding(bench, IDC_BUY_SUBMIT)
    quantity = find(children(tree, panel), id=IDC_ORDER_QUANTITY)
    bench.mouse_click(quantity["rect"][0] + 10, (quantity["rect"][1] + quantity["rect"][3]) // 2)
    subprocess.run(["xdotool", "key", "End", "shift+Home", "BackSpace"], check=True, timeout=30)
    subprocess.run(["xdotool", "type", "--delay", "100", "5"], check=True, timeout=30)
    time.sleep(0.5)
    bench.screenshot(panel["rect"], "cancel-buy.png")
    bench.press(find(children(tree, panel), id=IDC_BUY_SUBMIT)["hwnd"])
    box = answer_box(bench, "下单成功")
    entrusts = requests(run, ENTRUST)
    assert len(entrusts) == 1, entrusts
    assert entrusts[0]["form"]["num"] == "5" and entrusts[0]["form"]["collectionCode"] == CODE, entrusts[0]
    return box


def scenario_cancel_a_ticked_order(bench, app):
    run = Run(bench, app)
    try:
        log_in(bench, wait_login(bench))
        time.sleep(2.0)
        set_clock(run, "14:00")
        place_order_of_five(bench, run)

        select_in_tree(bench, 3)  # 撤单
        panel = wait_until(lambda: panel_holding(bench, IDC_CANCEL_CHECKED)[0], 20)
        assert panel, "no cancel panel"
        assert wait_until(lambda: len(requests(run, CANCELLABLE)) >= 1, 20)
        time.sleep(2.0)  # the list and its paint
        panel, tree = panel_holding(bench, IDC_CANCEL_CHECKED)
        rows = next(w for w in tree if w["class"] == "ZVKWTLGRIDROWS" and
                    any(g["hwnd"] == w["parent"] and g["parent"] == panel["hwnd"] for g in tree))
        # The newest order is the first row: tick it.
        bench.mouse_click(rows["rect"][0] + ROW_NUMBERS_WIDTH + CHECK_COLUMN_WIDTH // 2, rows["rect"][1] + 8)
        time.sleep(1.0)
        bench.mouse_move(panel["rect"][0] + 5, panel["rect"][3] - 5)
        bench.screenshot(panel["rect"], "cancel-ticked.png")

        lists_before = len(requests(run, CANCELLABLE))
        bench.press(find(children(tree, panel), id=IDC_CANCEL_CHECKED)["hwnd"])
        question = answer_box(bench, "确认撤销", 6)  # IDYES
        assert question["text"] == "将要撤销1个订单，是否确定？", question
        answer_box(bench, "消息")
        cancels = requests(run, CANCEL)
        assert len(cancels) == 1, cancels
        number = cancels[0]["form"]["cancelOrderNo"]
        assert number.startswith("WT") and cancels[0]["form"]["collectionCode"] == CODE, cancels[0]
        assert wait_until(lambda: len(requests(run, CANCELLABLE)) > lists_before, 20), "no reload"
        # The order is no longer open: the stand-in refuses to deal it.
        try:
            run.exchange.control("fill", {"orderNo": number}, server="webservice")
            raise AssertionError(f"{number} is still open")
        except Exception as error:  # urllib raises on the 404
            assert "404" in str(error), error
        time.sleep(2.0)
        panel, tree = panel_holding(bench, IDC_CANCEL_CHECKED)
        bench.screenshot(panel["rect"], "cancel-after.png")
    finally:
        run.close()


def main():
    started = start_bench("app")
    if started is None:
        return SKIPPED
    bench, app = started
    return run_scenarios(bench, app, [scenario_cancel_a_ticked_order])


if __name__ == "__main__":
    sys.exit(main())
