#!/usr/bin/env python3
"""GUI test of the quick buy dialog in the program itself (the client built
with the test captcha seed) under Wine beside the stand-in exchange, driven
from outside with real input:

- after the login, at 14:00 of a trading day, the board's first row opens
  the chart window; the tool bar's "买入" runs "闪电买入" for its code: the
  price list and a price come with the data, the funds with their reply
  (screenshot);
- a quantity of 5 and "下单": "下单成功", the dialog ends, and the web
  service received exactly one order, for 5 of the chart's code.

Exit 77 (skipped) without a display."""

import os
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "gui"))
sys.path.insert(0, os.path.join(ROOT, "tests", "shell"))
sys.path.insert(0, os.path.join(ROOT, "tests", "views"))
from bench import SKIPPED, Bench, find, run_scenarios, start_bench, wait_until  # noqa: E402
from ChartWindowGui import CODE, open_first_row, set_clock  # noqa: E402
from MainWindowGui import MAIN_TITLE, Run, log_in, replace_text, wait_login  # noqa: E402

ENTRUST = "/api/common/v1/trade/entrust.html"
QUICK_BUY_TITLE = "闪电买入"
IDC_TOOLBAR_BUY = 1016
IDC_QUICK_PRICE, IDC_QUICK_CODE, IDC_QUICK_QUANTITY = 1125, 1126, 1127
IDC_QUICK_BUY_FUNDS, IDC_QUICK_BUY_LIMIT = 1171, 1172


def entrusts(run):
    return [r for r in run.exchange.control("requests", {}, server="webservice") if r["path"] == ENTRUST]


def quick_dialog(bench):
    """The quick buy dialog's windows, or None while it is not shown."""
    tree = bench.tree(QUICK_BUY_TITLE)
    dialogs = [w for w in tree if w["text"] == QUICK_BUY_TITLE and w["visible"]]
    return (tree, dialogs[0]) if dialogs else None


def text_of(tree, control_id):
    return find(tree, id=control_id)["text"]


def scenario_quick_buy(bench, app):
    run = Run(bench, app)
    try:
        log_in(bench, wait_login(bench))
        set_clock(run)
        open_first_row(bench, run, count=1)

        bench.press(find(bench.tree(MAIN_TITLE), id=IDC_TOOLBAR_BUY)["hwnd"])
        assert wait_until(lambda: quick_dialog(bench) is not None, 20), "no quick buy dialog"

        def filled():
            tree, _ = quick_dialog(bench)
            return text_of(tree, IDC_QUICK_PRICE) != "0.00" and text_of(tree, IDC_QUICK_BUY_FUNDS) not in ("", "--.--")
        assert wait_until(filled, 20), quick_dialog(bench)[0]
        tree, dialog = quick_dialog(bench)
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

        orders = entrusts(run)
        assert len(orders) == 1, orders
        form = orders[0]["form"]
        assert (form["collectionCode"], form["num"], form["orderType"]) == (CODE, "5", "1"), form
    finally:
        run.close()


def main():
    started = start_bench("app")
    if started is None:
        return SKIPPED
    bench, app = started
    return run_scenarios(bench, app, [scenario_quick_buy])


if __name__ == "__main__":
    sys.exit(main())
