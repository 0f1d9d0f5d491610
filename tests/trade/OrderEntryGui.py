#!/usr/bin/env python3
"""GUI test of order entry in the program itself (the client built with the
test captcha seed) under Wine beside the stand-in exchange, driven from
outside with real input through the trade window's tree:

- "买入": a code typed into the empty code box opens the commodity picker at
  the box; the code typed there and Enter take it, the panel shows its name
  and fills its price from the order book; 10 typed into the quantity box
  and Enter in that box place the order: "下单成功" (screenshot of the buy
  panel);
- "卖出": the panel takes the chart's code without the picker; 10 and "下单"
  sell: "下单成功";
- the stand-in received exactly two entrusts: orderType 1 then 2, num 10,
  the price with two decimals;
- "买入" again, the code typed in one go (the picker keeps the first key),
  a price typed key by key while the stand-in pushes the code's detail block
  and order book every 200 ms: the box keeps the typed price, and the
  entrust carries exactly that price.

The module's helpers walk the trade window's tree with the keyboard; the
bank transfer scenarios use them too.

Exit 77 (skipped) without a display."""

import os
import re
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "gui"))
sys.path.insert(0, os.path.join(ROOT, "tests", "shell"))
from bench import Bench, find, run_main, wait_until  # noqa: E402
from MainWindowGui import Run, log_in, main_window_parts, replace_text, wait_login  # noqa: E402

ENTRUST = "/api/common/v1/trade/entrust.html"
IDC_TREE = 1151
IDC_ORDER_CODE, IDC_ORDER_PRICE, IDC_ORDER_QUANTITY = 1126, 1125, 1127
IDC_BUY_SUBMIT, IDC_BUY_NAME = 1163, 1170
IDC_SELL_SUBMIT, IDC_SELL_NAME = 1210, 1203
IDC_PICKER_LIST, IDC_PICKER_CODE = 1275, 1126
CODE, NAME = "100001", "齐白石虾图"


def key(*names):
    subprocess.run(["xdotool", "key", "--delay", "150", *names], check=True, timeout=30)


def requests_to(run, path):
    return [r for r in run.exchange.control("requests", {}, server="webservice") if r["path"] == path]


def trade_window(bench):
    """The window tree and the trade window: the main window's child that
    holds the tree (the chart window adds dialogs of its own). A listing
    taken while a window changes may miss them: then the trade window is
    None, and the waits below ask again."""
    try:
        tree = main_window_parts(bench)[0]
    except AssertionError:
        return [], None
    trade = next((w for w in tree if w["depth"] == 1 and w["class"] == "#32770" and any(
        c["id"] == IDC_TREE and c["parent"] == w["hwnd"] for c in tree)), None)
    return tree, trade


def children(tree, parent):
    return [w for w in tree if w["parent"] == parent["hwnd"]]


