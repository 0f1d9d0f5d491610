#!/usr/bin/env python3
"""GUI test of the bank transfers and a date-range query in the program
itself (the client built with the test captcha seed) under Wine beside the
stand-in exchange, driven from outside with real input through the trade
window's tree:

- "历史成交": the first showing asks for page 1 of the last seven days and
  the grid lists the older deals (screenshot of the query panel);
- "充值": 100.00 with the payment password opens the payment page with the
  signed amount in the browser (the address recorder's urls.log), shows no
  box and empties the password field at once (screenshots of the dropped
  card list and of the panel);
- "提现": 50.00 with the payment password is sent, its box says the
  server's message, and "可提现" is asked for again (screenshot).

Exit 77 (skipped) without a display."""

import os
import re
import sys
import time
from urllib.parse import parse_qs, urlsplit

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "gui"))
sys.path.insert(0, os.path.join(ROOT, "tests", "shell"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench import Bench, find, run_main, wait_until  # noqa: E402
from MainWindowGui import Run, replace_text  # noqa: E402
from OrderEntryGui import children, control_text, focus_tree, key, panel_control, requests_to, shown_panel, \
    start_trading, wait_panel  # noqa: E402

HISTORY_DEALS = "/api/common/v1/transcation/historyOrder.html"
DEPOSIT = "/api/common/v1/recharge/IPS/toRecharge.html"
WITHDRAW = "/api/member/v1/recharge/doCash.html"
FUNDS = "/api/common/v1/account/cash.html"
GATEWAY_PAGE = "/gateway/ips/pay.html"
PAY_PASSWORD = "112233"
IDC_QUERY_START_DATE, IDC_QUERY_RUN = 1222, 1217
IDC_RECHARGE_BANK, IDC_RECHARGE_PASSWORD, IDC_RECHARGE_AMOUNT, IDC_RECHARGE_SUBMIT = 1125, 1126, 1154, 1155
IDC_RECHARGE_CASHABLE = 1443


def transfer_panel(bench, button_text):
    """The shown transfer panel whose button says button_text: (panel, tree)."""
    def shown():
        panel, tree = shown_panel(bench, IDC_RECHARGE_SUBMIT)
        ok = panel is not None and find(children(tree, panel), id=IDC_RECHARGE_SUBMIT)["text"] == button_text
        return (panel, tree) if ok else None
    found = wait_until(shown, 20)
    assert found, f"no panel with {button_text!r}"
    return found


def submit_transfer(bench, button_text, amount):
    panel, tree = transfer_panel(bench, button_text)
    submit = find(children(tree, panel), id=IDC_RECHARGE_SUBMIT)
    assert wait_until(lambda: panel_control(bench, IDC_RECHARGE_SUBMIT, IDC_RECHARGE_SUBMIT)["enabled"], 20), \
        "the bank cards never came"
    replace_text(bench, find(children(tree, panel), id=IDC_RECHARGE_AMOUNT), amount)
    replace_text(bench, find(children(tree, panel), id=IDC_RECHARGE_PASSWORD), PAY_PASSWORD)
    bench.press(submit["hwnd"])
    return panel


def scenario_history_deposit_withdrawal(bench, app):
    run = Run(bench, app)
    try:
        start_trading(run, bench)
        # The trade window opens on "查询功能"; its fourth child is "历史成交".
        focus_tree(bench)
        key("Down", "Down", "Down", "Down")
        wait_panel(bench, IDC_QUERY_START_DATE)
        assert wait_until(lambda: requests_to(run, HISTORY_DEALS), 20), "no history request"
        forms = [r["form"] for r in requests_to(run, HISTORY_DEALS)]
        assert len(forms) == 1 and forms[0]["page"] == "1", forms
        assert all(re.fullmatch(r"\d{4}/\d\d/\d\d", forms[0][name]) for name in ("startTime", "endTime")), forms
        assert wait_until(lambda: panel_control(bench, IDC_QUERY_START_DATE, IDC_QUERY_RUN)["enabled"], 20), \
            "the query stays busy"
        time.sleep(1.0)
        panel, tree = shown_panel(bench, IDC_QUERY_START_DATE)
        history_shot = bench.screenshot(panel["rect"], "transfer-history-deals.png")

        # On to "充值": "历史订单", "银行转账", then its first child.
        focus_tree(bench)
        key("Down", "Down", "Down")
        panel, tree = transfer_panel(bench, "入金")
        assert wait_until(lambda: panel_control(bench, IDC_RECHARGE_SUBMIT, IDC_RECHARGE_SUBMIT)["enabled"], 20)
        # The card list drops wide enough to read the whole card.
        bench.mouse_click(*Bench.centre(find(children(tree, panel), id=IDC_RECHARGE_BANK)))
        time.sleep(1.0)
        left, top, right, bottom = panel["rect"]
        bench.screenshot([left, top, left + 500, bottom], "transfer-bank-cards.png")
        key("Escape")
        before = len(bench.opened_urls())
        panel = submit_transfer(bench, "入金", "100.00")
        assert wait_until(lambda: len(bench.opened_urls()) > before, 20), "no page opened"
        opened = bench.opened_urls()[before:]
        assert len(opened) == 1, opened
        address = urlsplit(opened[0])
        query = parse_qs(address.query)
        assert address.path == GATEWAY_PAGE and query["amount"] == ["100.00"], opened
        assert query["payPwd"] and PAY_PASSWORD not in opened[0], opened
        assert control_text(bench, IDC_RECHARGE_SUBMIT, IDC_RECHARGE_PASSWORD) == ""
        assert bench.message_box(timeout_ms=1000) is None
        forms = [r["form"] for r in requests_to(run, DEPOSIT)]
        assert len(forms) == 1 and forms[0]["amount"] == "100.00", forms
        time.sleep(0.5)
        bench.screenshot(panel["rect"], "transfer-deposit.png")

        focus_tree(bench)
        key("Down")  # "提现"
        transfer_panel(bench, "出金")
        assert wait_until(lambda: (control_text(bench, IDC_RECHARGE_SUBMIT, IDC_RECHARGE_CASHABLE) or "")
                          .startswith("  可提现："), 20)
        funds_before = len(requests_to(run, FUNDS))
        panel = submit_transfer(bench, "出金", "50.00")
        box = bench.message_box(timeout_ms=30000)
        assert box is not None and box["text"] == "提现申请已提交", box
        bench.press(box["buttons"][0]["hwnd"])
        forms = [r["form"] for r in requests_to(run, WITHDRAW)]
        assert len(forms) == 1 and forms[0]["amount"] == "50.00" and PAY_PASSWORD not in forms[0]["payPwd"], forms
        assert wait_until(lambda: len(requests_to(run, FUNDS)) > funds_before, 20), "the funds are not asked again"
        assert control_text(bench, IDC_RECHARGE_SUBMIT, IDC_RECHARGE_PASSWORD) == ""
        time.sleep(1.0)
        bench.screenshot(panel["rect"], "transfer-withdrawal.png")
        assert os.path.exists(history_shot)
    finally:
        run.close()


def main():
    return run_main("app", [scenario_history_deposit_withdrawal])


if __name__ == "__main__":
    sys.exit(main())
