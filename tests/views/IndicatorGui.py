#!/usr/bin/env python3
"""GUI test of the chart window's indicators in the program itself
(mainwindow_app under Wine beside the stand-in exchange, "浏览行情"):

- the indicator bar opens on its first tab with the nine indicator buttons
  from x 147, 61 pixels apart;
- MACD under the K-line and volume views: bars above and below the drawn
  zero line; KDJ takes the same pane;
- BOLL over the candles: the MA legend gives way to the bands; a second
  press brings the averages back;
- MACD on the time-share page with its labels on the left;
- the second tab: "缺省", "二图" and "三图".

Screenshots go to the artifacts folder. Exit 77 (skipped) without a
display."""

import os
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "shell"))
sys.path.insert(0, os.path.join(ROOT, "tests", "gui"))
sys.path.insert(0, os.path.join(ROOT, "tests", "views"))
from ChartWindowGui import set_clock  # noqa: E402
from KLinePageGui import open_kline, window_text, PERIOD_BUTTON  # noqa: E402
from MainWindowGui import MAIN_TITLE  # noqa: E402
from QuotesBoardGui import near, open_browsing, pixels  # noqa: E402
from bench import Bench, find, run_main  # noqa: E402

INDICATORS = {"MACD": 8193, "KDJ": 8194, "BOLL": 8195, "RSI": 8196, "DMI": 8197, "ARBR": 8198, "BIAS": 8199,
              "CCI": 8200, "CR": 8201}
TAB_B_BUTTONS = {"缺省": 9473, "二图": 9474, "三图": 9475}
TAB_A_RIGHT = 1266
CHART_PAGE_TIMESHARE = 1035
RISE, FALL = (0xFF, 0x34, 0x56), (0x5E, 0xFF, 0xFE)
MA30 = (0x7F, 0xC7, 0xD1)


def press(bench, control_id):
    bench.press(find(bench.tree(MAIN_TITLE), id=control_id)["hwnd"])
    time.sleep(1.5)


def lower_pane(container):
    """The bottom quarter of the container less the time axis: the
    indicator pane under the K-line and volume views."""
    left, top, right, bottom = container["rect"]
    height = bottom - top - 20
    return [left, top + height * 3 // 4, right, bottom - 20]


def scenario_indicators(bench, app):
    run = open_browsing(bench, app)
    try:
        set_clock(run)
        chart = open_kline(bench, run)
        tree = bench.tree(MAIN_TITLE)
        buttons = [find(tree, id=i) for i in INDICATORS.values()]
        bar_left = buttons[0]["rect"][0] - 147
        assert [b["rect"][0] - bar_left for b in buttons] == [147 + 61 * i for i in range(9)], \
            [b["rect"] for b in buttons]
        assert [b["text"] for b in buttons] == list(INDICATORS), [b["text"] for b in buttons]
        before = bench.screenshot(chart.container["rect"], "indicator-none.png")

        press(bench, INDICATORS["MACD"])
        macd = bench.screenshot(chart.container["rect"], "indicator-macd.png")
        assert Bench.differing_pixels(before, macd) > 1000
        colours = pixels(bench, lower_pane(chart.container), "indicator-macd-pane.png")
        assert near(colours, RISE, tolerance=10) and near(colours, FALL, tolerance=10), sorted(colours)[:40]

        press(bench, INDICATORS["KDJ"])
        kdj = bench.screenshot(chart.container["rect"], "indicator-kdj.png")
        assert Bench.differing_pixels(macd, kdj) > 500

        top_half = list(chart.container["rect"])
        top_half[3] = top_half[1] + 25
        press(bench, INDICATORS["BOLL"])
        bench.screenshot(chart.container["rect"], "indicator-boll-on.png")
        legend = pixels(bench, top_half, "indicator-boll-legend.png")
        assert not near(legend, MA30, tolerance=6), sorted(legend)[:40]
        press(bench, INDICATORS["BOLL"])
        bench.screenshot(chart.container["rect"], "indicator-boll-off.png")
        legend = pixels(bench, top_half, "indicator-ma-legend.png")
        assert near(legend, MA30, tolerance=10), sorted(legend)[:40]

        press(bench, CHART_PAGE_TIMESHARE)
        time.sleep(1.5)
        assert window_text(bench, PERIOD_BUTTON) == "分时走势"
        press(bench, INDICATORS["MACD"])
        bench.screenshot(chart.container["rect"], "indicator-timeshare-macd.png")

        press(bench, TAB_A_RIGHT)
        tree = bench.tree(MAIN_TITLE)
        for text, control_id in TAB_B_BUTTONS.items():
            assert find(tree, id=control_id)["text"] == text
        window = find(tree, id=TAB_B_BUTTONS["缺省"])
        bar = list(window["rect"])
        bar[0] -= 147
        bar[2] += 200
        bench.screenshot(bar, "indicator-tab-b.png")
    finally:
        run.close()


def main():
    return run_main("app", [scenario_indicators])


if __name__ == "__main__":
    sys.exit(main())
