#!/usr/bin/env python3
"""GUI test of the quick buy dialog in the program itself (the client built
with the test captcha seed) under Wine beside the stand-in exchange, driven
from outside with real input:

- after the login, at 14:00 of a trading day, the board's first row opens
  the chart window; the tool bar's "买入" runs "闪电买入" for its code: the
  price list and a price come with the data, the funds with their reply
  (screenshot);
- a quantity of 5 and "下单": "下单成功", the dialog ends, and the web
  service received exactly one order, for 5 of the chart's code;
- then "撤单" in the trade window's tree: that order, the newest, ticked in
  the check-box column, "批量撤单" and Yes: "将要撤销1个订单，是否确定？",
  exactly one cancel, with the order's number and code, "操作完成"'s box,
  and the list asked again, without the order, which the stand-in no longer
  holds open (screenshots of the ticked list and after);
- the trade window hidden by the title bar's "交易", and "闪电买入" open: the
  exchange answers the dialog's "刷新" of the funds that the session is
  gone, "注意"; "下单" then ends the dialog without an order, and the quick
  order brings up the trade window with its lock panel alone (screenshot).

Exit 77 (skipped) without a display."""

import os
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "gui"))
sys.path.insert(0, os.path.join(ROOT, "tests", "shell"))
sys.path.insert(0, os.path.join(ROOT, "tests", "views"))
from bench import Bench, find, run_main, wait_until  # noqa: E402
from ChartWindowGui import CODE, open_first_row, set_clock  # noqa: E402
from MainWindowGui import MAIN_TITLE, Run, log_in, main_window_parts, replace_text, wait_login  # noqa: E402
from OrderEntryGui import children, focus_tree, key, requests_to, shown_panel, wait_panel  # noqa: E402
from TradeWindowGui import CASH, IDC_LOCK_PASSWORD, IDC_TITLEBAR_TRADE, trade_shown  # noqa: E402

ENTRUST = "/api/common/v1/trade/entrust.html"
CANCEL = "/api/common/v1/trade/cancel.html"
CANCELLABLE = "/api/common/v1/trade/canCancelOrder.html"
QUICK_BUY_TITLE = "闪电买入"
IDC_TOOLBAR_BUY = 1016
IDC_QUICK_PRICE, IDC_QUICK_CODE, IDC_QUICK_QUANTITY = 1125, 1126, 1127
IDC_QUICK_BUY_FUNDS, IDC_QUICK_BUY_LIMIT = 1171, 1172
IDC_QUICK_BUY_REFRESH = 1217
IDC_CANCEL_CHECKED = 1213
ROW_NUMBERS_WIDTH, CHECK_COLUMN_WIDTH = 32, 50  # the cancel grid's first columns
IDYES = 6


def quick_dialog(bench):
    """The quick buy dialog's windows, or None while it is not shown."""
    tree = bench.tree(QUICK_BUY_TITLE)
    dialogs = [w for w in tree if w["text"] == QUICK_BUY_TITLE and w["visible"]]
    return (tree, dialogs[0]) if dialogs else None


def text_of(tree, control_id):
    return find(tree, id=control_id)["text"]


def answer_box(bench, caption, button_id=None):
    """Waits for the box, checks its caption and presses the button (the
    only one when no id is given)."""
    box = bench.message_box(timeout_ms=20000)
    assert box is not None, f"no box {caption!r}"
    assert box["caption"] == caption, box
    button = box["buttons"][0] if button_id is None else find(box["buttons"], id=button_id)
    bench.press(button["hwnd"])
    time.sleep(0.5)
    return box


def open_quick_buy(bench):
    """The tool bar's "买入", until the dialog shows a price and the funds."""
    bench.press(find(bench.tree(MAIN_TITLE), id=IDC_TOOLBAR_BUY)["hwnd"])
    assert wait_until(lambda: quick_dialog(bench) is not None, 20), "no quick buy dialog"

    def filled():
        tree, _ = quick_dialog(bench)
        return text_of(tree, IDC_QUICK_PRICE) != "0.00" and text_of(tree, IDC_QUICK_BUY_FUNDS) not in ("", "--.--")
    assert wait_until(filled, 20), quick_dialog(bench)[0]
    return quick_dialog(bench)


def quick_buy_of_five(bench, run):
    tree, dialog = open_quick_buy(bench)
    assert text_of(tree, IDC_QUICK_CODE) == CODE, tree
    assert int(text_of(tree, IDC_QUICK_BUY_LIMIT)) >= 5, tree

    quantity = find(tree, id=IDC_QUICK_QUANTITY)
    replace_text(bench, quantity, "5")
    time.sleep(0.5)
    bench.mouse_move(dialog["rect"][0] + 5, dialog["rect"][3] - 5)
    time.sleep(0.5)
    bench.screenshot(dialog["rect"], "quick-buy.png")

    bench.mouse_click(*Bench.centre(find(tree, id=1)))
    box = bench.message_box(timeout_ms=20000)
    assert box is not None, "no order result"
    assert box["caption"] == "下单成功", box
    bench.press(box["buttons"][0]["hwnd"])
    assert wait_until(lambda: quick_dialog(bench) is None, 10), "the dialog stayed"

    orders = requests_to(run, ENTRUST)
    assert len(orders) == 1, orders
    form = orders[0]["form"]
    assert (form["collectionCode"], form["num"], form["orderType"]) == (CODE, "5", "1"), form


