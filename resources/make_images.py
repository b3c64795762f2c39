#!/usr/bin/env python3
"""Draws the client's images: the default skin (resources/skin/Full: bitmaps and skin.ini),
the caption buttons, the program icon and the tray icon (resources/images).

Standard library only. Run it again after changing a colour or a shape; its output is
committed, so the build does not need Python.
"""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SKIN = os.path.join(HERE, "skin", "Full")
IMAGES = os.path.join(HERE, "images")

# One palette for everything: a dark slate frame, a mint accent, light bodies.
SLATE = (0x1F, 0x23, 0x2A)
SLATE_LIGHT = (0x2C, 0x31, 0x3A)
SLATE_DARK = (0x14, 0x17, 0x1C)
MIST = (0xAE, 0xB4, 0xBE)
WHITE = (0xFF, 0xFF, 0xFF)
ACCENT = (0x2E, 0xC4, 0xA6)
ACCENT_DARK = (0x22, 0x9A, 0x82)
ALERT = (0xD9, 0x44, 0x3A)
ALERT_DARK = (0xA8, 0x33, 0x2B)
BODY = (0xF5, 0xF6, 0xF8)
PAPER = (0xFA, 0xFB, 0xFC)
LINE = (0xD5, 0xD8, 0xDD)
LINE_DARK = (0xB4, 0xBA, 0xC3)
INK = (0x2B, 0x2F, 0x36)
INK_DIM = (0xA0, 0xA6, 0xAF)
TRACK = (0xEC, 0xEE, 0xF1)
THUMB = (0xC3, 0xC8, 0xCF)
THUMB_HOT = (0xAA, 0xB0, 0xB9)


