#!/usr/bin/env python3
"""GUI test of the listing panels, the take-order list and the delivery
reminder: drives listing_harness under Wine beside both stand-ins (run it
through tests/standin/run_with.py --webservice --marketdata) with real
input, reads what the stand-ins recorded and takes screenshots into the
artifacts folder.

- the listing buy panel of the trade window's registry keeps a price typed
  once while quotes arrive, and sends a listing order at that price with
  realNameType "2" while "匿名显示" is ticked and "1" when not;
- the take-order list shows a page from the market-data stand-in; after
  "下一页", with the next page late, "摘牌" takes the order the grid still
  shows;
- the confirmation closed by its close box while its request is held: once
  released, no message and nothing more sent, the list still open;
- the reminder lists the deals; an application succeeds and a second click
  on its row sends nothing; Esc while an application is held, then the
  release: no message, nothing more sent, the program still runs.

Exit 77 (skipped) without a display."""

import contextlib
import json
import os
import subprocess
import sys
import threading
import time
import urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "gui"))
from bench import SKIPPED, Bench, find, run_scenarios, start_bench, wait_until  # noqa: E402

TITLE = "Ostrane 挂牌摘牌演示"
LIST_ENTRUST = "/api/common/v1/trade/listEntrust.html"
DELIST_ENTRUST = "/api/common/v1/trade/delistEntrust.html"
EXTRACT = "/api/common/v1/extract/apply.html"
CODE = "100001"
IDC_STATUS = 100
IDC_ORDER_PRICE, IDC_ORDER_QUANTITY, IDC_BUY_SUBMIT, IDC_BUY_FUNDS = 1125, 1127, 1163, 1171
IDC_LISTING_BUY_ANONYMOUS = 1389
IDC_TAKE_LIST_NEXT, IDC_TAKE_QUANTITY = 1397, 1126
IDC_TIPS_RECEIVER, IDC_TIPS_CLOSE, IDC_TIPS_ADDRESS, IDC_TIPS_PHONE = 1126, 1134, 1260, 1451
IDOK, IDYES = 1, 6
GRID_CLASS = "ZVKWTLGRID"


# -- The stand-ins' control paths ---------------------------------------------
def control(variable, command, body=None):
    port = os.environ[variable]
    request = urllib.request.Request(f"http://127.0.0.1:{port}/__standin/{command}",
                                     data=json.dumps(body or {}).encode(), method="POST",
                                     headers={"Content-Type": "application/json"})
    with urllib.request.urlopen(request, timeout=30) as reply:
        return json.loads(reply.read().decode("utf-8") or "null")


def web(command, body=None):
    return control("OSTRANE_STANDIN_WEBSERVICE_PORT", command, body)


def market(command, body=None):
    return control("OSTRANE_STANDIN_MARKETDATA_CONTROL_PORT", command, body)


def forms_to(path):
    return [request["form"] for request in web("requests") if request["path"] == path]


@contextlib.contextmanager
def quotes_pushed(code):
    """The code's detail block and order book pushed every 200 ms meanwhile."""
    stopping = threading.Event()

    def push():
        while not stopping.wait(0.2):
            for kind in (4, 5):
                market("push", {"line": f"commodity {code} {kind} 0 -1"})

    pusher = threading.Thread(target=push, daemon=True)
    pusher.start()
    try:
        yield
    finally:
        stopping.set()
        pusher.join(timeout=30)


def fresh_standins():
    web("reset")
    market("reset")
    market("time", {"text": "trading"})


# -- Windows ------------------------------------------------------------------
def children(tree, parent):
    return [w for w in tree if w["parent"] == parent["hwnd"]]


def dialog_holding(tree, control_id, caption=None):
    """The visible dialog that has a direct child of the id (and the caption)."""
    for window in tree:
        if window["class"] != "#32770" or not window["visible"]:
            continue
        if caption is not None and window["text"] != caption:
            continue
        if any(child["id"] == control_id for child in children(tree, window)):
            return window
    return None


def status(bench):
    tree = bench.tree(TITLE)
    frame = next(w for w in tree if w["depth"] == 0)
    return find(children(tree, frame), id=IDC_STATUS)["text"]


def take_list_state(bench):
    """rows, selected row and offset of the take-order list, from the
    harness's status line; None while the list shows no rows."""
    text = status(bench)
    if not text.startswith("rows="):
        return None
    fields = dict(part.split("=", 1) for part in text.split(";") if "=" in part)
    if not {"rows", "selected", "offset"} <= fields.keys():
        return None  # read while it changed
    rows = [row for row in fields["rows"].split("|") if row]
    return {"rows": rows, "selected": int(fields["selected"]), "offset": int(fields["offset"])}


