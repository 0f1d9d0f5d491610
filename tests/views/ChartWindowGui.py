#!/usr/bin/env python3
"""GUI test of the chart window in the program itself (mainwindow_app under
Wine beside the stand-in exchange, "浏览行情"), driven with real input and
checked with screenshots, sampled pixels and the lines the exchange
received:

- the tool bar's "分时" opens the board's selected row on the time-share
  page: its requests, the price line ending at the server's 14:00 on a
  trading day, red and green labels, the average line;
- a click shows the crosshair with its time label, a second hides it;
- "基本资料" asks for the text page again and shows it, Down scrolls it,
  Up brings it back;
- "成交明细" shows the detail pane, "分价表" asks for the price table;
- the back button walks the page history and finally closes the window;
- on a closed date the line runs through the whole of the last trading day;
- F10 shows the text page;
- a commodity opened with F10 (its text page folds the newest page of
  trades into minutes) and then "分时走势" asks for the day's minutes and
  draws the morning's line;
- a trade in the second that ends the morning session (11:30:00) is drawn
  at 11:30: at 14:00 no line runs on into the afternoon still to come.

Exit 77 (skipped) without a display."""

import os
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "shell"))
sys.path.insert(0, os.path.join(ROOT, "tests", "gui"))
sys.path.insert(0, os.path.join(ROOT, "tests", "views"))
from MainWindowGui import MAIN_TITLE  # noqa: E402
from QuotesBoardGui import Board, near, open_browsing, pixels, wait_lines  # noqa: E402
from bench import Bench, find, run_main, wait_until  # noqa: E402

CONTAINER_CLASS = "Ostrane.ChartContainer"
PAGE_TIMESHARE, PAGE_ANALYSIS, PAGE_TEXT, PAGE_TICKS, PAGE_PRICE_TABLE = 1035, 1036, 1037, 1038, 1039
DETAIL_HOLDER = 1119
IDC_TOOLBAR_BACK, IDC_TOOLBAR_TIMESHARE = 1014, 1017
RISE, FALL = (0xFF, 0x34, 0x56), (0x2C, 0xFF, 0x95)
AVERAGE, CURSOR_LABEL = (0xBC, 0x9C, 0x1E), (0x5C, 0x9D, 0xF5)
AXIS_HEIGHT = 20
CODE = "100001"


class Chart:
    """The chart window's windows in the main window's tree."""

    def __init__(self, bench):
        self.tree = bench.tree(MAIN_TITLE)
        self.container = find(self.tree, **{"class": CONTAINER_CLASS})
        self.window = next(w for w in self.tree if w["hwnd"] == self.container["parent"])

    def page_button(self, control_id):
        return find(self.tree, id=control_id, parent=self.window["hwnd"])

    def axis_rect(self):
        left, _, right, bottom = self.container["rect"]
        return left, bottom - AXIS_HEIGHT, right, bottom

    def plot_rect(self):
        left, top, right, bottom = self.container["rect"]
        return left, top + 30, right, (top + bottom) // 2


def chart_open(bench):
    return any(w["class"] == CONTAINER_CLASS and w["visible"] for w in bench.tree(MAIN_TITLE))


def set_clock(run, closed_today=False):
    """The server's clock at 14:00 of the stand-in's trading day; that day
    closed when asked."""
    day = str(run.exchange.control("time", {})["tradingDay"])
    if closed_today:
        run.exchange.control("closed_dates", {"dates": [int(day)], "push": True})
    run.exchange.control("time", {"text": f"{day[:4]}-{day[4:6]}-{day[6:]} 14:00", "push": True})
    time.sleep(1.0)


def open_first_row(bench, run, count):
    """Selects the board's first row and opens it with the tool bar's "分时"."""
    board = Board(bench)
    bench.mouse_click(*board.row_centre(0))
    time.sleep(0.3)
    bench.press(find(bench.tree(MAIN_TITLE), id=IDC_TOOLBAR_TIMESHARE)["hwnd"])
    for kind in (4, 5, 3, 2, 0, 14):
        assert wait_lines(run, f"commodity {CODE} {kind} ", count), (kind, run.exchange.lines()[-12:])
    assert wait_until(lambda: chart_open(bench), 15), "no chart window"
    time.sleep(2.0)
    chart = Chart(bench)
    bench.mouse_move(chart.window["rect"][0] + 5, chart.window["rect"][3] - 5)
    time.sleep(0.5)
    return chart