class Canvas:
    """RGBA pixels, top row first; shapes are drawn with 4 x 4 supersampling."""

    def __init__(self, width, height, color=(0, 0, 0), alpha=255):
        self.width = width
        self.height = height
        self.pixels = [[(color[0], color[1], color[2], alpha) for _ in range(width)] for _ in range(height)]

    def blend(self, x, y, color, coverage):
        if coverage <= 0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        r, g, b, a = self.pixels[y][x]
        out_a = coverage + a / 255 * (1 - coverage)
        if out_a <= 0:
            return
        mix = [(color[i] * coverage + (r, g, b)[i] * a / 255 * (1 - coverage)) / out_a for i in range(3)]
        self.pixels[y][x] = (round(mix[0]), round(mix[1]), round(mix[2]), round(out_a * 255))

    def shape(self, inside, color, box=None):
        """Fills the points for which inside(x, y) holds (pixel centres at +0.5)."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                hits = sum(inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4) for i in range(4) for j in range(4))
                self.blend(x, y, color, hits / 16)

    def rect(self, x, y, w, h, color):
        for row in range(y, y + h):
            for column in range(x, x + w):
                self.blend(column, row, color, 1)

    def frame(self, x, y, w, h, color):
        self.rect(x, y, w, 1, color)
        self.rect(x, y + h - 1, w, 1, color)
        self.rect(x, y, 1, h, color)
        self.rect(x + w - 1, y, 1, h, color)

    def paste(self, other, x, y):
        for row in range(other.height):
            for column in range(other.width):
                self.pixels[y + row][x + column] = other.pixels[row][column]


def rounded(x0, y0, x1, y1, radius):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
    return inside


def segment(ax, ay, bx, by, half_width):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        px, py = ax + t * dx, ay + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= half_width ** 2
    return inside


def triangle(points):
    (ax, ay), (bx, by), (cx, cy) = points

    def side(px, py, qx, qy, x, y):
        return (qx - px) * (y - py) - (qy - py) * (x - px)

    def inside(x, y):
        d1 = side(ax, ay, bx, by, x, y)
        d2 = side(bx, by, cx, cy, x, y)
        d3 = side(cx, cy, ax, ay, x, y)
        return not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0))
    return inside


# ---- files ---------------------------------------------------------------------------------

def bmp_bytes(canvas):
    """A 24-bit bottom-up BMP file."""
    stride = (canvas.width * 3 + 3) // 4 * 4
    rows = []
    for row in reversed(canvas.pixels):
        data = bytearray()
        for r, g, b, _ in row:
            data += bytes((b, g, r))
        data += b"\0" * (stride - len(data))
        rows.append(bytes(data))
    pixels = b"".join(rows)
    header = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(header) + len(pixels), 0, 0, 14 + len(header)) + header + pixels


def write(path, data):
    with open(path, "wb") as out:
        out.write(data)


def and_mask(canvas):
    stride = (canvas.width + 31) // 32 * 4
    data = bytearray()
    for row in reversed(canvas.pixels):
        bits = bytearray(stride)
        for x, (_, _, _, a) in enumerate(row):
            if a < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        data += bits
    return bytes(data)


def icon_image_32(canvas):
    header = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    data = bytearray()
    for row in reversed(canvas.pixels):
        for r, g, b, a in row:
            data += bytes((b, g, r, a))
    return header + bytes(data) + and_mask(canvas)


def nearest(palette, color):
    return min(range(len(palette)), key=lambda i: sum((palette[i][k] - color[k]) ** 2 for k in range(3)))


def icon_image_4(canvas, palette):
    """16 colours; the mask carries transparency, partly covered pixels blend onto SLATE."""
    header = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    stride = (canvas.width * 4 + 31) // 32 * 4
    data = bytearray()
    for row in reversed(canvas.pixels):
        line = bytearray(stride)
        for x, (r, g, b, a) in enumerate(row):
            if a < 128:
                index = 0
            else:
                k = a / 255
                index = nearest(palette, tuple(round(c * k + s * (1 - k)) for c, s in zip((r, g, b), SLATE)))
            line[x // 2] |= index << (4 if x % 2 == 0 else 0)
        data += line
    return header + table + bytes(data) + and_mask(canvas)


def png_bytes(canvas):
    raw = b"".join(b"\0" + bytes(v for pixel in row for v in pixel) for row in canvas.pixels)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def ico_bytes(images):
    """images: (size, bits per pixel, palette size, encoded image)."""
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    body = b""
    for size, bits, colors, data in images:
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, colors, 0, 1, bits, len(data), offset)
        offset += len(data)
        body += data
    return directory + body


# ---- the program's mark: a dark rounded square with mint equaliser bars ---------------------

def mark(size):
    canvas = Canvas(size, size, alpha=0)
    s = size / 16
    canvas.shape(rounded(0.5 * s, 0.5 * s, 15.5 * s, 15.5 * s, 3.2 * s), SLATE)
    # A soft light from the top, keeping each pixel's coverage.
    for y, row in enumerate(canvas.pixels):
        light = max(0.0, 1 - y / (0.6 * size))
        for x, (r, g, b, a) in enumerate(row):
            row[x] = tuple(round(c + (l - c) * light) for c, l in zip((r, g, b), SLATE_LIGHT)) + (a,)
    bars = [(3, 7), (6, 4), (9, 6), (12, 9)]
    for left, top in bars:
        canvas.shape(rounded(left * s, top * s, (left + 2) * s, 13 * s, 0.6 * s if size > 16 else 0), ACCENT)
    return canvas


def write_icons():
    palette = [(0, 0, 0), SLATE, SLATE_LIGHT, SLATE_DARK, ACCENT, ACCENT_DARK, MIST, WHITE,
               (0x80, 0x80, 0x80), (0xC0, 0xC0, 0xC0), (0x80, 0, 0), (0, 0x80, 0), (0, 0, 0x80),
               (0x80, 0x80, 0), (0, 0x80, 0x80), (0x80, 0, 0x80)]
    program = [(16, 32, 0, icon_image_32(mark(16))), (32, 32, 0, icon_image_32(mark(32))),
               (48, 32, 0, icon_image_32(mark(48))), (256, 32, 0, png_bytes(mark(256)))]
    write(os.path.join(IMAGES, "Vokaro.ico"), ico_bytes(program))
    tray = mark(16)
    write(os.path.join(IMAGES, "Tray.ico"),
          ico_bytes([(16, 4, 16, icon_image_4(tray, palette)), (16, 32, 0, icon_image_32(tray))]))


# ---- caption buttons: 36 x 15 close, 26 x 15 minimise and option ----------------------------

def caption_button(width, glyph, state, height=15):
    backgrounds = {"normal": SLATE, "hot": ALERT if glyph == "close" else SLATE_LIGHT,
                   "pressed": ALERT_DARK if glyph == "close" else SLATE_DARK}
    colors = {"normal": MIST, "hot": WHITE, "pressed": WHITE if glyph == "close" else ACCENT}
    canvas = Canvas(width, height, backgrounds[state])
    ink = colors[state]
    cx = width / 2
    cy = height / 2
    if glyph == "close":
        canvas.shape(segment(cx - 3.5, cy - 3.5, cx + 3.5, cy + 3.5, 0.75), ink)
        canvas.shape(segment(cx - 3.5, cy + 3.5, cx + 3.5, cy - 3.5, 0.75), ink)
    elif glyph == "minimize":
        canvas.rect(round(cx) - 4, round(cy) + 2, 8, 2, ink)
    elif glyph == "maximize":
        left, top = round(cx) - 4, round(cy) - 4
        canvas.frame(left, top, 8, 8, ink)
        canvas.rect(left, top + 1, 8, 1, ink)
    elif glyph == "option":
        canvas.shape(triangle([(cx - 4, cy - 1.5), (cx + 4, cy - 1.5), (cx, cy + 3)]), ink)
    return canvas


def write_caption_buttons():
    for glyph, width in (("close", 36), ("minimize", 26), ("option", 26)):
        for state in ("normal", "hot", "pressed"):
            name = "Btn%s%s.bmp" % (glyph.capitalize(), state.capitalize())
            write(os.path.join(IMAGES, name), bmp_bytes(caption_button(width, glyph, state)))


# ---- the skin -------------------------------------------------------------------------------

class Strip:
    """Tiles of one size side by side in one bitmap, each named as an area of the element."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.tiles = []

    def add(self, name, canvas):
        self.tiles.append((name, canvas))

    def save(self, file_name):
        sheet = Canvas(self.width * len(self.tiles), self.height)
        for index, (_, canvas) in enumerate(self.tiles):
            sheet.paste(canvas, index * self.width, 0)
        write(os.path.join(SKIN, file_name), bmp_bytes(sheet))
        return ["%s=%d,0,%d,%d" % (name, index * self.width, self.width, self.height)
                for index, (name, _) in enumerate(self.tiles)]


