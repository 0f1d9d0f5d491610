#!/usr/bin/env python3
"""GUI test of the chart window's information panel and detail pane in the
program itself (mainwindow_app under Wine beside the stand-in exchange,
logged in as the stand-in's user), driven with real input and checked with
screenshots, sampled pixels, the probe's window texts and the lines the
exchange received. The good opened is the stand-in's odd one: no limits in
the master list, empty book levels, repeated prices and a tick left out.

- the panel: code, book with "-" on its empty levels, limits from the
  detail, and a new book on command 8;
- the hover colour over a price, a double-click on 卖③ opening the stand-in
  "闪电买入" with that price, and at 11:45 the notice instead;
- "成交明细": the caption, red and green prices, the wheel to the top and
  the request line of the older page;
- "分价表": its kind-6 line, rows with their bars;
- after a reconnection while the market traded on, "成交明细" shows the
  newest trades, and the trades of the outage are asked for once.

Exit 77 (skipped) without a display."""

import os
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "shell"))
sys.path.insert(0, os.path.join(ROOT, "tests", "gui"))
sys.path.insert(0, os.path.join(ROOT, "tests", "views"))
from ChartWindowGui import RISE, FALL, Chart, chart_open  # noqa: E402
from MainWindowGui import IDC_TITLEBAR_TRADE, MAIN_TITLE, Run, log_in, trade_height, wait_login  # noqa: E402
from QuotesBoardGui import Board, near, pixel, pixels, wait_lines  # noqa: E402
from bench import find, run_main, wait_until  # noqa: E402

CODE = "400008"
CATEGORY = "钱币"
SLOT = 7  # the eighth good of its category
IDC_TOOLBAR_TIMESHARE = 1017
PAGE_TICKS, PAGE_PRICE_TABLE = 1038, 1039
ASK_PRICE_5, BID_PRICE_1 = 1059, 1074
ASK_THREE = ASK_PRICE_5 + 2
LIMIT_UP, LIMIT_DOWN, CODE_TEXT = 1109, 1113, 1045
DETAIL_CAPTION, TICKS_BUTTON = 1005, 1118
TICK_LIST_CLASS, PRICE_TABLE_CLASS = "Ostrane.TickList", "Ostrane.PriceTable"
HOVER = (0x40, 0x40, 0x40)
BAR_ONE, BAR_TWO = (0x92, 0x20, 0x23), (0x36, 0x6A, 0xAE)
QUICK_BUY_TITLE, QUICK_PRICE = "闪电买入", 1125


def set_clock(run, text_time):
    day = str(run.exchange.control("time", {})["tradingDay"])
    run.exchange.control("time", {"text": f"{day[:4]}-{day[4:6]}-{day[6:]} {text_time}", "push": True})
    time.sleep(1.0)


def panel_texts(bench):
    """Control id -> text of the information panel's controls."""
    tree = bench.tree(MAIN_TITLE)
    code = find(tree, id=CODE_TEXT)
    return {w["id"]: w["text"] for w in tree if w["parent"] == code["parent"]}, tree


def panel_control(tree, control_id):
    code = find(tree, id=CODE_TEXT)
    return find(tree, id=control_id, parent=code["parent"])


def open_odd_good(bench, run):
    board = Board(bench)
    button = next(w for w in board.buttons if w["text"] == CATEGORY)
    bench.mouse_click(*centre(button))
    assert wait_lines(run, "collection"), run.exchange.lines()[-5:]
    time.sleep(1.0)
    board = Board(bench)
    bench.mouse_click(*board.row_centre(SLOT))
    time.sleep(0.3)
    bench.press(find(bench.tree(MAIN_TITLE), id=IDC_TOOLBAR_TIMESHARE)["hwnd"])
    for kind in (4, 5, 3):
        assert wait_lines(run, f"commodity {CODE} {kind} "), (kind, run.exchange.lines()[-12:])
    assert wait_until(lambda: chart_open(bench), 15), "no chart window"
    assert wait_until(lambda: panel_texts(bench)[0].get(CODE_TEXT) == CODE, 15), panel_texts(bench)[0]
    time.sleep(1.5)
    return Chart(bench)


