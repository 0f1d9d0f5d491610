#!/usr/bin/env python3
"""GUI test of the chart window's indicators in the program itself
(mainwindow_app under Wine beside the stand-in exchange, "浏览行情"):

- the indicator bar opens on its first tab with the nine indicator buttons
  from x 147, 61 pixels apart;
- MACD under the K-line and volume views: bars above and below the drawn
  zero line; after "5分钟" is chosen its histogram still spans the plot
  from edge to edge; KDJ takes the same pane;
- BOLL over the candles: the MA legend gives way to the bands; a second
  press brings the averages back;
- MACD and BOLL on the time-share page, MACD with its labels on the
  left; their lines begin at the stand-in's first traded minute (09:33),
  in that minute's slot under the price line;
- the second tab: "缺省", "二图" and "三图";
- a quiet minute on a one-minute K-line with KDJ: when the chart's minute
  timer pads the minute without trades, the three lines go on at the right
  edge instead of meeting at 0.

Screenshots go to the artifacts folder. Exit 77 (skipped) without a
display."""

import os
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "shell"))
sys.path.insert(0, os.path.join(ROOT, "tests", "gui"))
sys.path.insert(0, os.path.join(ROOT, "tests", "views"))
from ChartWindowGui import set_clock  # noqa: E402
from KLinePageGui import CODE, choose_period, open_kline, window_text, PERIOD_BUTTON  # noqa: E402
from MainWindowGui import MAIN_TITLE  # noqa: E402
from QuotesBoardGui import near, open_browsing, pixels, wait_lines  # noqa: E402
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

        # Another period with MACD shown: its two answers replace the bars,
        # the newest page of them last, and the pane follows both.
        choose_period(bench, 3)
        for prefix in (f"commodity {CODE} 12 0 -1", f"commodity {CODE} 12 -160 160"):
            assert wait_lines(run, prefix), (prefix, run.exchange.lines()[-12:])
        assert window_text(bench, PERIOD_BUTTON) == "5分钟"
        time.sleep(1.5)
        bench.screenshot(chart.container["rect"], "indicator-macd-5min.png")
        check_pane_across_plot(bench, chart.container, "indicator-macd-5min-pane.png")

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
        shot = bench.screenshot(chart.container["rect"], "indicator-timeshare-macd.png")
        check_quiet_opening(chart.container, shot, lower=True, first_value=0)
        press(bench, INDICATORS["BOLL"])
        shot = bench.screenshot(chart.container["rect"], "indicator-timeshare-boll.png")
        check_quiet_opening(chart.container, shot, lower=False, first_value=21)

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


def check_pane_across_plot(bench, container, name):
    """The MACD histogram of the pane under the K-line and volume views
    stands under every bar, from the plot's left edge to its right (the
    value column is 60 pixels wide), below the pane's legend."""
    pane = lower_pane(container)
    shot = bench.screenshot(pane, name)
    plot = pane[2] - pane[0] - 60
    columns = line_columns(shot, {"rise": RISE, "fall": FALL}, 0)
    drawn = sorted(x for x, lines in columns.items()
                   if x < plot and any(y >= 25 for ys in lines.values() for y in ys))
    assert drawn, "no MACD histogram in the pane"
    assert drawn[0] <= plot // 20, ("the histogram starts late", drawn[:10], plot)
    assert drawn[-1] >= plot - plot // 20, ("the histogram ends early", drawn[-10:], plot)


KDJ_LINES = {"K": (0xFF, 0xFF, 0xFF), "D": (0xE6, 0xEC, 0x88), "J": (0x97, 0x4B, 0x95)}