def edge_column(bench, rect, colour, name, rightmost):
    """The largest (rightmost) or smallest x of rect whose column holds the
    colour, by halving the strip; -1 when it holds none."""
    left, top, right, bottom = rect
    if not near(pixels(bench, rect, name), colour, tolerance=12):
        return -1
    while right - left > 4:
        middle = (left + right) // 2
        half = (middle, top, right, bottom) if rightmost else (left, top, middle, bottom)
        if near(pixels(bench, half, name), colour, tolerance=12) == rightmost:
            left = middle
        else:
            right = middle
    return left


def rightmost_column(bench, rect, colour, name):
    return edge_column(bench, rect, colour, name, rightmost=True)


def leftmost_column(bench, rect, colour, name):
    return edge_column(bench, rect, colour, name, rightmost=False)


def scenario_chart_window(bench, app):
    run = open_browsing(bench, app)
    try:
        set_clock(run)
        chart = open_first_row(bench, run, count=1)

        # The time-share page of a trading day at 14:00.
        colours = pixels(bench, chart.container["rect"], "chart-timeshare-trading-day.png")
        for name, colour in (("rise", RISE), ("fall", FALL), ("average", AVERAGE)):
            assert near(colours, colour), (name, sorted(colours)[:40])
        assert not near(pixels(bench, chart.axis_rect(), "chart-axis.png"), CURSOR_LABEL, tolerance=12)
        left, _, right, _ = chart.container["rect"]
        trading_end = rightmost_column(bench, chart.plot_rect(), AVERAGE, "chart-strip.png")
        assert left + (right - left) // 4 < trading_end < right - (right - left) // 5, (trading_end, left, right)

        # A click shows the crosshair and its time label; a second hides them.
        bench.mouse_click(*Bench.centre(chart.container))
        time.sleep(0.6)
        bench.screenshot(chart.container["rect"], "chart-crosshair.png")
        assert near(pixels(bench, chart.axis_rect(), "chart-axis.png"), CURSOR_LABEL, tolerance=12)
        bench.mouse_click(*Bench.centre(chart.container))
        time.sleep(0.6)
        assert not near(pixels(bench, chart.axis_rect(), "chart-axis.png"), CURSOR_LABEL, tolerance=12)

        # "基本资料": the text again, the page shown; Down scrolls, Up returns.
        bench.press(chart.page_button(PAGE_TEXT)["hwnd"])
        assert wait_lines(run, f"commodity {CODE} 2 ", count=2), run.exchange.lines()[-10:]
        time.sleep(1.0)
        top = bench.screenshot(chart.container["rect"], "chart-text-page.png")
        bench.mouse_click(chart.container["rect"][0] + 200, chart.container["rect"][1] + 200)
        subprocess.run(["xdotool", "key", "--delay", "60", *["Down"] * 8], check=True, timeout=30)
        assert wait_until(lambda: Bench.differing_pixels(top, bench.screenshot(
            chart.container["rect"], "chart-text-page-scrolled.png")) > 1000, 10)
        subprocess.run(["xdotool", "key", "--delay", "60", *["Up"] * 8], check=True, timeout=30)
        assert wait_until(lambda: Bench.differing_pixels(top, bench.screenshot(
            chart.container["rect"], "chart-text-page-back.png")) == 0, 10)

        # "成交明细" shows the detail pane; "分价表" asks for the price table.
        bench.press(chart.page_button(PAGE_TICKS)["hwnd"])
        time.sleep(0.8)
        chart = Chart(bench)
        pane = find(chart.tree, id=DETAIL_HOLDER, parent=chart.window["hwnd"])["rect"]
        assert pane[3] - pane[1] > 100, pane
        bench.screenshot(chart.window["rect"], "chart-detail-pane.png")
        bench.press(chart.page_button(PAGE_PRICE_TABLE)["hwnd"])
        assert wait_lines(run, f"commodity {CODE} 6 "), run.exchange.lines()[-10:]
        bench.press(chart.page_button(PAGE_TICKS)["hwnd"])
        time.sleep(0.5)

        # The history is [0, 2, 4, 3]: back shows 4, 2, 0, then closes.
        back_button = find(bench.tree(MAIN_TITLE), id=IDC_TOOLBAR_BACK)["hwnd"]
        for step in ("chart-back-price-table.png", "chart-back-text.png", "chart-back-timeshare.png"):
            bench.press(back_button)
            time.sleep(0.8)
            assert chart_open(bench), step
            bench.screenshot(chart.window["rect"], step)
        bench.press(back_button)
        assert wait_until(lambda: not chart_open(bench), 10), "the chart window stayed"

        # A closed date: the last trading day's line runs to 16:00.
        set_clock(run, closed_today=True)
        chart = open_first_row(bench, run, count=2)
        pixels(bench, chart.container["rect"], "chart-timeshare-closed-date.png")
        closed_end = rightmost_column(bench, chart.plot_rect(), AVERAGE, "chart-strip.png")
        assert closed_end > trading_end + (right - left) // 10, (closed_end, trading_end)

        # F10, a system key to the platform, shows the text page.
        subprocess.run(["xdotool", "key", "F10"], check=True, timeout=30)
        time.sleep(1.0)
        text = pixels(bench, chart.container["rect"], "chart-f10.png")
        assert not near(text, AVERAGE, tolerance=12) and not near(text, RISE), sorted(text)[:20]
    finally:
        run.close()


