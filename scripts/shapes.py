#!/usr/bin/env python3
"""Draws the ready shapes of samples/ as saved puzzles (*.PUZ).

Each shape is a test on a point of the plane, x to the right and y upwards,
both from -1 to 1 across the box grid of 22 rows of 23 letters (a letter
cell is about as wide as it is high on the screen, so a circle stays
round). A letter cell is open when its centre is inside the shape.

A saved puzzle holds the heading on line 1, two blank lines, then screen
rows 1 to 22; grid column c (1 to 46) stands at screen column c + 33 and
letter k (1 to 23) in grid column 2k. Lines end in CR LF.

    scripts/shapes.py [FOLDER]     write the files (default samples)
    scripts/shapes.py --show       print each shape as text
"""
import math
import os
import sys

ROWS, LETTERS = 22, 23
HEADING = " " * 28 + "*** WORD SEARCH PUZZLE ***"


def inside_polygon(x, y, points):
    inside = False
    for i in range(len(points)):
        (x1, y1), (x2, y2) = points[i], points[i - 1]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


def ellipse(x, y, cx, cy, rx, ry):
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def heart(x, y):
    x, y = x * 1.3, y * 1.3 + 0.2
    return (x * x + y * y - 1) ** 3 - x * x * y ** 3 <= 0


def star(x, y):
    outer, inner = 1.12, 0.64
    points = []
    for i in range(10):
        a = math.pi / 2 + i * math.pi / 5
        r = outer if i % 2 == 0 else inner
        points.append((r * math.cos(a), r * math.sin(a) - 0.1))
    return inside_polygon(x, y, points)


def circle(x, y):
    return x * x + y * y <= 1.0


def diamond(x, y):
    return abs(x) / 1.0 + abs(y) / 1.0 <= 1.04


def tree(x, y):
    # Three tiers of branches over a trunk.
    if abs(x) <= 0.2 and -1 <= y <= -0.6:
        return True
    tiers = [(1.0, 0.2, 0.65), (0.6, -0.25, 0.9), (0.15, -0.7, 1.0)]
    return any(bottom <= y <= top and abs(x) <= half * (top - y) / (top - bottom) + 0.15
               for top, bottom, half in tiers)


def apple(x, y):
    body = ellipse(x, y, -0.42, -0.1, 0.6, 0.8) or ellipse(x, y, 0.42, -0.1, 0.6, 0.8) \
        or ellipse(x, y, 0, -0.2, 0.8, 0.75)
    dent = ellipse(x, y, 0, 0.82, 0.16, 0.2)
    stem = abs(x - 0.04) <= 0.09 and 0.6 <= y <= 1.0
    leaf = ellipse(x, y, 0.36, 0.86, 0.26, 0.1)
    return (body and not dent) or stem or leaf


def house(x, y):
    walls = abs(x) <= 0.78 and -1 <= y <= 0.15
    roof = 0.15 <= y <= 1.0 and abs(x) <= 1.0 * (1.0 - y) / 0.85
    chimney = 0.5 <= x <= 0.72 and 0.3 <= y <= 0.9
    return walls or roof or chimney


def fish(x, y):
    body = ellipse(x, y, 0.2, 0, 0.8, 0.72)
    tail = inside_polygon(x, y, [(-0.4, 0), (-1.0, 0.7), (-1.0, -0.7)])
    fin = inside_polygon(x, y, [(-0.1, 0.6), (0.3, 0.6), (0.0, 0.95)])
    eye = ellipse(x, y, 0.68, 0.1, 0.06, 0.06)
    return (body or tail or fin) and not eye


def moon(x, y):
    return circle(x, y) and not ellipse(x, y, 0.7, 0.22, 0.66, 0.66)


def butterfly(x, y):
    a = abs(x)
    upper = ellipse(a, y, 0.52, 0.38, 0.5, 0.55) and y <= 0.3 + 1.2 * a
    lower = ellipse(a, y, 0.38, -0.5, 0.38, 0.45)
    body = a <= 0.09 and -0.95 <= y <= 0.55
    feelers = 0.55 <= y <= 0.95 and abs(a - (y - 0.55) * 0.8) <= 0.06
    return upper or lower or body or feelers


SHAPES = {
    "HEART": heart,
    "STAR": star,
    "CIRCLE": circle,
    "DIAMOND": diamond,
    "TREE": tree,
    "APPLE": apple,
    "HOUSE": house,
    "FISH": fish,
    "MOON": moon,
    "BUTTERFL": butterfly,
}


def cells(test):
    """The shape's rows, top first: a list of 23 booleans each."""
    rows = []
    for r in range(ROWS):
        y = 1 - (r + 0.5) * 2 / ROWS
        rows.append([test(-1 + (k + 0.5) * 2 / LETTERS, y) for k in range(LETTERS)])
    return rows


def file_text(rows):
    lines = [HEADING, "", ""]
    for row in rows:
        line = [" "] * 79
        for k, open_ in enumerate(row):
            if open_:
                line[2 * (k + 1) + 33 - 1] = "X"
        lines.append("".join(line).rstrip())
    return "".join(line + "\r\n" for line in lines)


def main():
    if sys.argv[1:] == ["--show"]:
        for name, test in SHAPES.items():
            rows = cells(test)
            print(name, sum(map(sum, rows)), "cells")
            for row in rows:
                print("".join("X " if c else ". " for c in row))
            print()
        return
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "samples")
    os.makedirs(folder, exist_ok=True)
    for name, test in SHAPES.items():
        with open(os.path.join(folder, name + ".PUZ"), "w", newline="") as f:
            f.write(file_text(cells(test)))


if __name__ == "__main__":
    main()