def line_columns(path, colours, left):
    """{x: {name: [y, ...]}} of the screenshot's pixels of about the colours,
    from column `left` on."""
    out = subprocess.run(["convert", path, "-depth", "8", "txt:-"], capture_output=True, text=True,
                         timeout=60).stdout
    columns = {}
    for line in out.splitlines()[1:]:
        place, _, rest = line.partition(":")
        x, y = (int(v) for v in place.split(","))
        if x < left:
            continue
        code = rest.split("#")[1][:6]
        pixel = (int(code[0:2], 16), int(code[2:4], 16), int(code[4:6], 16))
        for name, colour in colours.items():
            if all(abs(a - b) <= 12 for a, b in zip(pixel, colour)):
                columns.setdefault(x, {}).setdefault(name, []).append(y)
    return columns


def check_quiet_opening(container, shot, lower, first_value):
    """The stand-in trades from 09:33 on: on the time-share page the
    indicator's lines (MACD under the chart or the BOLL bands over it) begin
    at their first value's bar (MACD's first, BOLL's 22nd) counted from that
    minute's slot, 90 pixels plus three minutes from the left, where the
    price line draws it, not from 09:30."""
    left, top, right, bottom = container["rect"]
    minute = (right - left - 150) / 300
    half = (bottom - top - 20) // 2
    rows = range(half + 21, bottom - top - 20) if lower else range(21, half)
    first = {"DIF": (0xFF, 0xFF, 0xFF), "DEA": (0xE6, 0xEC, 0x88)} if lower else {"BOLL": (0xFF, 0xFF, 0xFF)}
    columns = line_columns(shot, first, 91)
    drawn = sorted(x for x, lines in columns.items() if any(y in rows for ys in lines.values() for y in ys))
    assert drawn, "no indicator line"
    assert drawn[0] >= 90 + int((3 + first_value) * minute), (drawn[:10], minute)
    assert drawn[0] <= 90 + (first_value + 30) * minute, (drawn[:10], minute)


def scenario_quiet_minute(bench, app):
    """The stand-in stops trading at 14:00; the one-minute K-line with KDJ
    is open when the chart's minute timer pads 14:00."""
    run = open_browsing(bench, app)
    try:
        run.exchange.control("config", {"pushes": False})
        set_clock(run)
        chart = open_kline(bench, run)
        opened = time.monotonic()
        choose_period(bench, 2)
        for prefix in (f"commodity {CODE} 11 0 -1", f"commodity {CODE} 11 -160 160"):
            assert wait_lines(run, prefix), (prefix, run.exchange.lines()[-12:])
        assert window_text(bench, PERIOD_BUTTON) == "1分钟"
        press(bench, INDICATORS["KDJ"])
        pane = lower_pane(chart.container)
        before = bench.screenshot(pane, "quiet-minute-before.png")
        # The minute timer runs 60 s after the window opened; 14:00 passed
        # without a trade by then.
        time.sleep(max(0.0, 75 - (time.monotonic() - opened)))
        after = bench.screenshot(pane, "quiet-minute-after.png")
        bench.screenshot(chart.container["rect"], "quiet-minute-chart.png")
        assert Bench.differing_pixels(before, after) > 50, "no minute was padded"
        # The lines end at the newest bar's slot, the last of the 11-pixel
        # slots left of the 60-pixel value column. A line leaves out its last
        # pixel, so a flat segment ends a column before a steep one. At the
        # baseline 0 all three would end in one point, where only J (drawn
        # last) shows.
        plot = pane[2] - pane[0] - 60
        columns = line_columns(after, KDJ_LINES, plot - 22)
        assert columns, "no lines at the right edge"
        last = max(columns)
        ends = {}
        for x in sorted(columns):
            for name, rows in columns[x].items():
                ends[name] = (x, rows)
        assert set(ends) == set(KDJ_LINES), (last, ends)
        assert all(x >= last - 1 for x, _ in ends.values()), (last, ends)
        rows = sorted(min(r) for _, r in ends.values())
        assert rows[-1] - rows[0] >= 2, (last, ends)
    finally:
        run.close()


def main():
    return run_main("app", [scenario_indicators, scenario_quiet_minute])


if __name__ == "__main__":
    sys.exit(main())