def replace_text(bench, control_window, text):
    bench.mouse_click(*Bench.centre(control_window))
    subprocess.run(["xdotool", "key", "End", "shift+Home", "BackSpace"], check=True, timeout=30)
    subprocess.run(["xdotool", "type", "--delay", "60", text], check=True, timeout=30)


def answer_box(bench, expected_text=None, button_id=None, timeout_ms=20000):
    box = bench.message_box(timeout_ms=timeout_ms)
    assert box is not None, f"no message box (expected {expected_text!r})"
    if expected_text is not None:
        assert box["text"] == expected_text, box
    button = box["buttons"][0] if button_id is None else next(b for b in box["buttons"] if b["id"] == button_id)
    bench.press(button["hwnd"])
    assert wait_until(lambda: bench.message_box(timeout_ms=0) is None, 10), "the message box stays"
    return box


def no_box_for(bench, seconds):
    return bench.message_box(timeout_ms=int(seconds * 1000)) is None


def still_running(bench, status_start):
    """The harness answers with its status and Wine shows no crash of it
    (a crashed program's process stays while Wine's crash dialog is up)."""
    crashed = [w for w in bench.probe("list")[1] if w["class"] == "#32770" and w["text"] == "程序错误"]
    return not crashed and status(bench).startswith(status_start)


def close(process):
    if process.poll() is None:
        process.kill()
        process.wait(timeout=30)


