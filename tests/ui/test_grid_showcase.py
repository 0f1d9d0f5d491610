#!/usr/bin/env python3
"""GUI test of the grid control: opens grid_showcase under Wine, takes a
screenshot into the artifacts folder, drags the first column's edge in the
header with the real mouse to less than the minimum width and reads the
width the showcase reports, then closes it with its button. Exit 77 (skipped)
without a display."""

import os
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "gui"))
from bench import SKIPPED, find, start_bench, wait_until  # noqa: E402

TITLE = "Ostrane 表格演示"
FIRST_WIDTH = 44
NUMBER_COLUMN = 32
BORDER = 1


def width_label(bench):
    return [w["text"] for w in bench.tree(TITLE) if w.get("text", "").startswith("第一列宽度")]


def main():
    started = start_bench("showcase")
    if started is None:
        return SKIPPED
    bench, showcase = started

    process = bench.start(showcase)
    try:
        frame = bench.wait_window(TITLE)
        assert wait_until(lambda: width_label(bench) == [f"第一列宽度: {FIRST_WIDTH}"], 20), width_label(bench)
        grid = find(bench.tree(TITLE), **{"class": "ZVKWTLGRID"})
        bench.mouse_move(0, 0)
        time.sleep(0.5)
        bench.screenshot(frame["rect"], "grid.png")

        left, top, _, _ = grid["rect"]
        edge_x = left + BORDER + NUMBER_COLUMN + FIRST_WIDTH
        y = top + BORDER + 6
        subprocess.run(["xdotool", "mousemove", str(edge_x), str(y), "mousedown", "1",
                        "mousemove", str(edge_x - 10), str(y), "mousemove", str(edge_x - 30), str(y),
                        "mouseup", "1"], check=True, timeout=30)
        assert wait_until(lambda: width_label(bench) == ["第一列宽度: 20"], 20), width_label(bench)
        bench.screenshot(frame["rect"], "grid-after-drag.png")

        bench.press(find(bench.tree(TITLE), text="关闭")["hwnd"])
        process.wait(timeout=60)
        assert process.returncode == 1, process.returncode
    finally:
        bench.stop_all()
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
