#!/usr/bin/env python3
"""Draws the program's icon, a storehouse under a light, as SVG and as PNG images.

Usage: make_icons.py OUT_DIR [SIZE ...]
Writes OUT_DIR/seulgigotgan.svg and OUT_DIR/seulgigotgan-SIZE.png for each size (the usual
icon theme sizes unless given). Both are drawn from the one list of shapes below, so the
images match the SVG; the PNGs are filled by scanline with 4×4 samples a pixel and need
nothing beyond Python itself.
"""

import math
import pathlib
import struct
import sys
import zlib

UNITS = 64  # the shapes' coordinates lie on a 64×64 square
SAMPLES = 4  # samples a pixel along each axis
DEFAULT_SIZES = (16, 22, 24, 32, 48, 64, 128, 192, 256, 512)

# The game's own colours: the header's brown, the text's near-black, the background's cream
# and the accent's gold.
BROWN = (0x94, 0x76, 0x48)
INK = (0x34, 0x32, 0x2C)
CREAM = (0xFC, 0xFA, 0xF4)
GOLD = (0xEC, 0xB6, 0x5C)


def rounded_rect(left, top, right, bottom, radius, steps=12):
    corners = (
        (right - radius, top + radius, -90),
        (right - radius, bottom - radius, 0),
        (left + radius, bottom - radius, 90),
        (left + radius, top + radius, 180),
    )
    points = []
    for cx, cy, start in corners:
        for step in range(steps + 1):
            angle = math.radians(start + 90 * step / steps)
            points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return points


def circle(cx, cy, radius, steps=48):
    return [
        (cx + radius * math.cos(2 * math.pi * i / steps), cy + radius * math.sin(2 * math.pi * i / steps))
        for i in range(steps)
    ]


def rect(left, top, right, bottom):
    return [(left, top), (right, top), (right, bottom), (left, bottom)]


# Drawn in order, each over the ones before.
SHAPES = (
    (BROWN, rounded_rect(2, 2, 62, 62, 12)),
    (GOLD, circle(32, 10, 5)),
    (INK, [(5, 30), (14, 18), (50, 18), (59, 30)]),
    (CREAM, rect(13, 30, 51, 55)),
    (GOLD, rect(25, 37, 39, 55)),
    (INK, rect(31, 37, 33, 55)),
)


def svg():
    parts = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">',
        "<title>슬기곳간</title>",
    ]
    for colour, points in SHAPES:
        path = " ".join(f"{x:.3f},{y:.3f}" for x, y in points)
        parts.append(f'<polygon fill="#{colour[0]:02x}{colour[1]:02x}{colour[2]:02x}" points="{path}"/>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def coverage(points, size):
    """Per pixel of a size×size image, the share of its samples inside the polygon."""
    fine = size * SAMPLES
    scale = fine / UNITS
    cover = [[0] * size for _ in range(size)]
    edges = list(zip(points, points[1:] + points[:1]))
    for row in range(fine):
        y = (row + 0.5) / scale
        crossings = sorted(
            x0 + (y - y0) * (x1 - x0) / (y1 - y0)
            for (x0, y0), (x1, y1) in edges
            if (y0 <= y < y1) or (y1 <= y < y0)
        )
        line = cover[row // SAMPLES]
        for start, end in zip(crossings[::2], crossings[1::2]):
            # Sample columns whose centres lie between the two crossings.
            first = max(0, math.ceil(start * scale - 0.5))
            last = min(fine - 1, math.floor(end * scale - 0.5))
            for column in range(first, last + 1):
                line[column // SAMPLES] += 1
    return cover


def png(size):
    total = SAMPLES * SAMPLES
    pixels = [[(0.0, 0.0, 0.0, 0.0)] * size for _ in range(size)]
    for colour, points in SHAPES:
        cover = coverage(points, size)
        for y in range(size):
            for x in range(size):
                alpha = cover[y][x] / total
                if alpha == 0:
                    continue
                r, g, b, a = pixels[y][x]
                # Premultiplied "over".
                pixels[y][x] = (
                    colour[0] * alpha + r * (1 - alpha),
                    colour[1] * alpha + g * (1 - alpha),
                    colour[2] * alpha + b * (1 - alpha),
                    alpha + a * (1 - alpha),
                )
    raw = bytearray()
    for line in pixels:
        raw.append(0)
        for r, g, b, a in line:
            if a == 0:
                raw += b"\0\0\0\0"
            else:
                raw += bytes((round(r / a), round(g / a), round(b / a), round(a * 255)))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", header)
        + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        + chunk(b"IEND", b"")
    )


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    out = pathlib.Path(sys.argv[1])
    try:
        sizes = [int(argument) for argument in sys.argv[2:]] or list(DEFAULT_SIZES)
    except ValueError:
        sys.exit("make_icons.py: sizes are whole numbers of pixels")
    if any(size < 1 or size > 1024 for size in sizes):
        sys.exit("make_icons.py: sizes lie between 1 and 1024 pixels")
    out.mkdir(parents=True, exist_ok=True)
    (out / "seulgigotgan.svg").write_text(svg(), encoding="utf-8")
    for size in sizes:
        (out / f"seulgigotgan-{size}.png").write_bytes(png(size))


if __name__ == "__main__":
    main()