def cancel_the_newest_order(bench, run):
    focus_tree(bench)
    key("Home", "Down", "Down", "Down")  # "普通交易", "买入", "卖出", "撤单"
    wait_panel(bench, IDC_CANCEL_CHECKED)
    assert wait_until(lambda: len(requests_to(run, CANCELLABLE)) >= 1, 20), "the list was not asked for"
    time.sleep(2.0)  # the list and its paint
    panel, tree = shown_panel(bench, IDC_CANCEL_CHECKED)
    grids = [w["hwnd"] for w in children(tree, panel)]
    rows = next(w for w in tree if w["class"] == "ZVKWTLGRIDROWS" and w["parent"] in grids)
    # The newest order is the first row: tick it.
    bench.mouse_click(rows["rect"][0] + ROW_NUMBERS_WIDTH + CHECK_COLUMN_WIDTH // 2, rows["rect"][1] + 8)
    time.sleep(1.0)
    bench.mouse_move(panel["rect"][0] + 5, panel["rect"][3] - 5)
    bench.screenshot(panel["rect"], "quick-cancel-ticked.png")

    lists_before = len(requests_to(run, CANCELLABLE))
    bench.press(find(children(tree, panel), id=IDC_CANCEL_CHECKED)["hwnd"])
    question = answer_box(bench, "确认撤销", IDYES)
    assert question["text"] == "将要撤销1个订单，是否确定？", question
    assert answer_box(bench, "消息")["text"] == "操作完成"
    cancels = requests_to(run, CANCEL)
    assert len(cancels) == 1, cancels
    number = cancels[0]["form"]["cancelOrderNo"]
    assert number.startswith("WT") and cancels[0]["form"]["collectionCode"] == CODE, cancels[0]
    assert wait_until(lambda: len(requests_to(run, CANCELLABLE)) > lists_before, 20), "no reload"
    # The order is no longer open: the stand-in refuses to deal it.
    try:
        run.exchange.control("fill", {"orderNo": number}, server="webservice")
        raise AssertionError(f"{number} is still open")
    except Exception as error:  # urllib raises on the 404
        assert "404" in str(error), error
    time.sleep(2.0)
    panel, tree = shown_panel(bench, IDC_CANCEL_CHECKED)
    bench.screenshot(panel["rect"], "quick-cancel-after.png")


def scenario_quick_buy_then_cancel(bench, app):
    run = Run(bench, app)
    try:
        log_in(bench, wait_login(bench))
        set_clock(run)
        open_first_row(bench, run, count=1)
        quick_buy_of_five(bench, run)
        cancel_the_newest_order(bench, run)
    finally:
        run.close()


def shown_lock(bench):
    """The tree, the trade window and its lock panel, found by the password
    box (the chart page stands where the quotes board stood), while shown."""
    tree = bench.tree(MAIN_TITLE)
    by_handle = {w["hwnd"]: w for w in tree}
    for box in (w for w in tree if w["id"] == IDC_LOCK_PASSWORD and w["visible"]):
        panel = by_handle.get(box["parent"])
        trade = by_handle.get(panel["parent"]) if panel else None
        if trade and panel["class"] == "#32770" and panel["visible"] and trade["visible"]:
            return tree, trade, panel
    return None


def scenario_quick_buy_after_the_session_went(bench, app):
    run = Run(bench, app)
    try:
        log_in(bench, wait_login(bench))
        assert wait_until(lambda: trade_shown(bench), 20), "no trade window"
        tree, main, title, tool, trade, status = main_window_parts(bench)
        bench.mouse_click(*Bench.centre(find(children(tree, title), id=IDC_TITLEBAR_TRADE)))
        assert wait_until(lambda: not trade_shown(bench), 10), "交易 leaves the trade window shown"
        set_clock(run)
        open_first_row(bench, run, count=1)
        tree, dialog = open_quick_buy(bench)
        run.exchange.control("rule", {"path": CASH, "action": "session_lost", "times": 1}, server="webservice")
        bench.press(find(tree, id=IDC_QUICK_BUY_REFRESH)["hwnd"])
        answer_box(bench, "注意")

        tree, dialog = quick_dialog(bench)
        replace_text(bench, find(tree, id=IDC_QUICK_QUANTITY), "5")
        time.sleep(0.5)
        bench.mouse_click(*Bench.centre(find(tree, id=1)))
        assert wait_until(lambda: quick_dialog(bench) is None, 10), "the dialog stayed"
        assert not requests_to(run, ENTRUST), "an order went out"

        assert wait_until(lambda: shown_lock(bench) is not None, 10), "no lock panel"
        tree, trade, panel = shown_lock(bench)
        beside = [w for w in children(tree, trade) if w["visible"] and w["hwnd"] != panel["hwnd"]]
        assert not beside, beside
        bench.mouse_move(trade["rect"][0] + 5, trade["rect"][3] - 5)
        time.sleep(0.5)
        bench.screenshot(trade["rect"], "quick-buy-locked.png")
    finally:
        run.close()


def main():
    return run_main("app", [scenario_quick_buy_then_cancel, scenario_quick_buy_after_the_session_went])


if __name__ == "__main__":
    sys.exit(main())
