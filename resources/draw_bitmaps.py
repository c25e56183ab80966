#!/usr/bin/env python3
"""Draws the program's bitmaps as XPM files next to this script.

The XPMs are kept in the repository; run this again only after changing a
drawing here:  python3 resources/draw_bitmaps.py
"""

import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))

WHITE = "#FFFFFF"
BLACK = "#000000"
RED = "#D01818"
GREY = "#A0A0A0"

# Letters of the marks, 9 x 13, two-pixel strokes; placed in the middle of
# the 19 x 19 square.
LETTERS = {
    "1": """
....##...
...###...
..####...
....##...
....##...
....##...
....##...
....##...
....##...
....##...
....##...
....##...
..######.
""",
    "2": """
..#####..
.##...##.
##.....##
.......##
.......##
......##.
.....##..
....##...
...##....
..##.....
.##......
##.......
#########
""",
    "3": """
.######..
##....##.
......##.
......##.
.....##..
..####...
.....##..
......##.
.......##
.......##
......##.
##....##.
.######..
""",
    "4": """
.....##..
....###..
...####..
..##.##..
.##..##..
##...##..
##...##..
#########
#########
.....##..
.....##..
.....##..
.....##..
""",
    "5": """
#########
##.......
##.......
##.......
#######..
......##.
.......##
.......##
.......##
.......##
##.....##
.##...##.
..#####..
""",
    "6": """
...####..
..##.....
.##......
##.......
##.......
##.####..
###...##.
##.....##
##.....##
##.....##
##.....##
.##...##.
..#####..
""",
    "7": """
#########
.......##
......##.
......##.
.....##..
.....##..
....##...
....##...
...##....
...##....
...##....
...##....
...##....
""",
    "8": """
..#####..
.##...##.
##.....##
##.....##
.##...##.
..#####..
.##...##.
##.....##
##.....##
##.....##
##.....##
.##...##.
..#####..
""",
    "9": """
..#####..
.##...##.
##.....##
##.....##
##.....##
##.....##
.##...###
..####.##
.......##
.......##
......##.
.....##..
..####...
""",
    "G": """
..#####..
.##...##.
##.....##
##.......
##.......
##.......
##..#####
##..#####
##.....##
##.....##
##.....##
.##...###
..####.##
""",
    "F": """
#########
#########
##.......
##.......
##.......
##.......
#######..
#######..
##.......
##.......
##.......
##.......
##.......
""",
}

# 5 x 7 letters of the database file icon's label.
SMALL = {
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
}

# Half-widths of the bowling pin, rows 0 to 31 of an 18 x 32 picture:
# round head, thin neck, wide belly, narrower base.
PIN_HALF = [0, 2, 3, 4, 4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 4, 5,
            5, 6, 6, 7, 7, 7, 7, 7, 7, 6, 6, 6, 5, 5, 4, 0]
PIN_BANDS = (10, 12)                              # rows of the red neck bands
PIN_EMBLEM = {(16, 8), (16, 9), (17, 7), (17, 8), (17, 9), (17, 10),
              (18, 8), (18, 9)}                   # small red diamond (row, col)


class Canvas:
    def __init__(self, width, height, fill):
        self.w, self.h = width, height
        self.px = [[fill] * width for _ in range(height)]

    def set(self, x, y, colour):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = colour

    def get(self, x, y):
        return self.px[y][x]

    def disc(self, cx, cy, r, colour):
        """Pixels whose centre lies within r of (cx, cy)."""
        for y in range(self.h):
            for x in range(self.w):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.set(x, y, colour)

    def write_xpm(self, path, name):
        colours = []
        for row in self.px:
            for c in row:
                if c not in colours:
                    colours.append(c)
        fixed = {WHITE: ".", BLACK: "#", None: " ", RED: "r", GREY: "g"}
        key = {}
        for c in colours:
            key[c] = fixed.get(c) or next(
                ch for ch in "abcdefhijklmnopq" if ch not in key.values())
        lines = ["/* XPM */", "static const char *const %s[] = {" % name,
                 '"%d %d %d 1",' % (self.w, self.h, len(colours))]
        for c in colours:
            lines.append('"%s c %s",' % (key[c], "None" if c is None else c))
        rows = ['"%s"' % "".join(key[c] for c in row) for row in self.px]
        lines.append(",\n".join(rows))
        lines.append("};")
        with open(path, "w", newline="\n") as f:
            f.write("\n".join(lines) + "\n")


def letter_glyph(ch):
    c = Canvas(19, 19, WHITE)
    rows = LETTERS[ch].strip().splitlines()
    assert len(rows) == 13 and all(len(r) == 9 for r in rows), ch
    for y, row in enumerate(rows):
        for x, p in enumerate(row):
            if p == "#":
                c.set(x + 5, y + 3, BLACK)
    return c


