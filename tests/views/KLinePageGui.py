#!/usr/bin/env python3
"""GUI test of the chart window's K-line page in the program itself
(mainwindow_app under Wine beside the stand-in exchange, "浏览行情"), driven
with real input and checked with screenshots, sampled pixels, the texts of
the windows and the lines the exchange received:

- the main tool bar's K-line button opens the board's selected row on the
  daily K-line page: its two requests, hollow red rising and filled falling
  candles, the averages in their colours, the volume bars;
- the period menu under the tool bar's button, driven with the keyboard:
  "5分钟" asks for 5-minute bars and names the button, "日线" asks for daily
  bars again, "日线" once more asks for nothing;
- a click shows the crosshair and the data panel with the bar's values; the
  panel is dragged by its body; a second click hides it;
- four Up presses zoom in; Down to the limit leaves a window that answers;
- a double-click switches to the time-share page and back.

Exit 77 (skipped) without a display."""

import os
import re
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "shell"))
sys.path.insert(0, os.path.join(ROOT, "tests", "gui"))
sys.path.insert(0, os.path.join(ROOT, "tests", "views"))
from ChartWindowGui import CONTAINER_CLASS, Chart, chart_open, set_clock  # noqa: E402
from MainWindowGui import MAIN_TITLE  # noqa: E402
from QuotesBoardGui import Board, near, open_browsing, pixels, wait_lines  # noqa: E402
from bench import Bench, find, run_main, wait_until  # noqa: E402

IDC_TOOLBAR_KLINE = 1019
PERIOD_BUTTON = 1235
DATA_PANEL_DATE, DATA_PANEL_CLOSE, DATA_PANEL_VOLUME = 1345, 1353, 1355
PANEL_VALUES = range(1345, 1364, 2)
RISE, FALLING = (0xFF, 0x34, 0x56), (0x5E, 0xFF, 0xFE)
AVERAGES = {"MA5": (0x99, 0x99, 0x99), "MA10": (0xE6, 0xEC, 0x88), "MA20": (0x97, 0x4B, 0x95),
            "MA30": (0x7F, 0xC7, 0xD1), "MA60": (0x51, 0xA9, 0xD3)}
CODE = "100001"


def key(*names):
    subprocess.run(["xdotool", "key", "--delay", "120", *names], check=True, timeout=30)


def count_lines(run, prefix):
    return sum(1 for line in run.exchange.lines() if line.startswith(prefix))


def window_text(bench, control_id, parent=None):
    tree = bench.tree(MAIN_TITLE)
    wanted = {"id": control_id}
    if parent:
        wanted["parent"] = parent
    return find(tree, **wanted)["text"]


def data_panel(bench):
    """The data panel: the child dialog of the chart container, and its
    value controls' texts by id."""
    tree = bench.tree(MAIN_TITLE)
    container = find(tree, **{"class": CONTAINER_CLASS})
    panel = find(tree, parent=container["hwnd"])
    values = {w["id"]: w["text"] for w in tree if w["parent"] == panel["hwnd"] and w["id"] in PANEL_VALUES}
    return panel, values


def choose_period(bench, downs):
    """Opens the period menu with a click on the tool bar's button and picks
    the item `downs` arrow presses down (separators are skipped)."""
    button = find(bench.tree(MAIN_TITLE), id=PERIOD_BUTTON)
    bench.mouse_click(*Bench.centre(button))
    time.sleep(0.8)
    key(*["Down"] * downs, "Return")
    time.sleep(1.5)


def open_kline(bench, run):
    board = Board(bench)
    bench.mouse_click(*board.row_centre(0))
    time.sleep(0.3)
    bench.press(find(bench.tree(MAIN_TITLE), id=IDC_TOOLBAR_KLINE)["hwnd"])
    assert wait_until(lambda: chart_open(bench), 15), "no chart window"
    for prefix in (f"commodity {CODE} 13 0 -1", f"commodity {CODE} 13 -160 160"):
        assert wait_lines(run, prefix), (prefix, run.exchange.lines()[-12:])
    time.sleep(2.5)
    chart = Chart(bench)
    bench.mouse_move(chart.window["rect"][0] + 5, chart.window["rect"][3] - 5)
    time.sleep(0.5)
    return chart


