#!/usr/bin/env python3
"""Draws the upgrade windows' pictures with the standard library only:

  SidePicture.bmp      118 x 218, 256 colours, run-length encoded: the strip beside the wizard's
                       pages (a tenth of its size with 24 bits, and the platform's bitmap loader
                       reads it as it is)
  UpgradeQuestion.ico  32 x 32, 32 bits with alpha: a new version is out (an arrow upwards)
  UpgradePassword.ico  32 x 32, 32 bits with alpha: a protected file (a padlock)

Run it from anywhere; it writes the files next to itself. Each pixel is sampled 4 x 4 times
so that edges are smooth.
"""

import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLES = 4


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def render(width, height, shade):
    """shade(x, y) gives (r, g, b, a) for a point; answers rows top-down of averaged pixels."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            total = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    r, g, b, a = shade(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
                    total[0] += r * a
                    total[1] += g * a
                    total[2] += b * a
                    total[3] += a
            alpha = total[3] / (SAMPLES * SAMPLES)
            if total[3] > 0:
                colour = tuple(round(c / total[3]) for c in total[:3])
            else:
                colour = (0, 0, 0)
            row.append(colour + (round(alpha * 255),))
        rows.append(row)
    return rows


def inside_polygon(x, y, points):
    inside = False
    for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


def side_picture(x, y):
    top, bottom = (38, 112, 170), (14, 38, 82)
    colour = mix(top, bottom, y / 218)
    # Rings spreading from the lower left: sound leaving a speaker.
    ring = math.hypot(x + 10, y - 190)
    if int(ring) % 34 < 3:
        colour = mix(colour, (120, 190, 235), 0.35)
    # A disc with a downward arrow above it: files arriving.
    disc = math.hypot(x - 59, y - 150)
    if disc < 30:
        colour = mix(colour, (226, 236, 245), 0.9)
        if disc < 6:
            colour = (14, 38, 82)
    arrow = [(49, 40), (69, 40), (69, 82), (84, 82), (59, 110), (34, 82), (49, 82)]
    if inside_polygon(x, y, arrow):
        colour = (250, 196, 60)
    return colour + (1.0,)


def question_icon(x, y):
    d = math.hypot(x - 16, y - 16)
    if d > 15:
        return (0, 0, 0, 0.0)
    colour = mix((60, 180, 90), (24, 110, 52), y / 32)
    arrow = [(16, 5), (26, 16), (20, 16), (20, 27), (12, 27), (12, 16), (6, 16)]
    if inside_polygon(x, y, arrow):
        colour = (255, 255, 255)
    elif d > 13.5:
        colour = (16, 80, 36)
    return colour + (1.0,)


def password_icon(x, y):
    body = 6 <= x <= 26 and 14 <= y <= 29
    shackle = math.hypot(x - 16, y - 13)
    if body:
        colour = mix((250, 205, 70), (200, 140, 20), (y - 14) / 15)
        if math.hypot(x - 16, y - 20) < 2.5 or (15 <= x <= 17 and 20 <= y <= 25):
            colour = (70, 45, 10)
        return colour + (1.0,)
    if y < 14 and 6 <= shackle <= 9:
        return (150, 150, 160, 1.0)
    return (0, 0, 0, 0.0)


def distance(a, b):
    return sum((x - y) ** 2 for x, y in zip(a, b))


def palette_of(rows):
    """256 colours: the most used ones, then one by one the colour farthest from those chosen,
    so that no smoothed edge is far off; and each pixel's index of the nearest of them."""
    counts = {}
    for row in rows:
        for pixel in row:
            counts[pixel[:3]] = counts.get(pixel[:3], 0) + 1
    colours = sorted(counts, key=lambda colour: -counts[colour])
    palette = colours[:160]
    gap = {colour: min(distance(colour, chosen) for chosen in palette) for colour in colours}
    while len(palette) < min(256, len(colours)):
        farthest = max(gap, key=gap.get)
        palette.append(farthest)
        for colour in gap:
            gap[colour] = min(gap[colour], distance(colour, farthest))
    index = {colour: min(range(len(palette)), key=lambda n: distance(palette[n], colour)) for colour in colours}
    return palette, [[index[pixel[:3]] for pixel in row] for row in rows]


def rle8_row(indices):
    """One row in 8-bit run-length encoding: runs of one index, literal stretches of at least
    three in absolute mode (padded to a word), and the end-of-line mark."""
    out = bytearray()
    literal = []

    def flush_literal():
        while literal:
            part = literal[:255]
            del literal[:255]
            if len(part) < 3:
                for value in part:
                    out.extend((1, value))
            else:
                out.extend((0, len(part)))
                out.extend(part)
                out.extend(b"\0" * (len(part) % 2))

    position = 0
    while position < len(indices):
        run = 1
        while position + run < len(indices) and run < 255 and indices[position + run] == indices[position]:
            run += 1
        if run >= 3:
            flush_literal()
            out.extend((run, indices[position]))
        else:
            literal.extend(indices[position:position + run])
        position += run
    flush_literal()
    return bytes(out) + b"\0\0"


def rle8_decode(data, width, height):
    """The rows (bottom-up) the platform reads from the encoding: checks the writer."""
    rows, row, position = [], [], 0
    while True:
        count, value = data[position], data[position + 1]
        position += 2
        if count:
            row.extend([value] * count)
        elif value == 0:
            rows.append(row)
            row = []
        elif value == 1:
            break
        else:
            row.extend(data[position:position + value])
            position += value + value % 2
    assert len(rows) == height and all(len(line) == width for line in rows)
    return rows


def write_bmp(path, rows):
    height, width = len(rows), len(rows[0])
    palette, indices = palette_of(rows)
    bottom_up = list(reversed(indices))
    pixels = b"".join(rle8_row(row) for row in bottom_up) + b"\0\1"
    assert rle8_decode(pixels, width, height) == bottom_up
    colours = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 1, len(pixels), 2835, 2835,
                       len(palette), 0)
    offset = 14 + len(info) + len(colours)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    with open(path, "wb") as out:
        out.write(header + info + colours + pixels)


def write_ico(path, rows):
    height, width = len(rows), len(rows[0])
    colour = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            colour += bytes((b, g, r, a))
    mask = bytearray()
    for row in reversed(rows):
        bits = 0
        line = bytearray()
        for index, (_, _, _, a) in enumerate(row):
            bits = (bits << 1) | (1 if a == 0 else 0)
            if index % 8 == 7:
                line.append(bits)
                bits = 0
        line += b"\0" * (-len(line) % 4)
        mask += line
    info = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    image = info + colour + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width, height, 0, 0, 1, 32, len(image), 6 + 16)
    with open(path, "wb") as out:
        out.write(directory + entry + image)


def main():
    write_bmp(os.path.join(HERE, "SidePicture.bmp"), render(118, 218, side_picture))
    write_ico(os.path.join(HERE, "UpgradeQuestion.ico"), render(32, 32, question_icon))
    write_ico(os.path.join(HERE, "UpgradePassword.ico"), render(32, 32, password_icon))


if __name__ == "__main__":
    main()