def spare_glyph():
    # Lower-right half, cut by the diagonal from lower-left to upper-right.
    c = Canvas(19, 19, WHITE)
    for y in range(19):
        for x in range(19):
            if x + y >= 18:
                c.set(x, y, BLACK)
    return c


def strike_glyph():
    # Two triangles standing on the left and right edges, tips meeting in
    # the middle; the corners stay white.
    c = Canvas(19, 19, WHITE)
    for y in range(19):
        for x in range(1, 18):
            dx = abs(x - 9)
            if abs(y - 9) <= round(dx * 7 / 8):
                c.set(x, y, BLACK)
    return c


def dash_glyph():
    c = Canvas(18, 19, WHITE)
    for y in range(8, 11):
        for x in range(4, 14):
            c.set(x, y, BLACK)
    return c


def pin_shape():
    """Set of (x, y) inside the pin, 18 x 32, centred between columns 8 and 9."""
    inside = set()
    for y, half in enumerate(PIN_HALF):
        for x in range(9 - half, 9 + half):
            inside.add((x, y))
    return inside


def draw_pin(c, ox, oy, fill):
    inside = pin_shape()
    for (x, y) in inside:
        edge = any((x + dx, y + dy) not in inside
                   for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
        if edge:
            colour = BLACK
        elif y in PIN_BANDS or (y, x) in PIN_EMBLEM:
            colour = RED
        else:
            colour = fill
        c.set(x + ox, y + oy, colour)


def pin_picture(state):
    c = Canvas(18, 32, WHITE)
    if state == 1:
        draw_pin(c, 0, 0, WHITE)
    elif state == 2:
        c.disc(9.0, 21.0, 2.6, BLACK)
    else:
        draw_pin(c, 0, 0, GREY)
    return c


def program_icon():
    c = Canvas(32, 32, None)
    ball, hole = "#1A2A6C", "#050A20"
    c.disc(20.5, 19.5, 10.7, ball)
    for hx, hy in ((19.5, 13.5), (24.5, 12.5), (24.0, 17.5)):
        c.disc(hx, hy, 1.6, hole)
    draw_pin(c, 1, 0, WHITE)
    return c


def db_file_icon():
    c = Canvas(32, 32, None)
    body, top, line = "#A8A8A8", "#D8D8D8", "#404040"
    left, right, y_top, y_bottom, ry = 4, 27, 7, 26, 3.0
    cx, rx = (left + right + 1) / 2, (right - left + 1) / 2
    # The body, then its rounded bottom, then the lighter lid on top.
    for y in range(32):
        for x in range(left, right + 1):
            u = (x + 0.5 - cx) / rx
            if y_top <= y + 0.5 <= y_bottom:
                c.set(x, y, body)
            elif y + 0.5 > y_bottom and ((y + 0.5 - y_bottom) / ry) ** 2 + u * u <= 1:
                c.set(x, y, body)
            if ((y + 0.5 - y_top) / ry) ** 2 + u * u <= 1:
                c.set(x, y, top)
    # Outline: any drawn pixel next to background or, on the lid, next to the body.
    snapshot = [row[:] for row in c.px]
    for y in range(32):
        for x in range(32):
            here = snapshot[y][x]
            if here is None:
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                nx, ny = x + dx, y + dy
                there = snapshot[ny][nx] if 0 <= nx < 32 and 0 <= ny < 32 else None
                if there is None or (here == top and there == body):
                    c.set(x, y, line)
                    break
    x0 = 7
    for ch in "DBF":
        for y, row in enumerate(SMALL[ch]):
            for x, p in enumerate(row):
                if p == "#":
                    c.set(x0 + x, 14 + y, BLACK)
        x0 += 6
    return c


def main():
    marks = os.path.join(HERE, "marks")
    pins = os.path.join(HERE, "pins")
    icons = os.path.join(HERE, "icons")
    for d in (marks, pins, icons):
        os.makedirs(d, exist_ok=True)
    glyphs = {100 + d: letter_glyph(str(d)) for d in range(1, 10)}
    glyphs[110] = letter_glyph("G")
    glyphs[111] = letter_glyph("F")
    glyphs[112] = spare_glyph()
    glyphs[113] = strike_glyph()
    glyphs[114] = dash_glyph()
    for number, canvas in glyphs.items():
        canvas.write_xpm(os.path.join(marks, "%d.xpm" % number), "mark_%d" % number)
    for state in (1, 2, 3):
        pin_picture(state).write_xpm(os.path.join(pins, "%d.xpm" % state), "pin_%d" % state)
    program_icon().write_xpm(os.path.join(icons, "pinvora.xpm"), "pinvora")
    db_file_icon().write_xpm(os.path.join(icons, "dbfile.xpm"), "dbfile")


if __name__ == "__main__":
    main()