def bordered(width, height, fill, border, top_light=None):
    canvas = Canvas(width, height, fill)
    if top_light:
        canvas.rect(1, 1, width - 2, 1, top_light)
    canvas.frame(0, 0, width, height, border)
    return canvas


def hex_color(color):
    return "#%02X%02X%02X" % color


def element(name, file_name, strip, margins=None, colors=None, font=None):
    lines = ["[%s]" % name, "bitmap=%s" % file_name] + strip.save(file_name)
    if margins:
        lines.append("margins=%d,%d,%d,%d" % margins)
    for key, color in (colors or {}).items():
        lines.append("%s=%s" % (key, hex_color(color)))
    if font:
        lines.append("font=%s" % font)
    return lines


def push_states(width, height):
    strip = Strip(width, height)
    strip.add("normal", bordered(width, height, PAPER, LINE_DARK, WHITE))
    strip.add("hot", bordered(width, height, WHITE, ACCENT, WHITE))
    strip.add("pressed", bordered(width, height, TRACK, ACCENT_DARK))
    strip.add("disabled", bordered(width, height, BODY, LINE))
    return strip


def scrollbar(vertical):
    size = 16
    strip = Strip(size, size)
    strip.add("track", Canvas(size, size, TRACK))
    for state, color in (("", THUMB), (".hot", THUMB_HOT), (".pressed", ACCENT)):
        canvas = Canvas(size, size, TRACK)
        box = (4, 1, 12, 15) if vertical else (1, 4, 15, 12)
        canvas.shape(rounded(box[0], box[1], box[2], box[3], 3), color)
        strip.add("thumb" + state, canvas)
    arrows = (("up", [(4, 10), (12, 10), (8, 5.5)]), ("down", [(4, 6), (12, 6), (8, 10.5)])) if vertical else \
        (("left", [(10, 4), (10, 12), (5.5, 8)]), ("right", [(6, 4), (6, 12), (10.5, 8)]))
    for part, points in arrows:
        for state, color in (("", INK_DIM), (".hot", INK), (".pressed", ACCENT_DARK)):
            canvas = Canvas(size, size, TRACK)
            canvas.shape(triangle(points), color)
            strip.add(part + state, canvas)
    strip.add("normal", Canvas(size, size, TRACK))
    return strip


def mark_box(radio, checked, state):
    canvas = Canvas(13, 13, PAPER)
    border = {"normal": LINE_DARK, "hot": ACCENT, "pressed": ACCENT_DARK, "disabled": LINE}[state]
    fill = TRACK if state == "pressed" else BODY if state == "disabled" else WHITE
    ink = INK_DIM if state == "disabled" else ACCENT_DARK
    if radio:
        canvas.shape(lambda x, y: (x - 6.5) ** 2 + (y - 6.5) ** 2 <= 6.3 ** 2, border)
        canvas.shape(lambda x, y: (x - 6.5) ** 2 + (y - 6.5) ** 2 <= 5.2 ** 2, fill)
        if checked:
            canvas.shape(lambda x, y: (x - 6.5) ** 2 + (y - 6.5) ** 2 <= 2.8 ** 2, ink)
    else:
        canvas.rect(0, 0, 13, 13, border)
        canvas.rect(1, 1, 11, 11, fill)
        if checked:
            canvas.shape(segment(3, 6.5, 5.5, 9, 0.9), ink)
            canvas.shape(segment(5.5, 9, 10, 3.8, 0.9), ink)
    return canvas


def marks(radio):
    strip = Strip(13, 13)
    for checked in (False, True):
        for state in ("normal", "hot", "pressed", "disabled"):
            strip.add(("checked." + state) if checked else state, mark_box(radio, checked, state))
    return strip


