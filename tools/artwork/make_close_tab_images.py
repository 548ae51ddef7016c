#!/usr/bin/env python3
"""Draws the toolkit's close-tab images, GQUICloseTab.png (a grey cross) and GQUICloseTab_Hover.png (a white cross on
a dark grey disc), 16 x 16 pixels with alpha, into qtui/resources/Artwork. Run by hand; the images are committed."""
import math
import os
import struct
import zlib

SIZE = 16
HERE = os.path.dirname(os.path.abspath(__file__))
TARGET = os.path.join(HERE, "..", "..", "qtui", "resources", "Artwork")


def coverage(distance, half_width):
    """How much of a pixel a stroke covers, from the distance of its centre to the stroke's middle line."""
    return max(0.0, min(1.0, half_width + 0.5 - distance))


def cross(x, y):
    cx = cy = (SIZE - 1) / 2.0
    u, v = x - cx, y - cy
    if max(abs(u), abs(v)) > 4.5:
        return 0.0
    d1 = abs(u - v) / math.sqrt(2.0)
    d2 = abs(u + v) / math.sqrt(2.0)
    return max(coverage(d1, 0.8), coverage(d2, 0.8))


def disc(x, y):
    cx = cy = (SIZE - 1) / 2.0
    return coverage(math.hypot(x - cx, y - cy), 7.0)


def png(pixels):
    rows = b"".join(b"\x00" + bytes(row) for row in pixels)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def draw(hover):
    pixels = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            c = cross(x, y)
            if hover:
                d = disc(x, y)
                grey = 96 * (1 - c) + 255 * c
                row += [round(grey), round(grey), round(grey), round(255 * d)]
            else:
                row += [90, 90, 90, round(255 * c)]
        pixels.append(row)
    return png(pixels)


def main():
    os.makedirs(TARGET, exist_ok=True)
    for name, hover in (("GQUICloseTab.png", False), ("GQUICloseTab_Hover.png", True)):
        with open(os.path.join(TARGET, name), "wb") as out:
            out.write(draw(hover))


if __name__ == "__main__":
    main()
