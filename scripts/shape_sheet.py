#!/usr/bin/env python3
"""Makes docs/shapes.png, the README's sheet of the ready shapes, from what
vonk itself prints: for each shape a puzzle of a 20-word sample list on it,
written as PDF by vonk make, drawn by pdftoppm, cut to the title and grid,
and set in a sheet of two rows.

    scripts/shape_sheet.py VONK [OUTPUT]    (default docs/shapes.png)

VONK is the built launcher (build/bin/vonk), which finds the shapes among
its samples. Needs pdftoppm (poppler-utils).
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

SHAPES = ["HEART", "STAR", "CIRCLE", "DIAMOND", "TREE", "APPLE", "HOUSE", "FISH", "MOON", "BUTTERFL"]
WORDS = ["ELEPHANT", "GIRAFFE", "PENGUIN", "DOLPHIN", "KANGAROO", "CROCODILE", "BUTTERFLY", "SQUIRREL",
         "HEDGEHOG", "OCTOPUS", "RABBIT", "TURTLE", "PARROT", "MONKEY", "SPIDER", "BEAVER", "LIZARD",
         "LION", "HORSE", "WOODPECKER"]
DPI = 60
# The title and the grid on an A4 page at DPI, in pixels: left, top, width, height.
CROP = (8, 26, 480, 446)
COLUMNS = 5
GAP = 12


def read_pgm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    assert fields[0] == b"P5", "pdftoppm -gray writes P5"
    width, height = int(fields[1]), int(fields[2])
    pixels = data[at + 1:at + 1 + width * height]
    return width, height, pixels


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + bytes(r) for r in rows)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    vonk = os.path.abspath(sys.argv[1])
    output = sys.argv[2] if len(sys.argv) == 3 else os.path.join(os.path.dirname(__file__), "..", "docs", "shapes.png")
    left, top, width, height = CROP
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "words.txt"), "w") as f:
            f.write("\n".join(WORDS) + "\n")
        tiles = []
        for shape in SHAPES:
            # A list named as the shape, so that the page's title names it.
            subprocess.run([vonk, "import", "words.txt", shape], cwd=work, check=True, stdout=subprocess.DEVNULL)
            pdf = os.path.join(work, shape + ".pdf")
            subprocess.run([vonk, "make", shape, "--grid", shape, "--seed", "1000", "--format", "pdf", "--paper", "a4",
                            "-o", pdf], cwd=work, check=True, stderr=subprocess.DEVNULL)
            subprocess.run(["pdftoppm", "-gray", "-r", str(DPI), "-singlefile", "-x", str(left), "-y", str(top),
                            "-W", str(width), "-H", str(height), pdf, os.path.join(work, shape)], check=True)
            tiles.append(read_pgm(os.path.join(work, shape + ".pgm")))
    rows_of_tiles = (len(tiles) + COLUMNS - 1) // COLUMNS
    sheet_w = COLUMNS * width + (COLUMNS + 1) * GAP
    sheet_h = rows_of_tiles * height + (rows_of_tiles + 1) * GAP
    sheet = [bytearray(b"\xff" * sheet_w) for _ in range(sheet_h)]
    for i, (w, h, pixels) in enumerate(tiles):
        x0 = GAP + (i % COLUMNS) * (width + GAP)
        y0 = GAP + (i // COLUMNS) * (height + GAP)
        for y in range(min(h, height)):
            sheet[y0 + y][x0:x0 + min(w, width)] = pixels[y * w:y * w + min(w, width)]
    write_png(output, sheet_w, sheet_h, sheet)


if __name__ == "__main__":
    main()