def centre(window):
    left, top, right, bottom = window["rect"]
    return (left + right) // 2, (top + bottom) // 2


def double_click(bench, window):
    x, y = centre(window)
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "--repeat", "2", "--delay", "80", "1"],
                   check=True, timeout=30)


def wheel_up(bench, times):
    subprocess.run(["xdotool", "click", "--repeat", str(times), "--delay", "40", "4"], check=True, timeout=60)


def scenario_chart_panels(bench, app):
    run = Run(bench, app)
    try:
        log_in(bench, wait_login(bench))
        time.sleep(2.0)
        # The trade window hidden: the panel has the height for its trades.
        bench.press(find(bench.tree(MAIN_TITLE), id=IDC_TITLEBAR_TRADE)["hwnd"])
        assert wait_until(lambda: trade_height(bench) == 0, 10), "the trade window stays"
        set_clock(run, "14:00")
        chart = open_odd_good(bench, run)

        # The panel: empty book levels show "-", the limits come from the detail.
        texts, tree = panel_texts(bench)
        assert texts[ASK_PRICE_5] == "-" and texts[ASK_PRICE_5 + 1] == "-", texts
        assert texts[BID_PRICE_1 + 4] == "-", texts
        assert texts[ASK_THREE] not in ("", "-") and texts[BID_PRICE_1] not in ("", "-"), texts
        assert float(texts[LIMIT_UP]) > float(texts[LIMIT_DOWN]) > 0, texts
        panel = find(tree, id=CODE_TEXT)["parent"]
        panel_rect = next(w for w in tree if w["hwnd"] == panel)["rect"]
        bench.screenshot(panel_rect, "panels-info.png")
        trades = next(w for w in tree if w["parent"] == panel and w["class"] == "Ostrane.QuotationGrid")
        assert trades["rect"][3] - trades["rect"][1] > 100, trades
        colours = pixels(bench, trades["rect"], "panels-trades.png")
        assert near(colours, RISE), sorted(colours)[:40]

        # A new book (command 8) reaches the panel.
        before = [texts[i] for i in range(ASK_PRICE_5 + 2, ASK_PRICE_5 + 5)] + [texts[1066], texts[1080]]

        def book_changed():
            run.exchange.control("step", {"count": 5})
            run.exchange.control("push", {"line": f"commodity {CODE} 5 0 -1"})
            time.sleep(0.5)
            now = panel_texts(bench)[0]
            return [now[i] for i in range(ASK_PRICE_5 + 2, ASK_PRICE_5 + 5)] + [now[1066], now[1080]] != before
        assert wait_until(book_changed, 40, 0.1), before

        # Hover: the price cell turns dark grey. The market holds still, so
        # that the price read is the one double-clicked.
        run.exchange.control("config", {"pushes": False})
        time.sleep(1.0)
        texts, tree = panel_texts(bench)
        ask_three = panel_control(tree, ASK_THREE)
        bench.mouse_move(ask_three["rect"][0] + 3, (ask_three["rect"][1] + ask_three["rect"][3]) // 2)
        time.sleep(0.6)
        bench.screenshot(panel_rect, "panels-hover.png")
        assert pixel(bench, ask_three["rect"][0] + 2, ask_three["rect"][1] + 2) == HOVER, \
            pixel(bench, ask_three["rect"][0] + 2, ask_three["rect"][1] + 2)

        # A double-click on 卖③: the quick buy dialog with that price.
        price = texts[ASK_THREE]
        double_click(bench, ask_three)
        bench.wait_window(QUICK_BUY_TITLE, timeout_ms=20000)
        quick = bench.tree(QUICK_BUY_TITLE)
        assert find(quick, id=QUICK_PRICE)["text"] == price, (price, quick)
        assert find(quick, id=1126)["text"] == CODE, quick
        bench.screenshot(find(quick, text=QUICK_BUY_TITLE, depth=0)["rect"], "panels-quick-buy.png")
        # Closed without an order (the close box: IDCANCEL).
        bench.probe("close", "--title", QUICK_BUY_TITLE)
        assert wait_until(lambda: not any(w["visible"] for w in bench.tree(QUICK_BUY_TITLE)), 10)
        run.exchange.control("config", {"pushes": True})

        # 11:45 is no trading time: the notice instead of the dialog.
        set_clock(run, "11:45")
        double_click(bench, ask_three)
        box = bench.message_box(timeout_ms=15000)
        assert box is not None and box["text"] == "非交易时间不能操作", box
        bench.press(box["buttons"][0]["hwnd"])
        set_clock(run, "14:00")

        # "成交明细": the tick list with rising and falling prices.
        bench.press(chart.page_button(PAGE_TICKS)["hwnd"])
        time.sleep(1.0)
        tree = bench.tree(MAIN_TITLE)
        ticks = find(tree, **{"class": TICK_LIST_CLASS})
        caption = find(tree, id=DETAIL_CAPTION, parent=ticks["parent"])
        assert caption["text"].startswith("分时成交列表（共") and caption["text"].endswith("笔）"), caption
        colours = pixels(bench, ticks["rect"], "panels-tick-list.png")
        assert near(colours, RISE) and near(colours, FALL), sorted(colours)[:40]
        pane = next(w for w in tree if w["hwnd"] == ticks["parent"])
        bench.screenshot(pane["rect"], "panels-detail-ticks.png")

        # The wheel to the top asks for the page before the oldest tick held.
        bench.mouse_click(*centre(ticks))
        older = len([line for line in run.exchange.lines() if line.startswith(f"commodity {CODE} 3 ")])
        wheel_up(bench, 40)
        assert wait_lines(run, f"commodity {CODE} 3 ", count=older + 1), run.exchange.lines()[-8:]
        request = [line for line in run.exchange.lines() if line.startswith(f"commodity {CODE} 3 ")][-1]
        start, count = (int(n) for n in request.split()[3:5])
        assert start >= 0 and count > 0, request
        time.sleep(1.5)
        bench.screenshot(pane["rect"], "panels-detail-ticks-older.png")

        # "分价表": the request of kind 6 and its rows with their bars.
        bench.press(chart.page_button(PAGE_PRICE_TABLE)["hwnd"])
        assert wait_lines(run, f"commodity {CODE} 6 0 -1"), run.exchange.lines()[-8:]
        time.sleep(1.5)
        tree = bench.tree(MAIN_TITLE)
        table = find(tree, **{"class": PRICE_TABLE_CLASS})
        assert table["visible"], table
        assert find(tree, id=DETAIL_CAPTION, parent=table["parent"])["text"] == "分价表"
        colours = pixels(bench, table["rect"], "panels-price-table.png")
        assert near(colours, BAR_ONE, 12) and near(colours, BAR_TWO, 12), sorted(colours)[:40]
    finally:
        run.close()


def newest_on_server(run):
    goods = run.exchange.control("state", {})["goods"]
    return next(g["newestSequence"] for g in goods if g["code"] == CODE)


def caption_count(bench):
    tree = bench.tree(MAIN_TITLE)
    ticks = find(tree, **{"class": TICK_LIST_CLASS})
    text = find(tree, id=DETAIL_CAPTION, parent=ticks["parent"])["text"]
    return int(text[len("分时成交列表（共"):-len("笔）")]), ticks


def last_cell_rect(ticks):
    """The cell of the newest tick on the newest page (the grid's rules: 175
    pixels a column at least, 16 a row, a 5-pixel margin)."""
    left, top, right, bottom = ticks["rect"]
    width, height = right - left, bottom - top
    columns = max(1, width // 175)
    column_width = (width - 10) // columns
    rows = height // 16
    x = left + 5 + (columns - 1) * column_width
    y = top + (rows - 1) * 16
    return x, y, x + column_width, y + 16


def scenario_ticks_after_reconnection(bench, app):
    """The quote connection drops on "成交明细" while the market trades on;
    after the reconnection the tick list shows the newest trades, and the
    trades of the outage are asked for once."""
    run = Run(bench, app)
    try:
        log_in(bench, wait_login(bench))
        time.sleep(2.0)
        bench.press(find(bench.tree(MAIN_TITLE), id=IDC_TITLEBAR_TRADE)["hwnd"])
        assert wait_until(lambda: trade_height(bench) == 0, 10), "the trade window stays"
        set_clock(run, "14:00")
        chart = open_odd_good(bench, run)
        bench.press(chart.page_button(PAGE_TICKS)["hwnd"])
        time.sleep(1.0)
        # Only the answers after the reconnection bring ticks.
        run.exchange.control("config", {"pushes": False})
        time.sleep(1.5)
        before, ticks = caption_count(bench)
        assert before == newest_on_server(run), (before, newest_on_server(run))
        pane = next(w for w in bench.tree(MAIN_TITLE) if w["hwnd"] == ticks["parent"])
        bench.screenshot(pane["rect"], "panels-ticks-before-outage.png")

        # The outage: connections are closed as they open while the market
        # trades more than a page of answers (200 ticks) on.
        asked = len([line for line in run.exchange.lines() if line == f"commodity {CODE} 3 0 -1"])
        run.exchange.control("config", {"acceptThenClose": True})
        run.exchange.control("drop", {})
        time.sleep(1.0)
        run.exchange.control("step", {"count": 4000})
        newest = newest_on_server(run)
        assert newest > before + 250, (before, newest)
        run.exchange.control("config", {"acceptThenClose": False})

        # The reconnection asks for the newest ticks after the quote and book.
        assert wait_lines(run, f"commodity {CODE} 3 0 -1", count=asked + 1, timeout=60), run.exchange.lines()[-12:]
        entries = [e for e in run.exchange.control("lines", {}) if e.get("line") == f"commodity {CODE} 3 0 -1"]
        connection = entries[-1]["connection"]
        session_lines = [e["line"] for e in run.exchange.control("lines", {"connection": connection})]
        renewed = [f"commodity {CODE} {kind} 0 -1" for kind in (4, 5, 3)]
        assert [line for line in session_lines if line in renewed] == renewed, session_lines
        assert wait_until(lambda: caption_count(bench)[0] == newest, 10, 0.05), (caption_count(bench)[0], newest)
        time.sleep(0.5)
        bench.screenshot(pane["rect"], "panels-ticks-after-reconnection.png")
        colours = pixels(bench, last_cell_rect(ticks), "panels-ticks-newest-cell.png")
        assert near(colours, (0x99, 0x99, 0x99)), sorted(colours)[:20]  # the newest trade's time

        # The trades of the outage, between those held before it and the
        # newest page (200 ticks), are asked for once by start and count.
        gap = f"commodity {CODE} 3 {before + 1} {newest - 200 - before}"
        assert wait_lines(run, gap), [line for line in run.exchange.lines() if line.startswith(f"commodity {CODE} 3 ")]
        time.sleep(2.0)
        session_lines = [e["line"] for e in run.exchange.control("lines", {"connection": connection})]
        assert session_lines.count(gap) == 1, session_lines
        bench.mouse_move(*centre(ticks))
        wheel_up(bench, 20)
        time.sleep(1.0)
        bench.screenshot(pane["rect"], "panels-ticks-outage-filled.png")
    finally:
        run.close()


def main():
    return run_main("app", [scenario_chart_panels, scenario_ticks_after_reconnection])


if __name__ == "__main__":
    sys.exit(main())
