#!/usr/bin/env python3
"""GUI test of the quotes board in the program itself (mainwindow_app under
Wine beside the stand-in exchange, "浏览行情"), driven with real input and
checked with screenshots and sampled pixels:

- the category bar of a list out of id order (buttons by id, then "自选"),
  a category click and its "collection" line;
- a category of 2,000 goods, split over two frames, shown live: rise,
  fall and unchanged colours, codes and names in their colours;
- a click selects on release, Down moves the selection by exactly one row,
  the wheel scrolls one row each way;
- "扩展" gives the 29-column layout and "collection_ex", "行情" back;
- a double-click opens the chart page with its four requests, home returns;
- "添加到自选板块" rewrites custom.lst and "自选" shows the row, which stays
  selected across ten pushes of every row of the list;
- rows whose fields are all zero;
- after a reconnect a shorter category list leaves no stale button, and the
  tool bar's commodity buttons are off until a row is selected again.

Exit 77 (skipped) without a display."""

import glob
import os
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "shell"))
sys.path.insert(0, os.path.join(ROOT, "tests", "gui"))
from MainWindowGui import IDC_LOGIN_BROWSE, MAIN_TITLE, Run, wait_login  # noqa: E402
from bench import Bench, find, run_main, wait_until  # noqa: E402

GRID_CLASS = "Ostrane.QuotationGrid"
ROW_HEIGHT, HEADER_GAP = 30, 1
HIGHLIGHT = (0x23, 0x27, 0x30)
BACKGROUND = (0x15, 0x16, 0x19)
RISE, FALL, WHITE = (0xFF, 0x34, 0x56), (0x2C, 0xFF, 0x95), (0xFF, 0xFF, 0xFF)
CODE_COLOUR, NAME_COLOUR = (0x5C, 0x9D, 0xF5), (0xF5, 0xCA, 0x1C)
LARGE = 90
TAB_QUOTES, TAB_DEPTH, CUSTOM_BUTTON = 1007, 1031, 1034
IDC_TOOLBAR_HOME = 1217
IDC_TOOLBAR_KLINE = 1019


def pixels(bench, rect, name):
    """The screenshot of rect and its colours as a set of (r, g, b)."""
    path = bench.screenshot(rect, name)
    out = subprocess.run(["convert", path, "-depth", "8", "-format", "%c", "histogram:info:-"],
                         capture_output=True, text=True, timeout=60).stdout
    colours = set()
    for line in out.splitlines():
        if "#" in line:
            code = line.split("#")[1][:6]
            colours.add((int(code[0:2], 16), int(code[2:4], 16), int(code[4:6], 16)))
    return colours


def near(colours, wanted, tolerance=24):
    return any(all(abs(a - b) <= tolerance for a, b in zip(c, wanted)) for c in colours)


def pixel(bench, x, y):
    path = bench.screenshot((x, y, x + 1, y + 1), "pixel.png")
    out = subprocess.run(["convert", path, "-depth", "8", "txt:-"], capture_output=True, text=True,
                         timeout=60).stdout
    code = out.splitlines()[1].split("#")[1][:6]
    return int(code[0:2], 16), int(code[2:4], 16), int(code[4:6], 16)


class Board:
    """The board's windows in the main window's tree."""

    def __init__(self, bench):
        tree = bench.tree(MAIN_TITLE)
        self.grid = find(tree, **{"class": GRID_CLASS})
        self.board = next(w for w in tree if w["hwnd"] == self.grid["parent"])
        custom = find(tree, id=CUSTOM_BUTTON)
        self.bar = next(w for w in tree if w["hwnd"] == custom["parent"])
        self.buttons = [w for w in tree if w["parent"] == self.bar["hwnd"] and w["visible"]]
        self.tree = tree

    def tab(self, control_id):
        return find(self.tree, id=control_id, parent=self.board["hwnd"])

    def row_centre(self, slot, x_offset=120):
        left, top = self.grid["rect"][0], self.grid["rect"][1]
        return left + x_offset, top + HEADER_GAP + (slot + 1) * ROW_HEIGHT + ROW_HEIGHT // 2

    def row_rect(self, slot):
        left, top, right, _ = self.grid["rect"]
        y = top + HEADER_GAP + (slot + 1) * ROW_HEIGHT
        return left, y, right, y + ROW_HEIGHT

    def button_ids_in_order(self):
        return [w["id"] for w in sorted(self.buttons, key=lambda w: w["rect"][0])]