def focus_tree(bench):
    """Gives the trade window's tree the keyboard without choosing an item:
    a click below its items."""
    def listed():
        tree, trade = trade_window(bench)
        return (tree, trade) if trade else None
    found = wait_until(listed, 20)
    assert found, "no trade window"
    tree, trade = found
    control = find(children(tree, trade), id=IDC_TREE)
    left, top, right, bottom = control["rect"]
    bench.mouse_click((left + right) // 2, bottom - 4)
    time.sleep(0.5)


def shown_panel(bench, control_id):
    """The trade window's shown panel holding a control of the id, with the
    window tree: (panel, tree) or (None, tree)."""
    tree, trade = trade_window(bench)
    if trade is None:
        return None, tree
    for panel in children(tree, trade):
        if panel["class"] == "#32770" and panel["visible"] and any(
                w["id"] == control_id for w in children(tree, panel)):
            return panel, tree
    return None, tree


def wait_panel(bench, control_id, timeout_s=20):
    assert wait_until(lambda: shown_panel(bench, control_id)[0] is not None, timeout_s), \
        f"no panel with control {control_id}"
    return shown_panel(bench, control_id)


def panel_control(bench, panel_control_id, control_id):
    """A control of the shown panel that holds panel_control_id, or None."""
    panel, tree = shown_panel(bench, panel_control_id)
    return None if panel is None else find(children(tree, panel), id=control_id)


def control_text(bench, panel_control_id, control_id):
    control = panel_control(bench, panel_control_id, control_id)
    return None if control is None else control["text"]


def picker(bench, pid):
    """The shown commodity picker of the program, or None."""
    for window in bench.probe("list", "--pid", str(pid))[1]:
        if window["depth"] == 1 and window["id"] == IDC_PICKER_LIST and window["visible"]:
            return window
    return None


def picker_text(bench, pid):
    """The text of the shown picker's edit, or None."""
    shown = picker(bench, pid)
    if shown is None:
        return None
    windows = bench.probe("list", "--pid", str(pid))[1]
    edit = next((w for w in windows if w["parent"] == shown["parent"] and w["id"] == IDC_PICKER_CODE), None)
    return None if edit is None else edit["text"]


class QuotePusher(threading.Thread):
    """Pushes the detail block and the order book of a code to the client
    every 200 ms, as a lively market would, until stopped."""

    def __init__(self, run, code):
        super().__init__(daemon=True)
        self.run_ = run
        self.code = code
        self.stopping = threading.Event()
        self.pushes = 0

    def run(self):
        while not self.stopping.wait(0.2):
            for kind in (4, 5):  # the detail block, the order book
                self.run_.exchange.control("push", {"line": f"commodity {self.code} {kind} 0 -1"})
            self.pushes += 1

    def stop(self):
        self.stopping.set()
        self.join(timeout=30)


def start_trading(run, bench):
    """The market-data stand-in's clock inside a session, then the login."""
    run.exchange.control("time", {"text": "trading"})
    log_in(bench, wait_login(bench))
    time.sleep(2.0)  # the trade window's first panel and the first quotes


def price_filled(bench, submit_id):
    text = control_text(bench, submit_id, IDC_ORDER_PRICE)
    return text is not None and re.fullmatch(r"\d+\.\d\d", text) is not None and float(text) > 0


def answer_order_box(bench):
    box = bench.message_box(timeout_ms=30000)
    assert box is not None, "no order result"
    assert box["caption"] == "下单成功", box
    bench.press(box["buttons"][0]["hwnd"])
    return box


def scenario_buy_and_sell(bench, app):
    run = Run(bench, app)
    try:
        start_trading(run, bench)
        main = main_window_parts(bench)[1]
        focus_tree(bench)
        key("Home", "Down")  # "普通交易", then "买入"
        panel, tree = wait_panel(bench, IDC_BUY_SUBMIT)
        assert find(children(tree, panel), id=IDC_ORDER_CODE)["text"] == "", "the chart holds no code yet"

        # The first character opens the picker at the box with what was typed;
        # the picker keeps it and the next characters follow it.
        bench.mouse_click(*Bench.centre(find(children(tree, panel), id=IDC_ORDER_CODE)))
        key(CODE[0])
        assert wait_until(lambda: picker(bench, main["pid"]) is not None, 20), "no picker"
        subprocess.run(["xdotool", "type", "--delay", "80", CODE[1:]], check=True, timeout=30)
        assert wait_until(lambda: picker_text(bench, main["pid"]) == CODE, 10), picker_text(bench, main["pid"])
        time.sleep(0.5)
        shown = picker(bench, main["pid"])
        bench.screenshot([shown["rect"][0] - 120, shown["rect"][1] - 40, shown["rect"][2] + 10,
                          shown["rect"][3] + 10], "order-picker.png")
        key("Return")
        assert wait_until(lambda: control_text(bench, IDC_BUY_SUBMIT, IDC_BUY_NAME) == NAME, 20), \
            control_text(bench, IDC_BUY_SUBMIT, IDC_BUY_NAME)
        assert picker(bench, main["pid"]) is None
        assert control_text(bench, IDC_BUY_SUBMIT, IDC_ORDER_CODE) == CODE
        assert wait_until(lambda: price_filled(bench, IDC_BUY_SUBMIT), 30), \
            control_text(bench, IDC_BUY_SUBMIT, IDC_ORDER_PRICE)

        # Enter in the quantity box places the order.
        panel, tree = shown_panel(bench, IDC_BUY_SUBMIT)
        replace_text(bench, find(children(tree, panel), id=IDC_ORDER_QUANTITY), "10")
        time.sleep(1.0)
        bench.screenshot(panel["rect"], "order-buy.png")
        key("Return")
        answer_order_box(bench)
        assert wait_until(lambda: panel_control(bench, IDC_BUY_SUBMIT, IDC_BUY_SUBMIT)["enabled"], 10), \
            "the form stays locked"

        focus_tree(bench)
        key("Down")  # "卖出"
        wait_panel(bench, IDC_SELL_SUBMIT)
        assert wait_until(lambda: control_text(bench, IDC_SELL_SUBMIT, IDC_SELL_NAME) == NAME, 20), \
            "the sell panel does not take the chart's code"
        assert wait_until(lambda: price_filled(bench, IDC_SELL_SUBMIT), 30), \
            control_text(bench, IDC_SELL_SUBMIT, IDC_ORDER_PRICE)
        panel, tree = shown_panel(bench, IDC_SELL_SUBMIT)
        replace_text(bench, find(children(tree, panel), id=IDC_ORDER_QUANTITY), "10")
        time.sleep(0.5)
        bench.screenshot(panel["rect"], "order-sell.png")
        bench.press(find(children(tree, panel), id=IDC_SELL_SUBMIT)["hwnd"])
        answer_order_box(bench)

        forms = [r["form"] for r in requests_to(run, ENTRUST)]
        assert [(f["collectionCode"], f["orderType"], f["num"]) for f in forms] == \
            [(CODE, "1", "10"), (CODE, "2", "10")], forms
        for form in forms:
            assert re.fullmatch(r"\d+\.\d\d", form["price"]), form
    finally:
        run.close()


def open_buy_panel_on(bench, main, code):
    """The buy panel with the code typed in one go: the first character opens
    the picker, which takes the rest; Enter takes the code."""
    focus_tree(bench)
    key("Home", "Down")  # "普通交易", then "买入"
    panel, tree = wait_panel(bench, IDC_BUY_SUBMIT)
    bench.mouse_click(*Bench.centre(find(children(tree, panel), id=IDC_ORDER_CODE)))
    subprocess.run(["xdotool", "type", "--delay", "120", code], check=True, timeout=30)
    assert wait_until(lambda: picker_text(bench, main["pid"]) == code, 20), picker_text(bench, main["pid"])
    key("Return")
    assert wait_until(lambda: control_text(bench, IDC_BUY_SUBMIT, IDC_BUY_NAME) == NAME, 20), \
        control_text(bench, IDC_BUY_SUBMIT, IDC_BUY_NAME)
    assert wait_until(lambda: price_filled(bench, IDC_BUY_SUBMIT), 30), \
        control_text(bench, IDC_BUY_SUBMIT, IDC_ORDER_PRICE)


def scenario_price_typed_while_quotes_arrive(bench, app):
    run = Run(bench, app)
    pusher = None
    try:
        start_trading(run, bench)
        main = main_window_parts(bench)[1]
        open_buy_panel_on(bench, main, CODE)
        good = next(g for g in run.exchange.control("state", {})["goods"] if g["code"] == CODE)
        # A price of its own, not one the panel proposes, inside the limits.
        typed = f"{max(good['limitDown'], good['last'] - 0.07):.2f}"

        pusher = QuotePusher(run, CODE)
        pusher.start()
        panel, tree = shown_panel(bench, IDC_BUY_SUBMIT)
        price_box = find(children(tree, panel), id=IDC_ORDER_PRICE)
        bench.mouse_click(*Bench.centre(price_box))
        key("End", "shift+Home", "BackSpace")
        for character in typed:  # a key about every quote
            subprocess.run(["xdotool", "type", character], check=True, timeout=30)
            time.sleep(0.25)
        time.sleep(1.5)
        assert pusher.pushes >= 10, pusher.pushes
        assert control_text(bench, IDC_BUY_SUBMIT, IDC_ORDER_PRICE) == typed, \
            (typed, control_text(bench, IDC_BUY_SUBMIT, IDC_ORDER_PRICE))
        replace_text(bench, find(children(tree, panel), id=IDC_ORDER_QUANTITY), "10")
        time.sleep(1.0)
        assert control_text(bench, IDC_BUY_SUBMIT, IDC_ORDER_PRICE) == typed, "the price changed"
        bench.screenshot(panel["rect"], "order-typed-price.png")
        bench.press(find(children(tree, panel), id=IDC_BUY_SUBMIT)["hwnd"])
        answer_order_box(bench)
        pusher.stop()

        forms = [r["form"] for r in requests_to(run, ENTRUST)]
        assert [(f["collectionCode"], f["orderType"], f["num"], f["price"]) for f in forms] == \
            [(CODE, "1", "10", typed)], (typed, forms)
    finally:
        if pusher is not None:
            pusher.stop()
        run.close()


def main():
    return run_main("app", [scenario_buy_and_sell, scenario_price_typed_while_quotes_arrive])


if __name__ == "__main__":
    sys.exit(main())
