#!/usr/bin/env python3
"""Draws the sample publisher's pictures into content/publisher (PNG, RGBA, no libraries).

Sheets are 2 x 2 grids of four app pictures (top-left, top-right, bottom-left, bottom-right
belong to the first to fourth store id); promotion pictures are single pictures. Every app
picture is a flat background with one simple figure, so the files stay a few kilobytes.
Run it again after changing a picture here; the PNGs are committed.
"""
import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "content", "publisher")


def png(path, width, height, pixel):
    """Writes a PNG of width x height whose pixel(x, y) gives (r, g, b, a), y downward."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # filter: none
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    data += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


# Figures in a unit square (u, v in 0..1, v downward): True inside.
def circle(u, v):
    return (u - 0.5) ** 2 + (v - 0.5) ** 2 < 0.09


def square(u, v):
    return 0.22 < u < 0.78 and 0.22 < v < 0.78


def triangle(u, v):
    return 0.2 < v < 0.8 and abs(u - 0.5) < (v - 0.2) * 0.55


def diamond(u, v):
    return abs(u - 0.5) + abs(v - 0.5) < 0.32


def star(u, v):
    dx, dy = u - 0.5, v - 0.5
    r = math.hypot(dx, dy)
    a = math.atan2(dy, dx)
    return r < 0.18 + 0.14 * (0.5 + 0.5 * math.cos(5 * a))


def heart(u, v):
    x, y = (u - 0.5) * 3.4, (0.42 - v) * 3.4
    return (x * x + y * y - 1) ** 3 - x * x * y ** 3 < 0


def app_picture(background, figure, colour):
    """pixel(u, v) of one app picture: background, a white frame, the figure."""
    def pixel(u, v):
        if u < 0.04 or u > 0.96 or v < 0.04 or v > 0.96:
            return (255, 255, 255, 255)
        return colour if figure(u, v) else background
    return pixel


def sheet(path, side, quarters):
    """A 2 x 2 sheet of side x side pixels; quarters in reading order."""
    half = side // 2

    def pixel(x, y):
        q = quarters[(y >= half) * 2 + (x >= half)]
        return q((x % half + 0.5) / half, (y % half + 0.5) / half)

    png(path, side, side, pixel)


def promo(path, width, height, background, figure, colour):
    """A stand-alone promotion picture: stripes and a figure on the left."""
    pic = app_picture(background, figure, colour)

    def pixel(x, y):
        if x < height:
            return pic((x + 0.5) / height, (y + 0.5) / height)
        stripe = ((x + y) // 12) % 2
        return colour if stripe else background

    png(path, width, height, pixel)


def main():
    pink, mint, sky, sun = (255, 182, 213, 255), (170, 236, 200, 255), (160, 205, 255, 255), (255, 226, 140, 255)
    plum, leaf, navy, rust = (170, 60, 130, 255), (40, 150, 90, 255), (40, 80, 170, 255), (200, 110, 40, 255)
    lilac, peach = (214, 190, 255, 255), (255, 205, 170, 255)
    sheet(os.path.join(OUT, "sheets", "zone_ac.png"), 256,
          [app_picture(pink, circle, plum), app_picture(mint, square, leaf),
           app_picture(sky, triangle, navy), app_picture(sun, diamond, rust)])
    sheet(os.path.join(OUT, "sheets", "zone_ac_end.png"), 256,
          [app_picture(lilac, star, plum), app_picture(peach, heart, rust),
           app_picture(mint, circle, navy), app_picture(pink, square, leaf)])
    sheet(os.path.join(OUT, "sheets", "zone_b.png"), 256,
          [app_picture(sky, heart, plum), app_picture(sun, star, navy),
           app_picture(peach, diamond, leaf), app_picture(lilac, triangle, rust)])
    promo(os.path.join(OUT, "promo", "promo_main.png"), 256, 128, sun, star, plum)
    promo(os.path.join(OUT, "promo", "promo_end.png"), 256, 128, mint, heart, navy)
    faulty(pink, mint, sky, sun)
    return 0


def faulty(q0, q1, q2, q3):
    """Pictures that the game must refuse or cut carefully (content/publisher/faulty)."""
    out = os.path.join(OUT, "faulty")
    magenta = (255, 0, 255, 255)

    # 257 x 131: the quarters are 128 x 65; the top row and the last column belong to none.
    def odd(x, y):
        if y == 0 or x == 256:
            return magenta
        top, left = y <= 65, x < 128
        return (q0 if left else q1) if top else (q2 if left else q3)

    png(os.path.join(out, "odd_sheet.png"), 257, 131, odd)
    png(os.path.join(out, "tiny.png"), 1, 1, lambda x, y: q0)
    png(os.path.join(out, "too_wide.png"), 4100, 2, lambda x, y: q1)
    with open(os.path.join(OUT, "sheets", "zone_ac.png"), "rb") as f:
        whole = f.read()
    with open(os.path.join(out, "truncated.png"), "wb") as f:
        f.write(whole[: len(whole) // 2])
    with open(os.path.join(out, "not_a_picture.png"), "wb") as f:
        f.write(b"this is a page of text, not a picture\n")


if __name__ == "__main__":
    sys.exit(main())
