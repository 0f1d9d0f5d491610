#!/usr/bin/env python3
"""GUI test of the transfer and query panels: opens trade_panels_showcase
under Wine against the stand-in web service, deposits 100.00 (the browser
address is recorded), withdraws 50.00, lists the history deals and takes
screenshots into the artifacts folder. Exit 77 (skipped) without a
display."""

import os
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "gui"))
from bench import SKIPPED, Bench, find, run_scenarios, start_bench, wait_until  # noqa: E402

TITLE = "Ostrane 交易面板演示"


def open_panel(bench, showcase, which):
    process = bench.start(showcase, which)
    frame = bench.wait_window(TITLE)
    return process, frame


def close(bench, process):
    if process.poll() is None:
        process.kill()
        process.wait(timeout=30)


def type_into(bench, control, text):
    bench.mouse_click(*Bench.centre(control))
    subprocess.run(["xdotool", "key", "End", "shift+Home", "BackSpace"], check=True, timeout=30)
    subprocess.run(["xdotool", "type", "--delay", "60", text], check=True, timeout=30)


def enabled_submit(bench):
    tree = bench.tree(TITLE)
    submit = find(tree, id=1155)
    return submit if submit.get("enabled", True) else None


def scenario_deposit(bench, showcase):
    process, frame = open_panel(bench, showcase, "deposit")
    try:
        submit = wait_until(lambda: enabled_submit(bench), 20)
        assert submit and submit["text"] == "入金", submit
        tree = bench.tree(TITLE)
        assert find(tree, id=1154)["text"] == "100.00"
        type_into(bench, find(tree, id=1126), "112233")
        time.sleep(0.5)
        bench.screenshot(frame["rect"], "deposit-panel.png")
        before = len(bench.opened_urls())
        bench.mouse_click(*Bench.centre(submit))
        urls = wait_until(lambda: bench.opened_urls()[before:], 20)
        assert len(urls) == 1, urls
        assert "/gateway/ips/pay.html?" in urls[0] and "amount=100.00" in urls[0], urls
        assert bench.message_box(timeout_ms=1000) is None, "a box after an accepted deposit"
        assert find(bench.tree(TITLE), id=1126)["text"] == ""
    finally:
        close(bench, process)


def scenario_withdraw(bench, showcase):
    process, frame = open_panel(bench, showcase, "withdraw")
    try:
        submit = wait_until(lambda: enabled_submit(bench), 20)
        assert submit and submit["text"] == "出金", submit
        cashable = wait_until(lambda: find(bench.tree(TITLE), id=1443)["text"].startswith("  可提现："), 20)
        assert cashable, "funds not shown"
        tree = bench.tree(TITLE)
        type_into(bench, find(tree, id=1154), "50.00")
        type_into(bench, find(tree, id=1126), "112233")
        bench.mouse_click(*Bench.centre(submit))
        box = bench.message_box(timeout_ms=20000)
        assert box is not None, "no message box after the withdrawal"
        bench.screenshot(frame["rect"], "withdraw-box.png")
        bench.press(box["buttons"][0]["hwnd"])
        assert wait_until(lambda: bench.message_box(timeout_ms=0) is None, 10), "message box stays"
        assert wait_until(lambda: find(bench.tree(TITLE), id=1126)["text"] == "", 10)
        time.sleep(0.5)
        bench.screenshot(frame["rect"], "withdraw-panel.png")
    finally:
        close(bench, process)


def scenario_history_deals(bench, showcase):
    process, frame = open_panel(bench, showcase, "query")
    try:
        query = wait_until(lambda: find(bench.tree(TITLE), id=1217), 20)
        assert query["text"] == "查询"
        grid = wait_until(lambda: [w for w in bench.tree(TITLE) if w.get("class") == "ZVKWTLGRID"], 20)
        assert grid, "no grid"
        time.sleep(1.5)
        bench.mouse_move(frame["rect"][2] - 5, frame["rect"][3] - 5)
        bench.screenshot(frame["rect"], "history-deals-panel.png")
        bench.mouse_click(*Bench.centre(find(bench.tree(TITLE), id=1267)))
        time.sleep(1.0)
        assert bench.message_box(timeout_ms=0) is None
    finally:
        close(bench, process)


def scenario_points(bench, showcase):
    process, frame = open_panel(bench, showcase, "points")
    try:
        assert wait_until(lambda: find(bench.tree(TITLE), id=1378)["text"] not in ("0.00", "Static"), 20)
        time.sleep(0.5)
        bench.screenshot(frame["rect"], "points-panel.png")
    finally:
        close(bench, process)


def main():
    started = start_bench("showcase")
    if started is None:
        return SKIPPED
    bench, showcase = started
    try:
        return run_scenarios(bench, showcase,
                             [scenario_deposit, scenario_withdraw, scenario_history_deals, scenario_points])
    finally:
        bench.stop_all()


if __name__ == "__main__":
    sys.exit(main())