def away(bench, board):
    """The mouse over the header, so that no row is hot."""
    bench.mouse_move(board.grid["rect"][0] + 300, board.grid["rect"][1] + 10)
    time.sleep(0.4)


def selected_slot(bench, board, slots=6):
    """The slots whose left edge shows the selection colour."""
    lit = []
    for slot in range(slots):
        x, y = board.row_centre(slot, x_offset=4)
        if pixel(bench, x, y) == HIGHLIGHT:
            lit.append(slot)
    return lit


def wait_lines(run, prefix, count=1, timeout=20):
    return run.exchange.control("wait", {"prefix": prefix, "count": count, "timeout": timeout})["found"]


def log_has(run, text):
    return any(text in line for line in run.log_lines())


def wine_prefix():
    """The prefix the client runs in: the one tools/env.sh chooses for this
    checkout, as tools/wine-run does."""
    return subprocess.run(["bash", "-c", 'source "$1/tools/env.sh" && printf %s "$WINEPREFIX"', "bash", ROOT],
                          check=True, capture_output=True, text=True).stdout


def custom_list_path(run):
    """custom.lst in the data folder the client logged, inside the prefix."""
    for line in run.log_lines():
        if "Data Path = " in line:
            folder = line.split("Data Path = ", 1)[1].strip()
            prefix = wine_prefix()
            relative = folder[2:].replace("\\", "/").strip("/")
            return os.path.join(prefix, "drive_c", relative, "custom.lst")
    return None


def open_browsing(bench, app):
    run = Run(bench, app)
    try:
        tree = wait_login(bench)
        bench.mouse_click(*Bench.centre(find(tree, id=IDC_LOGIN_BROWSE)))
        bench.wait_window(MAIN_TITLE, timeout_ms=60000)
        assert wait_lines(run, "collection "), run.exchange.lines()
    except Exception:
        run.close()
        raise
    return run


def forget_custom_lists():
    """Removes the watch lists that earlier runs in the prefix left, so that
    the board starts from an empty one."""
    prefix = wine_prefix()
    for path in glob.glob(os.path.join(prefix, "drive_c", "users", "*", "AppData", "Roaming", "*", "custom.lst")):
        os.remove(path)


