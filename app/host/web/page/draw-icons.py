#!/usr/bin/env python3
"""Draws the home-screen icons (icon-192.png, icon-512.png) into the folder given.

The game's colours: the menu's blue sky, the title's yellow with its brown outline. A ball
in flight over a short arc, drawn with 4x4 supersampling; plain zlib, no imaging library.
"""
import math
import os
import struct
import sys
import zlib

TOP = (0x34, 0x82, 0xE8)
BOTTOM = (0x1A, 0x3C, 0x78)
YELLOW = (0xFF, 0xD0, 0x40)
BROWN = (0x8A, 0x3C, 0x0A)
WHITE = (0xFF, 0xFF, 0xFF)


def colour_at(x, y):
    """The icon at (x, y) in 0..1 (y down); maskable: the background fills the square."""
    sky = tuple(a + (b - a) * y for a, b in zip(TOP, BOTTOM))
    # The arc the ball came along: a thick white parabola, fading in from the left.
    arc_y = 0.78 - 1.6 * (x - 0.18) * (0.95 - x)
    if 0.16 < x < 0.55 and abs(y - arc_y) < 0.022:
        fade = (x - 0.16) / 0.39
        sky = tuple(s + (w - s) * 0.85 * fade for s, w in zip(sky, WHITE))
    cx, cy, radius = 0.62, 0.46, 0.2
    distance = math.hypot(x - cx, y - cy)
    if distance < radius:
        # A lit top-left and a shaded bottom-right: it reads as a ball.
        light = max(0.0, 1.0 - math.hypot(x - cx + 0.07, y - cy + 0.07) / (radius * 1.4))
        return tuple(min(255, c + (255 - c) * 0.45 * light) for c in YELLOW)
    if distance < radius + 0.03:
        return BROWN
    return sky


def draw(size):
    samples = 4
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            total = [0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    c = colour_at((px + (sx + 0.5) / samples) / size,
                                  (py + (sy + 0.5) / samples) / size)
                    for i in range(3):
                        total[i] += c[i]
            row += bytes(int(t / (samples * samples) + 0.5) for t in total)
        rows.append(bytes(row))
    return png(size, size, b"".join(rows))


def png(width, height, raw):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    folder = sys.argv[1]
    for size in (192, 512):
        path = os.path.join(folder, f"icon-{size}.png")
        # Drawn once: the drawing never changes between builds.
        if os.path.exists(path) and os.path.getmtime(path) >= os.path.getmtime(__file__):
            continue
        with open(path, "wb") as out:
            out.write(draw(size))


if __name__ == "__main__":
    main()
