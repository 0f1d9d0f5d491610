#!/usr/bin/env python3
"""GUI test of the main window's bars: opens bars_showcase under Wine, checks
the bars' controls and texts, waits for the notice ticker, takes a
screenshot into the artifacts folder and closes it with the title bar's
close button. Exit 77 (skipped) without a display."""

import os
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "gui"))
from bench import SKIPPED, find, start_bench, wait_until  # noqa: E402

TITLE = "Ostrane 工具条演示"


def main():
    started = start_bench("showcase")
    if started is None:
        return SKIPPED
    bench, showcase = started

    process = bench.start(showcase)
    try:
        frame = bench.wait_window(TITLE)
        tree = bench.tree(TITLE)
        for text in ("综合指数", "成交统计", "投资有风险，入市需谨慎", "2490284        33748.09万"):
            assert find(tree, text=text)["visible"], text
        close = find(tree, id=1011)
        left, top, right, bottom = close["rect"]
        assert (right - left, bottom - top) == (33, 21), close["rect"]

        links = wait_until(lambda: [w for w in bench.tree(TITLE)
                                    if w.get("class") == "Ostrane.HyperLink" and w["visible"]], 20)
        assert links, "no notice in the ticker"
        time.sleep(1.0)
        bench.mouse_move(0, 0)
        time.sleep(0.5)
        bench.screenshot(frame["rect"], "bars.png")

        bench.press(close["hwnd"])
        process.wait(timeout=60)
        assert process.returncode == 1, process.returncode
    finally:
        bench.stop_all()
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