def scenario_kline_page(bench, app):
    run = open_browsing(bench, app)
    try:
        set_clock(run)
        chart = open_kline(bench, run)
        assert window_text(bench, PERIOD_BUTTON) == "日线"

        # Candles, averages and volumes of the daily page.
        colours = pixels(bench, chart.window["rect"], "kline-daily.png")
        for name, colour in [("rise", RISE), ("fall", FALLING), *AVERAGES.items()]:
            assert near(colours, colour, tolerance=10), (name, sorted(colours)[:40])

        # The period menu: 5 minutes, daily, daily again.
        choose_period(bench, 3)
        for prefix in (f"commodity {CODE} 12 0 -1", f"commodity {CODE} 12 -160 160"):
            assert wait_lines(run, prefix), (prefix, run.exchange.lines()[-12:])
        assert window_text(bench, PERIOD_BUTTON) == "5分钟"
        bench.screenshot(chart.window["rect"], "kline-5-minutes.png")
        choose_period(bench, 8)
        assert wait_lines(run, f"commodity {CODE} 13 -160 160", count=2), run.exchange.lines()[-12:]
        assert window_text(bench, PERIOD_BUTTON) == "日线"
        daily = count_lines(run, f"commodity {CODE} 1")
        choose_period(bench, 8)
        time.sleep(1.0)
        assert count_lines(run, f"commodity {CODE} 1") == daily, run.exchange.lines()[-6:]
        assert window_text(bench, PERIOD_BUTTON) == "日线"

        # A click: crosshair and data panel with the clicked bar.
        chart = Chart(bench)
        left, top, right, bottom = chart.container["rect"]
        click = (right - 200, top + (bottom - top) // 4)
        bench.mouse_click(*click)
        time.sleep(1.0)
        panel, values = data_panel(bench)
        assert panel["visible"], panel
        assert (panel["rect"][0] - left, panel["rect"][1] - top) == (5, 5), (panel["rect"], chart.container["rect"])
        assert re.fullmatch(r"[ \d]\d\d\d\d\d/[日一二三四五六]", values[DATA_PANEL_DATE]), values
        assert re.fullmatch(r"\d+\.\d\d", values[DATA_PANEL_CLOSE]), values
        assert re.fullmatch(r"\d+(\.\d万)?", values[DATA_PANEL_VOLUME]), values
        bench.screenshot(chart.container["rect"], "kline-crosshair-panel.png")

        # Dragged by its body.
        px, py = Bench.centre(panel)
        subprocess.run(["xdotool", "mousemove", str(px), str(py), "mousedown", "1", "mousemove", str(px + 60),
                        str(py + 40), "mousemove", str(px + 120), str(py + 80), "mouseup", "1"],
                       check=True, timeout=30)
        time.sleep(1.0)
        moved, _ = data_panel(bench)
        assert (moved["rect"][0] - panel["rect"][0], moved["rect"][1] - panel["rect"][1]) == (120, 80), \
            (panel["rect"], moved["rect"])
        bench.screenshot(chart.container["rect"], "kline-panel-dragged.png")

        # The second click (the drag showed no crosshair change) hides it.
        bench.mouse_click(*click)
        time.sleep(1.0)
        hidden, _ = data_panel(bench)
        assert not hidden["visible"], hidden

        # Four Up presses zoom in; Down to the limit, the window answers.
        before = bench.screenshot(chart.container["rect"], "kline-before-zoom.png")
        key(*["Up"] * 4)
        time.sleep(1.0)
        zoomed = bench.screenshot(chart.container["rect"], "kline-zoomed-in.png")
        assert Bench.differing_pixels(before, zoomed) > 1000
        key(*["Down"] * 30)
        time.sleep(1.5)
        bench.screenshot(chart.container["rect"], "kline-zoomed-out.png")
        assert window_text(bench, PERIOD_BUTTON) == "日线"
        key("Up")
        time.sleep(1.0)
        assert chart_open(bench)

        # A double-click in the K-line view: the time-share page, then the
        # K-line page again.
        left, top, right, bottom = chart.container["rect"]
        bench.mouse_move((left + right) // 2, top + (bottom - top) // 4)
        time.sleep(0.3)
        subprocess.run(["xdotool", "click", "--repeat", "2", "--delay", "80", "1"], check=True, timeout=30)
        time.sleep(1.5)
        assert window_text(bench, PERIOD_BUTTON) == "分时走势"
        bench.screenshot(chart.container["rect"], "kline-doubleclick-timeshare.png")
        subprocess.run(["xdotool", "click", "--repeat", "2", "--delay", "80", "1"], check=True, timeout=30)
        time.sleep(2.0)
        assert window_text(bench, PERIOD_BUTTON) == "日线"
        bench.screenshot(chart.container["rect"], "kline-doubleclick-back.png")
    finally:
        run.close()


def main():
    return run_main("app", [scenario_kline_page])


if __name__ == "__main__":
    sys.exit(main())