def scenario_board(bench, app):
    forget_custom_lists()
    run = open_browsing(bench, app)
    try:
        # A category list out of id order, with a large category: buttons by
        # id, then "自选"; the list's first entry (3) is requested.
        run.exchange.control("board", {"large": {"id": LARGE, "count": 2000},
                                       "categories": [[3, "玉石"], [LARGE, "大盘藏品"], [1, "书画"], [0, "全部"]]})
        assert wait_lines(run, "collection 3"), run.exchange.lines()
        time.sleep(1.0)
        board = Board(bench)
        assert board.button_ids_in_order() == [8192, 8193, 8195, 8192 + LARGE, CUSTOM_BUTTON], board.buttons
        assert [w["rect"][2] - w["rect"][0] for w in board.buttons] == [110] * 5, board.buttons
        bench.screenshot(board.bar["rect"], "board-category-bar.png")

        # The large category: one click, its line, its rows in two frames.
        large_button = find(board.buttons, id=8192 + LARGE)
        bench.mouse_click(*Bench.centre(large_button))
        assert wait_lines(run, f"collection {LARGE}"), run.exchange.lines()
        run.exchange.control("board", {"split": LARGE})
        time.sleep(1.5)
        away(bench, board)
        colours = pixels(bench, board.grid["rect"], "board-large-category.png")
        for name, colour in (("rise", RISE), ("fall", FALL), ("white", WHITE), ("code", CODE_COLOUR),
                             ("name", NAME_COLOUR)):
            assert near(colours, colour), (name, sorted(colours)[:40])

        # A click selects row 1 on release; Down moves by exactly one row.
        bench.mouse_click(*board.row_centre(1))
        away(bench, board)
        assert selected_slot(bench, board) == [1], selected_slot(bench, board)
        subprocess.run(["xdotool", "key", "Down"], check=True, timeout=30)
        time.sleep(0.5)
        assert selected_slot(bench, board) == [2], selected_slot(bench, board)

        # The wheel scrolls one row down, then one up; the selection stays
        # on its row.
        bench.mouse_move(*board.row_centre(4))
        subprocess.run(["xdotool", "click", "5"], check=True, timeout=30)
        away(bench, board)
        assert selected_slot(bench, board) == [1], selected_slot(bench, board)
        bench.mouse_move(*board.row_centre(4))
        subprocess.run(["xdotool", "click", "4"], check=True, timeout=30)
        away(bench, board)
        assert selected_slot(bench, board) == [2], selected_slot(bench, board)
        bench.screenshot(board.board["rect"], "board-selection.png")

        # "扩展": the depth layout and its line; "行情" back.
        bench.mouse_click(*Bench.centre(board.tab(TAB_DEPTH)))
        assert wait_lines(run, f"collection_ex {LARGE}"), run.exchange.lines()
        assert wait_until(lambda: log_has(run, "Quotes board: tab 1, 29 columns"), 10), run.log_lines()[-10:]
        time.sleep(1.0)
        bench.screenshot(board.board["rect"], "board-depth-layout.png")
        bench.mouse_click(*Bench.centre(board.tab(TAB_QUOTES)))
        assert wait_lines(run, f"collection {LARGE}", count=2), run.exchange.lines()
        assert wait_until(lambda: log_has(run, "Quotes board: tab 0, 22 columns"), 10), run.log_lines()[-10:]

        # Rows whose numbers are all zero: dashes, nothing red.
        bench.mouse_click(*Bench.centre(find(board.buttons, id=8193)))
        assert wait_lines(run, "collection 1"), run.exchange.lines()
        run.exchange.control("config", {"pushes": False})  # nothing overwrites the zero rows
        time.sleep(1.2)
        run.exchange.control("board", {"zeroRows": ["100001", "100002"]})
        time.sleep(1.0)
        away(bench, board)
        zero = pixels(bench, board.row_rect(0), "board-zero-row.png")
        run.exchange.control("config", {"pushes": True})
        assert near(zero, CODE_COLOUR) and not near(zero, RISE) and not near(zero, FALL), sorted(zero)[:20]

        # A double-click opens the chart page with its four requests.
        bench.mouse_click(*board.row_centre(0))
        time.sleep(0.3)
        subprocess.run(["xdotool", "click", "--repeat", "2", "--delay", "80", "1"], check=True, timeout=30)
        for kind in (4, 5, 3, 2):
            assert wait_lines(run, f"commodity 100001 {kind} 0 -1"), (kind, run.exchange.lines()[-10:])
        lines = [line for line in run.exchange.lines() if line and line.startswith("commodity 100001")]
        assert [line.split()[2] for line in lines[:4]] == ["4", "5", "3", "2"], lines
        time.sleep(1.0)
        tree = bench.tree(MAIN_TITLE)
        chart = [w for w in tree if w["class"] == "#32770" and w["depth"] == 1 and w["visible"]
                 and w["rect"] == board.board["rect"]]
        assert chart, "no page over the board"
        bench.screenshot(board.board["rect"], "board-chart-page.png")
        bench.press(find(tree, id=IDC_TOOLBAR_HOME, text="主页")["hwnd"])
        assert wait_lines(run, "collection 0", count=2), run.exchange.lines()
        time.sleep(2.0)  # the new list resets the grid and its selection

        # The menu's "添加到自选板块" on the selected row (row 0 of category
        # 0: 100001) rewrites custom.lst; "自选" then shows that row.
        board = Board(bench)
        bench.mouse_click(*board.row_centre(0))
        time.sleep(0.3)
        bench.mouse_move(*board.row_centre(0))
        subprocess.run(["xdotool", "click", "3"], check=True, timeout=30)
        # Keys go to the menu only once it is up: on a loaded machine it can
        # take longer than any fixed pause.
        assert bench.popup_menu(), "no context menu after the right click"
        bench.screenshot(board.board["rect"], "board-context-menu.png")
        subprocess.run(["xdotool", "key", "Up"], check=True, timeout=30)
        time.sleep(0.3)
        subprocess.run(["xdotool", "key", "Return"], check=True, timeout=30)
        path = custom_list_path(run)
        written = path and wait_until(lambda: os.path.exists(path) and "100001" in open(path).read(), 10)
        if not written:
            bench.screenshot(board.board["rect"], "board-custom-not-added.png")
        assert written, (path, path is not None and os.path.exists(path) and open(path).read(), run.log_lines()[-15:])
        bench.mouse_click(*Bench.centre(find(board.buttons, id=CUSTOM_BUTTON)))
        assert wait_lines(run, "collection 0", count=3), run.exchange.lines()
        time.sleep(1.5)
        away(bench, board)
        first = pixels(bench, board.row_rect(0), "board-custom-row.png")
        second = pixels(bench, board.row_rect(1), "board-custom-next.png")
        assert near(first, CODE_COLOUR) and second == {BACKGROUND}, (sorted(first)[:10], second)
        bench.screenshot(board.board["rect"], "board-custom-list.png")

        # The watch list of one trading code keeps its selection (and the tool
        # bar's commodity buttons stay enabled) across ten pushes that each
        # carry every row of the list: a quote frame of every good, of which
        # the watch list keeps its one code.
        bench.mouse_click(*board.row_centre(0))
        away(bench, board)
        assert selected_slot(bench, board) == [0], selected_slot(bench, board)
        for push in range(10):
            sent = run.exchange.control("burst", {"bytes": 1})
            assert sent["frames"] == 1, sent
            time.sleep(0.4)
            assert selected_slot(bench, board) == [0], (push, selected_slot(bench, board))
            kline = find(bench.tree(MAIN_TITLE), id=IDC_TOOLBAR_KLINE, text="K线")
            assert kline["enabled"], (push, kline)
        bench.screenshot(board.board["rect"], "board-custom-selection-after-pushes.png")

        # After a reconnect a shorter category list: only its buttons.
        run.exchange.control("drop", {})
        assert wait_lines(run, "category", count=2, timeout=40), run.exchange.lines()
        time.sleep(1.5)  # the demo's own list arrives first
        run.exchange.control("board", {"categories": [[1, "书画"]]})
        assert wait_lines(run, "collection 1", count=2), run.exchange.lines()
        time.sleep(1.0)
        board = Board(bench)
        assert board.button_ids_in_order() == [8193, CUSTOM_BUTTON], board.buttons
        # The new lists reset the grid: no row selected, so the tool bar's
        # commodity buttons are off until one is.
        kline = find(board.tree, id=IDC_TOOLBAR_KLINE, text="K线")
        assert not kline["enabled"], kline
        children = [w for w in board.tree if w["parent"] == board.bar["hwnd"]]
        assert len(children) == 2, children
        # The selected button shows its selected image, "自选" its normal one.
        accents = [pixel(bench, (w["rect"][0] + w["rect"][2]) // 2, w["rect"][3] - 2)
                   for w in sorted(board.buttons, key=lambda w: w["rect"][0])]
        assert accents[0] != accents[1], accents
        bench.screenshot(board.board["rect"], "board-after-reconnect.png")
    finally:
        run.close()


def main():
    return run_main("app", [scenario_board])


if __name__ == "__main__":
    sys.exit(main())