def scenario_timeshare_after_f10(bench, app):
    run = open_browsing(bench, app)
    try:
        set_clock(run)
        board = Board(bench)
        bench.mouse_click(*board.row_centre(0))
        time.sleep(0.3)
        subprocess.run(["xdotool", "key", "F10"], check=True, timeout=30)
        for kind in (4, 5, 3, 2):
            assert wait_lines(run, f"commodity {CODE} {kind} "), (kind, run.exchange.lines()[-12:])
        assert wait_until(lambda: chart_open(bench), 15), "no chart window"
        # The newest page of trades is folded in meanwhile.
        time.sleep(2.0)
        chart = Chart(bench)
        bench.screenshot(chart.container["rect"], "chart-f10-opened.png")
        assert not any(line.startswith(f"commodity {CODE} 0 ") for line in run.exchange.lines())

        bench.press(chart.page_button(PAGE_TIMESHARE)["hwnd"])
        assert wait_lines(run, f"commodity {CODE} 0 0 -1"), run.exchange.lines()[-10:]
        time.sleep(2.0)
        bench.mouse_move(chart.window["rect"][0] + 5, chart.window["rect"][3] - 5)
        time.sleep(0.5)
        chart = Chart(bench)
        colours = pixels(bench, chart.container["rect"], "chart-timeshare-after-f10.png")
        assert near(colours, AVERAGE), sorted(colours)[:40]
        # The line runs from the first traded minutes of the morning, not
        # from the oldest trade of the page (past noon).
        left, _, right, _ = chart.container["rect"]
        average_start = leftmost_column(bench, chart.plot_rect(), AVERAGE, "chart-strip.png")
        assert 0 <= average_start - left < (right - left) // 6, (average_start, left, right)
    finally:
        run.close()


def scenario_trade_at_session_end(bench, app):
    """Every good traded in the second that ends the morning (11:30:00): at
    14:00 the lines end at 14:00, not at the afternoon's end."""
    run = open_browsing(bench, app)
    try:
        run.exchange.control("session_end_trades", {"enabled": True})
        set_clock(run)
        chart = open_first_row(bench, run, count=1)
        colours = pixels(bench, chart.container["rect"], "chart-timeshare-session-end-trade.png")
        assert near(colours, AVERAGE), sorted(colours)[:40]
        left, _, right, _ = chart.container["rect"]
        average_end = rightmost_column(bench, chart.plot_rect(), AVERAGE, "chart-strip.png")
        assert left + (right - left) // 4 < average_end < right - (right - left) // 5, (average_end, left, right)
    finally:
        run.close()


def main():
    return run_main("app", [scenario_chart_window, scenario_timeshare_after_f10, scenario_trade_at_session_end])


if __name__ == "__main__":
    sys.exit(main())