def tab_states():
    strip = Strip(24, 22)
    strip.add("normal", bordered(24, 22, BODY, LINE))
    strip.add("hot", bordered(24, 22, PAPER, LINE_DARK))
    selected = bordered(24, 22, WHITE, LINE_DARK)
    selected.rect(1, 0, 22, 2, ACCENT)
    strip.add("pressed", selected)
    strip.add("disabled", bordered(24, 22, BODY, LINE))
    return strip


def write_skin():
    lines = ["; The default skin. Made by resources/make_images.py; change that, not this file.",
             "[skin]", "name=Full", ""]

    form = Strip(16, 16)
    form.add("normal", bordered(16, 16, BODY, SLATE))
    lines += element("form", "form.bmp", form, (1, 1, 1, 1)) + [""]

    caption = Strip(16, 15)
    strip = Canvas(16, 15, SLATE)
    strip.rect(0, 0, 16, 1, SLATE_LIGHT)
    strip.rect(0, 14, 16, 1, SLATE_DARK)
    caption.add("normal", strip)
    lines += element("caption_panel", "caption.bmp", caption, (0, 1, 0, 1),
                     {"color": SLATE, "textcolor": MIST}, "新宋体,-12,bold") + [""]

    button = Strip(26, 15)
    for state in ("normal", "hot", "pressed"):
        button.add(state, caption_button(26, "none", state))
    lines += element("button", "button.bmp", button, None, {"textcolor": MIST}) + [""]

    panel = Strip(16, 16)
    panel.add("normal", bordered(16, 16, BODY, LINE))
    lines += element("panel", "panel.bmp", panel, (1, 1, 1, 1), {"color": BODY, "textcolor": INK}) + [""]

    lines += element("resizebutton", "pushbutton.bmp", push_states(24, 22), (3, 3, 3, 3),
                     {"textcolor": INK, "disabledtextcolor": INK_DIM}) + [""]
    lines += element("vscrollbar", "vscrollbar.bmp", scrollbar(True)) + [""]
    lines += element("hscrollbar", "hscrollbar.bmp", scrollbar(False)) + [""]

    edit = Strip(16, 16)
    edit.add("normal", bordered(16, 16, WHITE, LINE_DARK))
    edit.add("hot", bordered(16, 16, WHITE, ACCENT))
    edit.add("disabled", bordered(16, 16, BODY, LINE))
    lines += element("memo", "edit.bmp", edit, (1, 1, 1, 1), {"textcolor": INK}) + [""]
    lines += element("listbox", "edit.bmp", edit, (1, 1, 1, 1), {"textcolor": INK}) + [""]
    lines += element("checkbox", "checkbox.bmp", marks(False), None, {"textcolor": INK}) + [""]
    lines += element("radiobox", "radiobox.bmp", marks(True), None, {"textcolor": INK}) + [""]
    lines += element("tab", "tab.bmp", tab_states(), (2, 3, 2, 2), {"textcolor": INK}) + [""]
    band = Strip(16, 18)
    active = Canvas(16, 18, SLATE)
    active.rect(0, 0, 16, 1, SLATE_LIGHT)
    band.add("normal", active)
    band.add("disabled", Canvas(16, 18, SLATE_LIGHT))
    lines += element("caption", "formcaption.bmp", band, (0, 1, 0, 0), {"textcolor": MIST}, "新宋体,-12,bold") + [""]
    for glyph in ("close", "maximize", "minimize"):
        icon = Strip(18, 18)
        for state in ("normal", "hot", "pressed"):
            icon.add(state, caption_button(18, glyph, state, 18))
        lines += element(glyph + "button", glyph + "button.bmp", icon) + [""]

    lines += ["[stdlabel]", "textcolor=%s" % hex_color(INK), "disabledtextcolor=%s" % hex_color(INK_DIM), ""]

    item = Strip(16, 24)
    item.add("normal", Canvas(16, 24, PAPER))
    hot = Canvas(16, 24, PAPER)
    hot.rect(2, 1, 12, 22, ACCENT)
    item.add("hot", hot)
    item.add("disabled", Canvas(16, 24, PAPER))
    lines += element("menuitem", "menuitem.bmp", item, (3, 2, 3, 2),
                     {"textcolor": INK, "hottextcolor": WHITE, "disabledtextcolor": INK_DIM}) + [""]
    separator = Strip(16, 7)
    line = Canvas(16, 7, PAPER)
    line.rect(0, 3, 16, 1, LINE)
    separator.add("normal", line)
    lines += element("menuseparator", "menuseparator.bmp", separator, (2, 0, 2, 0))

    write(os.path.join(SKIN, "skin.ini"), ("\r\n".join(lines) + "\r\n").encode("gbk"))


if __name__ == "__main__":
    os.makedirs(SKIN, exist_ok=True)
    os.makedirs(IMAGES, exist_ok=True)
    write_icons()
    write_caption_buttons()
    write_skin()