# -- Scenarios ----------------------------------------------------------------
def scenario_listing_buy_anonymity(bench, harness):
    fresh_standins()
    last = next(good["last"] for good in market("state")["goods"] if good["code"] == CODE)
    process = bench.start(harness, "buy")
    try:
        frame = bench.wait_window(TITLE)

        def panel():
            tree = bench.tree(TITLE)
            found = dialog_holding(tree, IDC_LISTING_BUY_ANONYMOUS)
            if found is None:
                return None
            funds = find(children(tree, found), id=IDC_BUY_FUNDS)["text"]
            return (tree, found) if funds not in ("", "--", "0.00") else None

        shown = wait_until(panel, 30)
        assert shown, "the listing buy panel shows no funds"
        tree, listing = shown
        controls = children(tree, listing)
        assert find(controls, id=IDC_ORDER_PRICE)["text"] == "--", "a new code clears the price box"
        # Typed once, key by key while the code's quotes arrive every 200 ms,
        # the price stays.
        price = f"{last:.2f}"
        with quotes_pushed(CODE):
            bench.mouse_click(*Bench.centre(find(controls, id=IDC_ORDER_PRICE)))
            subprocess.run(["xdotool", "key", "End", "shift+Home", "BackSpace"], check=True, timeout=30)
            for character in price:
                subprocess.run(["xdotool", "type", character], check=True, timeout=30)
                time.sleep(0.25)
            time.sleep(1.5)
        tree = bench.tree(TITLE)
        shown_price = find(children(tree, dialog_holding(tree, IDC_LISTING_BUY_ANONYMOUS)), id=IDC_ORDER_PRICE)["text"]
        assert shown_price == price, f"the typed price {price!r} became {shown_price!r}"
        replace_text(bench, find(controls, id=IDC_ORDER_QUANTITY), "10")
        anonymous = find(controls, id=IDC_LISTING_BUY_ANONYMOUS)
        assert anonymous["text"] == "匿名显示", anonymous
        for expected in ("2", "1"):  # the click ticks it, the next one unticks it
            bench.mouse_click(anonymous["rect"][0] + 6, (anonymous["rect"][1] + anonymous["rect"][3]) // 2)
            time.sleep(0.3)
            if expected == "2":
                bench.screenshot(frame["rect"], "listing-buy-panel.png")
            bench.mouse_click(*Bench.centre(find(controls, id=IDC_BUY_SUBMIT)))
            box = answer_box(bench)
            assert box["caption"] == "下单成功", box
            forms = forms_to(LIST_ENTRUST)
            assert forms, "no listing order recorded"
            form = forms[-1]
            assert (form["collectionCode"], form["num"], form["price"], form["listOrderType"],
                    form["realNameType"]) == (CODE, "10", price, "1", expected), form
        assert len(forms_to(LIST_ENTRUST)) == 2
        assert not forms_to("/api/common/v1/trade/entrust.html"), "an ordinary order was sent"
    finally:
        close(process)


def open_take_list(bench, harness, kind, caption):
    process = bench.start(harness, "take", CODE, str(kind))
    bench.wait_window(caption)
    state = wait_until(lambda: (lambda s: s if s and len(s["rows"]) == 20 else None)(take_list_state(bench)), 30)
    assert state, f"no page shown: {status(bench)!r}"
    tree = bench.probe("list")[1]
    listing = dialog_holding(tree, IDC_TAKE_LIST_NEXT, caption)
    assert listing is not None, "no take-order list"
    return process, listing, state


def select_row(bench, tree, listing, row):
    grid = next(w for w in children(tree, listing) if w["class"] == GRID_CLASS)
    left, top, right, bottom = grid["rect"]
    # Header and rows: about 24 and 25 pixels; the harness tells which row
    # the click chose.
    bench.mouse_click(left + 150, top + 24 + 25 * row + 12)
    state = wait_until(lambda: (lambda s: s if s and s["selected"] >= 0 else None)(take_list_state(bench)), 10)
    assert state, "no row selected"
    return state


def scenario_take_the_order_shown(bench, harness):
    fresh_standins()
    process, listing, first_page = open_take_list(bench, harness, 1, "卖出摘牌")
    try:
        assert market("wait", {"prefix": f"commodity_available_sell_orders {CODE} 0 0 0 20"})["found"]
        time.sleep(0.5)
        bench.screenshot(listing["rect"], "take-order-list.png")
        market("config", {"answer": False})
        tree = bench.probe("list")[1]
        bench.press(find(children(tree, listing), id=IDC_TAKE_LIST_NEXT)["hwnd"])
        assert market("wait", {"prefix": f"commodity_available_sell_orders {CODE} 0 0 20 20"})["found"]
        assert wait_until(lambda: (take_list_state(bench) or {}).get("offset") == 20, 10)
        state = select_row(bench, tree, listing, 3)
        assert state["rows"] == first_page["rows"], "the grid still shows the first page"
        chosen = state["rows"][state["selected"]]
        bench.press(find(children(bench.probe("list")[1], listing), id=IDOK)["hwnd"])
        bench.wait_window("摘牌")
        confirm = wait_until(lambda: dialog_holding(bench.probe("list")[1], IDC_TAKE_QUANTITY, "摘牌"), 10)
        assert confirm, "no confirmation"
        bench.screenshot(confirm["rect"], "take-order-confirm.png")
        bench.press(find(children(bench.probe("list")[1], confirm), id=IDOK)["hwnd"])
        answer_box(bench)
        assert wait_until(lambda: status(bench) == "ended=1", 10), status(bench)
        forms = forms_to(DELIST_ENTRUST)
        assert len(forms) == 1, forms
        assert forms[0]["listOrderNo"] == chosen and forms[0]["listOrderType"] == "3", (chosen, forms[0])
    finally:
        close(process)


def scenario_closing_the_held_confirmation(bench, harness):
    fresh_standins()
    web("rule", {"path": DELIST_ENTRUST, "action": "hold", "gate": "take"})
    process, listing, _ = open_take_list(bench, harness, 2, "买入摘牌")
    try:
        select_row(bench, bench.probe("list")[1], listing, 0)
        bench.press(find(children(bench.probe("list")[1], listing), id=IDOK)["hwnd"])
        confirm = wait_until(lambda: dialog_holding(bench.probe("list")[1], IDC_TAKE_QUANTITY, "摘牌"), 20)
        assert confirm, "no confirmation"
        bench.press(find(children(bench.probe("list")[1], confirm), id=IDOK)["hwnd"])
        assert wait_until(lambda: len(forms_to(DELIST_ENTRUST)) == 1, 10), "no take request"
        assert forms_to(DELIST_ENTRUST)[0]["listOrderType"] == "4", "a listed buy order"
        # Every control is disabled, the focus with them: the close box.
        bench.probe("close", "--title", "摘牌")
        assert wait_until(lambda: dialog_holding(bench.probe("list")[1], IDC_TAKE_QUANTITY, "摘牌") is None, 10), \
            "the close box left the confirmation open"
        web("release", {"gate": "take"})
        assert no_box_for(bench, 2.5), "a message after the confirmation was closed"
        assert process.poll() is None and still_running(bench, "rows="), "the program ended"
        assert len(forms_to(DELIST_ENTRUST)) == 1
        assert dialog_holding(bench.probe("list")[1], IDC_TAKE_LIST_NEXT, "买入摘牌"), "the list stays open"
    finally:
        close(process)


def reminder(bench):
    return dialog_holding(bench.probe("list")[1], IDC_TIPS_CLOSE)


def deliver_cell(tree, dialog, row):
    """The centre of the row's "提货" cell (the grid's last column)."""
    grid = next(w for w in children(tree, dialog) if w["class"] == GRID_CLASS)
    left, top, right, bottom = grid["rect"]
    return left + 32 + 5 * 90 + 41, top + 25 + 25 * row + 12


def open_reminder(bench, harness):
    process = bench.start(harness, "tips")
    dialog = wait_until(lambda: reminder(bench), 30)
    assert dialog, "no reminder"
    tree = bench.probe("list")[1]
    controls = children(tree, dialog)
    replace_text(bench, find(controls, id=IDC_TIPS_ADDRESS), "No. 1 Dongcheng, Beijing")
    replace_text(bench, find(controls, id=IDC_TIPS_RECEIVER), "Zhang San")
    return process, tree, dialog


def scenario_reminder_application(bench, harness):
    fresh_standins()
    process, tree, dialog = open_reminder(bench, harness)
    try:
        time.sleep(0.5)
        bench.screenshot(dialog["rect"], "delivery-reminder.png")
        bench.mouse_click(*deliver_cell(tree, dialog, 0))
        answer_box(bench, "请填写联系电话")
        replace_text(bench, find(children(tree, dialog), id=IDC_TIPS_PHONE), "13800138000")
        bench.mouse_click(*deliver_cell(tree, dialog, 0))
        question = answer_box(bench, "是否确定交割选中仓单？", IDYES)
        assert question["caption"] == "确认", question
        answer_box(bench, "交割申请提交成功")
        assert len(forms_to(EXTRACT)) == 1
        time.sleep(0.5)
        bench.screenshot(dialog["rect"], "delivery-reminder-applied.png")
        bench.mouse_click(*deliver_cell(tree, dialog, 0))
        assert no_box_for(bench, 1.5), "a spent row asked again"
        assert len(forms_to(EXTRACT)) == 1, "a spent row sent again"
    finally:
        close(process)


def scenario_held_application_leaves_its_row_dead(bench, harness):
    """No product path opens the reminder: the harness does. While a row's
    application is on its way its "提货" asks nothing and sends nothing."""
    fresh_standins()
    web("rule", {"path": EXTRACT, "action": "hold", "gate": "extract"})
    process, tree, dialog = open_reminder(bench, harness)
    try:
        replace_text(bench, find(children(tree, dialog), id=IDC_TIPS_PHONE), "13800138000")
        bench.mouse_click(*deliver_cell(tree, dialog, 0))
        answer_box(bench, "是否确定交割选中仓单？", IDYES)
        assert wait_until(lambda: len(forms_to(EXTRACT)) == 1, 10), "no application"
        bench.mouse_click(*deliver_cell(tree, dialog, 0))
        assert no_box_for(bench, 1.5), "the row asked again while its application runs"
        bench.mouse_move(dialog["rect"][0] + 5, dialog["rect"][3] - 5)
        time.sleep(0.5)
        bench.screenshot(dialog["rect"], "delivery-reminder-applying.png")  # its 提货 greyed
        web("release", {"gate": "extract"})
        answer_box(bench, "交割申请提交成功")
        assert len(forms_to(EXTRACT)) == 1, "a second application for the deal"
    finally:
        close(process)


def scenario_esc_on_the_held_reminder(bench, harness):
    fresh_standins()
    web("rule", {"path": EXTRACT, "action": "hold", "gate": "extract"})
    process, tree, dialog = open_reminder(bench, harness)
    try:
        replace_text(bench, find(children(tree, dialog), id=IDC_TIPS_PHONE), "13800138000")
        bench.mouse_click(*deliver_cell(tree, dialog, 0))
        answer_box(bench, "是否确定交割选中仓单？", IDYES)
        assert wait_until(lambda: len(forms_to(EXTRACT)) == 1, 10), "no application"
        assert not find(children(bench.probe("list")[1], dialog), id=IDC_TIPS_CLOSE)["enabled"], "X while it runs"
        subprocess.run(["xdotool", "key", "Escape"], check=True, timeout=30)
        assert wait_until(lambda: reminder(bench) is None, 10), "Esc left the reminder open"
        assert status(bench) == "ended=2", status(bench)
        web("release", {"gate": "extract"})
        assert no_box_for(bench, 2.5), "a message after the reminder was closed"
        assert process.poll() is None and still_running(bench, "ended=2"), "the program ended"
        assert len(forms_to(EXTRACT)) == 1
    finally:
        close(process)


def main():
    started = start_bench("harness")
    if started is None:
        return SKIPPED
    bench, harness = started
    try:
        return run_scenarios(bench, harness, [scenario_listing_buy_anonymity, scenario_take_the_order_shown,
                                              scenario_closing_the_held_confirmation, scenario_reminder_application,
                                              scenario_esc_on_the_held_reminder,
                                              scenario_held_application_leaves_its_row_dead])
    finally:
        bench.stop_all()


if __name__ == "__main__":
    sys.exit(main())
