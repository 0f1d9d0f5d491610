#!/usr/bin/env python3
"""GUI test of the dialog framework: opens gui_showcase under Wine, checks its
window tree, hovers and presses skin buttons with real input, reads the
message box it shows, clicks its hyperlink (the address is recorded, no
browser starts), takes screenshots into the artifacts folder, checks that the
Chinese labels were drawn as glyphs, and closes it. Exit 77 (skipped) without
a display."""

import json
import os
import subprocess
import sys
import time
from collections import Counter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench import SKIPPED, Bench, find, start_bench, wait_until  # noqa: E402

TITLE = "Ostrane 框架演示"

# Static texts of pure Chinese whose pixels are looked at, by control id.
CHINESE_LABELS = {1046: "手机号/交易账号", 1132: "登录密码", 1365: "投资有风险，入市需谨慎"}


def distinct_ink_columns(image, origin, rect):
    """How many different columns of ink the area rect (screen coordinates) of
    a screenshot taken at origin holds. Chinese glyphs differ column by column;
    boxes or question marks standing for missing glyphs repeat the same few
    columns, and text that was not drawn has none. Ink is whatever differs
    clearly from the area's most common colour."""
    left, top, right, bottom = rect
    width, height = right - left, bottom - top
    geometry = f"{width}x{height}+{left - origin[0]}+{top - origin[1]}"
    raw = subprocess.run(["stream", "-map", "rgb", "-storage-type", "char", "-extract", geometry, image, "-"],
                         capture_output=True, check=True, timeout=60).stdout
    assert len(raw) == 3 * width * height, f"cannot read {geometry} of {image}"
    pixels = [raw[i:i + 3] for i in range(0, len(raw), 3)]
    background = Counter(pixels).most_common(1)[0][0]
    ink = [max(abs(a - b) for a, b in zip(pixel, background)) > 80 for pixel in pixels]
    columns = {tuple(ink[row * width + column] for row in range(height)) for column in range(width)}
    columns.discard((False,) * height)
    return len(columns)


def main():
    started = start_bench("showcase")
    if started is None:
        return SKIPPED
    bench, showcase = started

    process = bench.start(showcase)
    try:
        dialog = bench.wait_window(TITLE)
        tree = bench.tree(TITLE)
        with open(os.path.join(bench.artifacts, "showcase-tree.jsonl"), "w", encoding="utf-8") as out:
            out.writelines(json.dumps(w, ensure_ascii=False) + "\n" for w in tree)

        # The Chinese texts and the framework's controls are there.
        for text in ("Ostrane 藏品交易客户端", "手机号/交易账号", "登录密码", "投资有风险，入市需谨慎"):
            assert find(tree, text=text)["visible"], text
        link = find(tree, **{"class": "Ostrane.HyperLink", "text": "忘记密码？"})
        login = find(tree, id=1, text="登录")
        close = find(tree, id=1134)
        # Skin buttons take the size of one image of their strip.
        left, top, right, bottom = login["rect"]
        assert (right - left, bottom - top) == (120, 30), login["rect"]
        left, top, right, bottom = close["rect"]
        assert (right - left, bottom - top) == (30, 30), close["rect"]

        time.sleep(1.0)  # let the first paint settle
        bench.mouse_move(dialog["rect"][0] + 5, dialog["rect"][3] - 5)
        time.sleep(0.5)
        normal = bench.screenshot(login["rect"], "login-normal.png")
        bench.mouse_move(*Bench.centre(login))
        time.sleep(0.8)
        hover = bench.screenshot(login["rect"], "login-hover.png")
        assert Bench.differing_pixels(normal, hover) > 100, "hover image not shown"
        showcase = bench.screenshot(dialog["rect"], "showcase.png")
        for control, text in CHINESE_LABELS.items():
            columns = distinct_ink_columns(showcase, dialog["rect"][:2], find(tree, id=control)["rect"])
            assert columns >= 3 * len(text), f"{text}: {columns} distinct columns, glyphs missing?"

        # A real click on "登录" with no password: the message box.
        bench.mouse_click(*Bench.centre(login))
        box = bench.message_box()
        assert box is not None, "no message box"
        assert box["text"] == "请输入登录密码", box
        bench.press(box["buttons"][0]["hwnd"])
        assert wait_until(lambda: bench.message_box(timeout_ms=0) is None, 10), "message box stays"

        # A real click on the hyperlink: the address is recorded, not opened.
        bench.mouse_click(link["rect"][0] + 5, (link["rect"][1] + link["rect"][3]) // 2)
        urls = wait_until(bench.opened_urls, 20)
        assert urls == ["http://127.0.0.1:9/static/index.html"], urls

        # The close button ends the dialog with 2.
        bench.press(close["hwnd"])
        process.wait(timeout=60)
        assert process.returncode == 2, process.returncode
    finally:
        bench.stop_all()
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
