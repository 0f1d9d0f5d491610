#!/usr/bin/env python3
"""Draws the client's skin bitmaps and its icon.

Every bitmap of the program is drawn here, in the sizes the windows expect:
button bitmaps are horizontal strips of four equal images (normal, pushed,
hover, disabled), each state visibly different so that screenshots can tell
them apart; bitmap 259 (the caption band) is exact: 1 x 50 pixels, 49 rows of
RGB(245, 248, 249) above one row of RGB(234, 234, 234).

Labels are drawn from labels.txt, coverage maps of the label texts rendered
once from the WenQuanYi Micro Hei font (make_labels.sh); a label missing there
is left out, the button shapes still differ by state.

Output (into --out): <id>.bmp for every bitmap, ostrane.ico, and skin.rc
listing them for the resource compiler. Standard library only.

    generate_skin.py --out DIR       write everything
    generate_skin.py --list-labels   the label texts and sizes make_labels.sh renders
"""

import argparse
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def rgb(colorref):
    """A COLORREF 0x00BBGGRR as an (r, g, b) tuple."""
    return (colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def grey_of(c):
    v = int(0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2])
    return (v, v, v)


class Canvas:
    def __init__(self, width, height, fill=(0, 0, 0)):
        self.width = width
        self.height = height
        self.pixels = [[fill] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def blend(self, x, y, colour, alpha):
        if 0 <= x < self.width and 0 <= y < self.height and alpha > 0:
            self.pixels[y][x] = mix(self.pixels[y][x], colour, alpha)

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.height, y1)):
            row = self.pixels[y]
            for x in range(max(0, x0), min(self.width, x1)):
                row[x] = colour

    def frame(self, x0, y0, x1, y1, colour):
        self.rect(x0, y0, x1, y0 + 1, colour)
        self.rect(x0, y1 - 1, x1, y1, colour)
        self.rect(x0, y0, x0 + 1, y1, colour)
        self.rect(x1 - 1, y0, x1, y1, colour)

    def rounded(self, x0, y0, x1, y1, radius, colour):
        for y in range(y0, y1):
            for x in range(x0, x1):
                dx = max(x0 + radius - x - 0.5, 0, x - (x1 - radius) + 0.5)
                dy = max(y0 + radius - y - 0.5, 0, y - (y1 - radius) + 0.5)
                d = (dx * dx + dy * dy) ** 0.5
                if d <= radius - 0.5:
                    self.put(x, y, colour)
                elif d < radius + 0.5:
                    self.blend(x, y, colour, radius + 0.5 - d)

    def line(self, x0, y0, x1, y1, colour, width=1.0):
        """An anti-aliased line of the given width."""
        lx, ly = x1 - x0, y1 - y0
        length2 = lx * lx + ly * ly or 1e-9
        for y in range(int(min(y0, y1) - width - 1), int(max(y0, y1) + width + 2)):
            for x in range(int(min(x0, x1) - width - 1), int(max(x0, x1) + width + 2)):
                px, py = x + 0.5, y + 0.5
                t = max(0.0, min(1.0, ((px - x0) * lx + (py - y0) * ly) / length2))
                cx, cy = x0 + t * lx, y0 + t * ly
                d = ((px - cx) ** 2 + (py - cy) ** 2) ** 0.5
                alpha = max(0.0, min(1.0, width / 2 + 0.5 - d))
                self.blend(x, y, colour, alpha)

    def circle(self, cx, cy, r, colour, width=1.5):
        for y in range(int(cy - r - 2), int(cy + r + 3)):
            for x in range(int(cx - r - 2), int(cx + r + 3)):
                d = abs((((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5) - r)
                self.blend(x, y, colour, max(0.0, min(1.0, width / 2 + 0.5 - d)))

    def paste(self, other, ox, oy):
        for y in range(other.height):
            for x in range(other.width):
                self.put(ox + x, oy + y, other.pixels[y][x])

    def write_bmp(self, path):
        row_size = (self.width * 3 + 3) & ~3
        image_size = row_size * self.height
        with open(path, "wb") as out:
            out.write(b"BM" + struct.pack("<IHHI", 54 + image_size, 0, 0, 54))
            out.write(struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 24, 0, image_size, 2835, 2835, 0, 0))
            padding = b"\0" * (row_size - self.width * 3)
            for y in range(self.height - 1, -1, -1):
                row = bytearray()
                for r, g, b in self.pixels[y]:
                    row += bytes((b, g, r))
                out.write(bytes(row) + padding)


# ---------------------------------------------------------------------------
# Labels: coverage maps rendered once from the WenQuanYi font (labels.txt).

LABELS = {}


def load_labels():
    path = os.path.join(HERE, "labels.txt")
    if not os.path.exists(path):
        return
    with open(path, encoding="utf-8") as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            text, size, width, height, data = line.rstrip("\n").split("\t")
            width, height = int(width), int(height)
            values = bytes.fromhex(data)
            rows = [list(values[y * width:(y + 1) * width]) for y in range(height)]
            LABELS[(text, int(size))] = rows


WANTED_LABELS = set()


def draw_label(canvas, text, size, cx, cy, colour, vertical=False):
    """Centres the label on (cx, cy); vertical labels stack the characters."""
    if not text:
        return
    if vertical:
        chars = [c for c in text]
        step = size + 2
        top = cy - (step * len(chars)) / 2
        for i, c in enumerate(chars):
            draw_label(canvas, c, size, cx, top + step * i + step / 2, colour)
        return
    WANTED_LABELS.add((text, size))
    rows = LABELS.get((text, size))
    if rows is None:
        return
    height, width = len(rows), len(rows[0]) if rows else 0
    ox, oy = int(round(cx - width / 2)), int(round(cy - height / 2))
    for y, row in enumerate(rows):
        for x, value in enumerate(row):
            canvas.blend(ox + x, oy + y, colour, value / 255.0)


# ---------------------------------------------------------------------------
# Button states

STATES = ("normal", "pushed", "hover", "disabled")


def state_colours(base, ink, state):
    """Face and ink colours of a button face in one state."""
    if state == "normal":
        return base, ink
    if state == "pushed":
        return mix(base, (0, 0, 0), 0.35), mix(ink, (255, 255, 255), 0.1)
    if state == "hover":
        return mix(base, (255, 255, 255), 0.25), ink
    return mix(grey_of(base), (128, 128, 128), 0.4), mix(grey_of(ink), (128, 128, 128), 0.6)


def strip(width, height, draw, count=4):
    """A strip of `count` images of width x height; draw(canvas, state, index)."""
    canvas = Canvas(width * count, height)
    for i in range(count):
        cell = Canvas(width, height)
        draw(cell, STATES[i] if count == 4 else "normal", i)
        canvas.paste(cell, i * width, 0)
    return canvas


def flat_button(width, height, background, base, ink, label, size=12, radius=3, glyph=None):
    """Rounded face on the background, label centred; pushed shifts by one pixel."""
    def draw(c, state, _):
        face, text = state_colours(base, ink, state)
        c.rect(0, 0, width, height, background)
        c.rounded(1, 1, width - 1, height - 1, radius, face)
        if state == "hover":
            c.frame(1, 1, width - 1, height - 1, mix(face, (255, 255, 255), 0.5))
        shift = 1 if state == "pushed" else 0
        if glyph:
            glyph(c, width / 2 + shift, height / 2 + shift, text)
        draw_label(c, label, size, width / 2 + shift, height / 2 + shift, text)
    return strip(width, height, draw)


def window_button(width, height, background, ink, glyph):
    """Title-bar button: background in the normal state, a face when hovered or pushed."""
    def draw(c, state, _):
        face = {"normal": background, "pushed": mix(background, (0, 0, 0), 0.4),
                "hover": mix(background, (255, 255, 255), 0.18),
                "disabled": background}[state]
        colour = ink if state != "disabled" else mix(ink, background, 0.65)
        c.rect(0, 0, width, height, face)
        if state == "hover":
            c.frame(0, 0, width, height, mix(face, (255, 255, 255), 0.25))
        shift = 1 if state == "pushed" else 0
        glyph(c, width / 2 + shift, height / 2 + shift, colour)
    return strip(width, height, draw)


def tool_button(size, background, ink, label, glyph):
    """Tool-bar button: glyph above, label below."""
    def draw(c, state, _):
        face = {"normal": background, "pushed": mix(background, (0, 0, 0), 0.45),
                "hover": mix(background, (255, 255, 255), 0.15), "disabled": background}[state]
        colour = ink if state != "disabled" else mix(grey_of(ink), background, 0.55)
        if state == "hover":
            colour = mix(ink, (255, 255, 255), 0.35)
        c.rect(0, 0, size, size, face)
        if state in ("hover", "pushed"):
            c.frame(2, 2, size - 2, size - 2, mix(face, (255, 255, 255), 0.3))
        shift = 1 if state == "pushed" else 0
        glyph(c, size / 2 + shift, size * 0.38 + shift, colour)
        draw_label(c, label, 12, size / 2 + shift, size * 0.78 + shift, colour)
    return strip(size, size, draw)


def tab_button(width, height, background, ink, label, vertical, selected_accent):
    """Tabs: normal plain, pushed and hover with the accent bar, disabled faded."""
    def draw(c, state, _):
        face = {"normal": background, "pushed": mix(background, (255, 255, 255), 0.12),
                "hover": mix(background, (255, 255, 255), 0.2), "disabled": background}[state]
        colour = {"normal": ink, "pushed": selected_accent, "hover": mix(ink, (255, 255, 255), 0.5),
                  "disabled": mix(ink, background, 0.6)}[state]
        c.rect(0, 0, width, height, face)
        if state in ("pushed", "hover"):
            if vertical:
                c.rect(0, 0, 3, height, selected_accent)
            else:
                c.rect(0, height - 3, width, height, selected_accent)
        c.frame(0, 0, width, height, mix(background, (255, 255, 255), 0.08))
        draw_label(c, label, 12, width / 2, height / 2, colour, vertical=vertical)
    return strip(width, height, draw)


# Glyphs drawn with lines --------------------------------------------------

def g_close(c, x, y, col, s=4.5):
    c.line(x - s, y - s, x + s, y + s, col, 1.6)
    c.line(x - s, y + s, x + s, y - s, col, 1.6)


def g_maximize(c, x, y, col, s=5):
    c.frame(int(x - s), int(y - s + 1), int(x + s), int(y + s), col)
    c.rect(int(x - s), int(y - s + 1), int(x + s), int(y - s + 3), col)


def g_minimize(c, x, y, col, s=5):
    c.rect(int(x - s), int(y + 2), int(x + s), int(y + 4), col)


def g_toggle(c, x, y, col, s=4):
    c.line(x - s, y - 2, x, y + 2, col, 1.6)
    c.line(x, y + 2, x + s, y - 2, col, 1.6)


def g_refresh(c, x, y, col, r=8):
    c.circle(x, y, r, col, 2.0)
    c.line(x + r - 3, y - r - 1, x + r + 1, y - r + 4, col, 2.0)


def g_arrow_left(c, x, y, col, s=9):
    c.line(x - s, y, x + s, y, col, 2.2)
    c.line(x - s, y, x - s + 6, y - 6, col, 2.2)
    c.line(x - s, y, x - s + 6, y + 6, col, 2.2)


def g_home(c, x, y, col, s=9):
    c.line(x - s, y, x, y - s, col, 2.2)
    c.line(x, y - s, x + s, y, col, 2.2)
    c.frame(int(x - s + 3), int(y), int(x + s - 2), int(y + s), col)


def g_star(c, x, y, col, s=9):
    import math
    points = []
    for i in range(10):
        r = s if i % 2 == 0 else s * 0.45
        a = math.pi / 2 + i * math.pi / 5
        points.append((x + r * math.cos(a), y - r * math.sin(a)))
    for i in range(10):
        c.line(*points[i], *points[(i + 1) % 10], col, 1.8)


def g_up(c, x, y, col, s=9):
    c.line(x, y + s, x, y - s, col, 2.4)
    c.line(x, y - s, x - 6, y - s + 6, col, 2.4)
    c.line(x, y - s, x + 6, y - s + 6, col, 2.4)


def g_down(c, x, y, col, s=9):
    c.line(x, y - s, x, y + s, col, 2.4)
    c.line(x, y + s, x - 6, y + s - 6, col, 2.4)
    c.line(x, y + s, x + 6, y + s - 6, col, 2.4)


def g_timeshare(c, x, y, col, s=10):
    pts = [(x - s, y + 4), (x - 5, y - 2), (x - 1, y + 2), (x + 4, y - 6), (x + s, y - 1)]
    for a, b in zip(pts, pts[1:]):
        c.line(*a, *b, col, 1.8)


def g_kline(c, x, y, col):
    for i, (dx, top, bottom) in enumerate(((-7, -6, 5), (0, -9, 2), (7, -3, 8))):
        c.line(x + dx, y + top - 2, x + dx, y + bottom + 2, col, 1.2)
        c.rect(int(x + dx - 2), int(y + top), int(x + dx + 3), int(y + bottom), col)


def g_text_page(c, x, y, col, s=9):
    c.frame(int(x - s + 2), int(y - s), int(x + s - 2), int(y + s), col)
    for dy in (-4, 0, 4):
        c.rect(int(x - s + 5), int(y + dy), int(x + s - 5), int(y + dy + 1), col)


def g_ring(c, x, y, col):
    c.circle(x, y, 6.5, col, 2.2)


# ---------------------------------------------------------------------------
# The program's bitmaps

TITLE_BG = rgb(0x302723)
TOOL_BG = rgb(0x2A2320)
WHITE = (255, 255, 255)
TRADE_BG = rgb(0xF9F8F5)
BOARD_BG = rgb(0x201F1E)
CHART_BG = rgb(0x121212)
GREY = rgb(0x999999)
RED = rgb(0x5634FF)
GREEN = rgb(0x149030)
BLUE = (45, 125, 220)
ORANGE = (240, 130, 40)
ACCENT = rgb(0x1CCAF5)


def caption_band():
    c = Canvas(1, 50, (245, 248, 249))
    c.put(0, 49, (234, 234, 234))
    return c


def single(width, height, background, draw=None):
    c = Canvas(width, height, background)
    if draw:
        draw(c)
    return c


def product_name():
    c = Canvas(170, 20, TITLE_BG)
    draw_label(c, "Ostrane 藏品交易", 14, 85, 10, (230, 230, 230))
    return c


def separator(height, background, colour):
    c = Canvas(1, height, background)
    c.rect(0, 2, 1, height - 2, colour)
    return c


def tree_icons():
    c = Canvas(220, 20, WHITE)
    colours = [RED, GREEN, BLUE, ORANGE, GREY, (150, 90, 200), (40, 160, 160), RED, GREEN, BLUE, ORANGE]
    for i, col in enumerate(colours):
        c.rounded(i * 20 + 3, 3, i * 20 + 17, 17, 3, col)
        c.rect(i * 20 + 7, 9, i * 20 + 13, 11, WHITE)
    return c


def picture(width, height, background, label):
    c = Canvas(width, height, background)
    c.frame(0, 0, width, height, mix(background, (0, 0, 0), 0.2))
    c.line(10, height - 10, width / 2, 20, mix(background, BLUE, 0.5), 2)
    draw_label(c, label, 14, width / 2, height / 2, mix(background, (0, 0, 0), 0.5))
    return c


def photo_placeholder():
    def draw(c, state, _):
        face = {"normal": (240, 240, 240), "pushed": (215, 215, 215), "hover": (250, 250, 255),
                "disabled": (200, 200, 200)}[state]
        c.rect(0, 0, 90, 56, face)
        c.frame(0, 0, 90, 56, BLUE if state == "hover" else (190, 190, 190))
        c.line(45, 18, 45, 38, GREY, 2)
        c.line(35, 28, 55, 28, GREY, 2)
        draw_label(c, "上传照片", 12, 45, 47, GREY)
    return strip(90, 56, draw)


def ma_glyph():
    c = Canvas(15, 15, CHART_BG)
    draw_label(c, "MA", 10, 7.5, 7.5, GREY)
    return c


def bitmaps():
    """(id, canvas) of every bitmap."""
    items = [
        (204, single(20, 20, TITLE_BG, lambda c: g_ring(c, 10, 10, ACCENT))),
        (205, product_name()),
        (206, window_button(33, 21, TITLE_BG, (220, 220, 220), g_close)),
        (207, window_button(33, 21, TITLE_BG, (220, 220, 220), g_toggle)),
        (208, window_button(33, 21, TITLE_BG, (220, 220, 220), g_maximize)),
        (209, window_button(33, 21, TITLE_BG, (220, 220, 220), g_minimize)),
        (210, separator(15, TITLE_BG, (80, 72, 66))),
        (211, flat_button(70, 20, TITLE_BG, ORANGE, WHITE, "商城")),
        (212, flat_button(70, 20, TITLE_BG, RED, WHITE, "交易")),
        (347, flat_button(70, 20, TITLE_BG, BLUE, WHITE, "官网")),
        (214, tool_button(70, TOOL_BG, (220, 210, 200), "自选", g_star)),
        (215, tool_button(70, TOOL_BG, (220, 210, 200), "F10", g_text_page)),
        (216, tool_button(70, TOOL_BG, (220, 210, 200), "K线", g_kline)),
        (217, tool_button(70, TOOL_BG, (220, 210, 200), "刷新", g_refresh)),
        (218, tool_button(70, TOOL_BG, (220, 210, 200), "返回", g_arrow_left)),
        (219, tool_button(70, TOOL_BG, (220, 210, 200), "分时", g_timeshare)),
        (220, tool_button(70, TOOL_BG, RED, "买入", g_up)),
        (221, tool_button(70, TOOL_BG, GREEN, "卖出", g_down)),
        (344, tool_button(70, TOOL_BG, (220, 210, 200), "主页", g_home)),
        (222, separator(40, TOOL_BG, (70, 62, 56))),
        (256, flat_button(120, 30, WHITE, (235, 238, 242), (60, 60, 60), "通讯设置")),
        (257, flat_button(120, 30, WHITE, (235, 238, 242), (60, 60, 60), "行情+交易")),
        (258, flat_button(120, 30, WHITE, BLUE, WHITE, "登录", size=14)),
        (259, caption_band()),
        (260, flat_button(120, 30, WHITE, (235, 238, 242), (60, 60, 60), "浏览行情")),
        (261, flat_button(120, 30, WHITE, ORANGE, WHITE, "注册")),
        (262, flat_button(120, 30, WHITE, (235, 238, 242), (60, 60, 60), "站点测速")),
        (263, flat_button(120, 30, WHITE, (235, 238, 242), (60, 60, 60), "独立交易")),
        (264, window_button(30, 30, (245, 248, 249), (110, 110, 110), g_close)),
        (268, flat_button(62, 16, WHITE, WHITE, BLUE, "立即登录", radius=0)),
        (269, flat_button(120, 30, WHITE, BLUE, WHITE, "下一步", size=14)),
        (270, flat_button(120, 30, WHITE, BLUE, WHITE, "提交", size=14)),
        (271, flat_button(120, 30, WHITE, BLUE, WHITE, "立即登录", size=14)),
        (272, picture(240, 120, WHITE, "注册成功")),
        (311, photo_placeholder()),
        (316, flat_button(150, 30, WHITE, BLUE, WHITE, "确定", size=14)),
        (227, tab_button(40, 120, BOARD_BG, GREY, "扩展", True, ACCENT)),
        (228, tab_button(40, 120, BOARD_BG, GREY, "行情", True, ACCENT)),
        (229, tab_button(40, 120, BOARD_BG, GREY, "设置", True, ACCENT)),
        (234, tab_button(110, 30, (0, 0, 0), GREY, "", False, ACCENT)),
        (238, tab_button(40, 120, CHART_BG, GREY, "成交明细", True, ACCENT)),
        (239, tab_button(40, 120, CHART_BG, GREY, "分价表", True, ACCENT)),
        (240, tab_button(40, 120, CHART_BG, GREY, "分时走势", True, ACCENT)),
        (241, tab_button(40, 120, CHART_BG, GREY, "基本资料", True, ACCENT)),
        (242, tab_button(40, 120, CHART_BG, GREY, "技术分析", True, ACCENT)),
        (251, ma_glyph()),
        (327, tab_button(100, 20, (0, 0, 0), GREY, "", False, ACCENT)),
        (334, tab_button(78, 30, BOARD_BG, GREY, "指标", False, ACCENT)),
        (335, tab_button(78, 30, BOARD_BG, GREY, "模板", False, ACCENT)),
        (336, tab_button(69, 30, BOARD_BG, GREY, "指标", False, ACCENT)),
        (337, tab_button(69, 30, BOARD_BG, GREY, "周期", False, ACCENT)),
        (338, tab_button(61, 30, (0, 0, 0), GREY, "", False, ACCENT)),
        (275, tree_icons()),
        (280, flat_button(150, 30, WHITE, RED, WHITE, "下单", size=14)),
        (299, flat_button(80, 40, TRADE_BG, TRADE_BG, (80, 80, 80), "锁定", radius=0)),
        (300, flat_button(80, 40, TRADE_BG, TRADE_BG, (80, 80, 80), "刷新", radius=0)),
        (301, flat_button(80, 40, TRADE_BG, TRADE_BG, (80, 80, 80), "多账号", radius=0)),
        (302, flat_button(80, 40, TRADE_BG, TRADE_BG, (80, 80, 80), "系统", radius=0)),
        (305, window_button(40, 40, TRADE_BG, (90, 90, 90), g_close)),
        (306, window_button(40, 40, TRADE_BG, (90, 90, 90), g_maximize)),
        (307, window_button(40, 40, TRADE_BG, (90, 90, 90), g_minimize)),
        (331, window_button(20, 20, WHITE, BLUE, lambda c, x, y, col: g_refresh(c, x, y, col, 5))),
        (341, window_button(20, 20, WHITE, BLUE, lambda c, x, y, col: g_refresh(c, x, y, col, 5))),
        (348, picture(237, 138, WHITE, "充值")),
    ]
    return items


def write_icon(path):
    """ostrane.ico: 16, 32 and 48 pixel images, 32 bits with an AND mask."""
    images = []
    for size in (16, 32, 48):
        c = Canvas(size, size, (0, 0, 0))
        c.rounded(0, 0, size, size, max(2, size // 6), rgb(0x302723))
        c.circle(size / 2, size / 2, size * 0.3, rgb(0x1CCAF5), max(1.5, size / 10))
        c.line(size * 0.55, size * 0.55, size * 0.8, size * 0.8, rgb(0x5634FF), max(1.5, size / 10))
        xor = bytearray()
        for y in range(size - 1, -1, -1):
            for r, g, b in c.pixels[y]:
                xor += bytes((b, g, r, 255))
        mask_row = ((size + 31) // 32) * 4
        mask = b"\0" * (mask_row * size)
        header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
        images.append((size, header + bytes(xor) + mask))
    offset = 6 + 16 * len(images)
    with open(path, "wb") as out:
        out.write(struct.pack("<HHH", 0, 1, len(images)))
        for size, data in images:
            out.write(struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset))
            offset += len(data)
        for _, data in images:
            out.write(data)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out")
    parser.add_argument("--list-labels", action="store_true")
    args = parser.parse_args()
    load_labels()
    items = bitmaps()
    if args.list_labels:
        for text, size in sorted(WANTED_LABELS):
            print(f"{size}\t{text}")
        return 0
    if not args.out:
        parser.error("--out is required")
    os.makedirs(args.out, exist_ok=True)
    lines = ["// Generated by resources/skin/generate_skin.py: the skin bitmaps.\n"]
    for bitmap_id, canvas in items:
        name = f"{bitmap_id}.bmp"
        canvas.write_bmp(os.path.join(args.out, name))
        lines.append(f'{bitmap_id} BITMAP "skin/{name}"\n')
    write_icon(os.path.join(args.out, "ostrane.ico"))
    with open(os.path.join(args.out, "skin.rc"), "w", encoding="utf-8") as out:
        out.writelines(lines)
    return 0


if __name__ == "__main__":
    sys.exit(main())
