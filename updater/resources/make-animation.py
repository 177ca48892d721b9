#!/usr/bin/env python3
"""Draws the download window's animation: a sheet flying from a globe into a folder.

Writes an animated GIF (pure Python, no libraries). The build stages it beside the updater
under the file name the download window opens.

Usage: make-animation.py [output.gif]
"""

import math
import os
import sys

WIDTH, HEIGHT = 272, 60
FRAMES = 16
DELAY_CS = 7  # hundredths of a second per frame

# Index 0 is transparent.
PALETTE = [
    (255, 255, 255),  # 0 transparent
    (33, 102, 196),   # 1 globe blue
    (23, 74, 145),    # 2 globe dark
    (230, 239, 251),  # 3 globe light
    (245, 179, 1),    # 4 folder amber
    (201, 136, 0),    # 5 folder dark
    (255, 255, 255),  # 6 sheet white
    (95, 110, 130),   # 7 sheet outline
    (154, 166, 181),  # 8 sheet lines
    (46, 158, 91),    # 9 arrow green
    (58, 70, 86),     # 10 ink
    (0, 0, 0), (0, 0, 0), (0, 0, 0), (0, 0, 0), (0, 0, 0),
]


def blank():
    return [[0] * WIDTH for _ in range(HEIGHT)]


def put(img, x, y, c):
    if 0 <= x < WIDTH and 0 <= y < HEIGHT:
        img[y][x] = c


def rect(img, x0, y0, x1, y1, c):
    for y in range(int(y0), int(y1)):
        for x in range(int(x0), int(x1)):
            put(img, x, y, c)


def frame_rect(img, x0, y0, x1, y1, c):
    for x in range(int(x0), int(x1)):
        put(img, x, int(y0), c)
        put(img, x, int(y1) - 1, c)
    for y in range(int(y0), int(y1)):
        put(img, int(x0), y, c)
        put(img, int(x1) - 1, y, c)


def globe(img, cx, cy, r, turn):
    for y in range(cy - r, cy + r + 1):
        for x in range(cx - r, cx + r + 1):
            d = math.hypot(x - cx, y - cy)
            if d <= r:
                put(img, x, y, 2 if d > r - 1.5 else 1)
    # Meridians drift with the frame, so the globe seems to turn.
    for k in range(3):
        phase = (k / 3.0 + turn) % 1.0
        offset = math.cos(phase * math.pi) * r
        for y in range(cy - r + 2, cy + r - 1):
            half = math.sqrt(max(0.0, r * r - (y - cy) ** 2))
            x = cx + offset * half / r
            put(img, int(round(x)), y, 3)
    for dy in (-r // 2, 0, r // 2):
        y = cy + dy
        half = int(math.sqrt(max(0, r * r - dy * dy))) - 1
        for x in range(cx - half, cx + half + 1):
            put(img, x, y, 3)


def folder(img, x, y, w, h):
    rect(img, x, y, x + w // 3, y + 4, 5)
    rect(img, x, y + 3, x + w, y + h, 4)
    frame_rect(img, x, y + 3, x + w, y + h, 5)
    rect(img, x + 1, y + 8, x + w - 1, y + 9, 5)


def sheet(img, x, y):
    w, h = 14, 18
    rect(img, x, y, x + w, y + h, 6)
    frame_rect(img, x, y, x + w, y + h, 7)
    for line in range(4):
        rect(img, x + 3, y + 4 + line * 3, x + w - 3, y + 5 + line * 3, 8)


def arrow(img, x, y):
    rect(img, x, y, x + 3, y + 8, 9)
    for i in range(5):
        rect(img, x - 3 + i, y + 8 + i, x + 6 - i, y + 9 + i, 9)


def draw(n):
    img = blank()
    globe(img, 30, 30, 22, n / FRAMES)
    folder(img, 214, 14, 44, 34)
    # The sheet travels along an arc from the globe to the folder.
    t = n / (FRAMES - 1)
    x = 52 + t * (218 - 52)
    y = 30 - math.sin(t * math.pi) * 22 - 9
    sheet(img, int(x), int(y))
    # A dotted trail behind it.
    for k in range(1, 6):
        tt = t - k * 0.05
        if tt <= 0:
            break
        tx = 52 + tt * (218 - 52) + 7
        ty = 30 - math.sin(tt * math.pi) * 22
        put(img, int(tx), int(ty), 8)
        put(img, int(tx) + 1, int(ty), 8)
    arrow(img, 234, 0 if n % 4 < 2 else 1)
    return img


def lzw(pixels, min_code_size):
    clear = 1 << min_code_size
    end = clear + 1
    out = bytearray()
    bits = 0
    nbits = 0

    def emit(code, size):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    table = {(i,): i for i in range(clear)}
    next_code = end + 1
    size = min_code_size + 1
    emit(clear, size)
    prefix = (pixels[0],)
    for p in pixels[1:]:
        word = prefix + (p,)
        if word in table:
            prefix = word
            continue
        emit(table[prefix], size)
        if next_code < 4096:
            table[word] = next_code
            next_code += 1
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear, size)
            table = {(i,): i for i in range(clear)}
            next_code = end + 1
            size = min_code_size + 1
        prefix = (p,)
    emit(table[prefix], size)
    emit(end, size)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        part = data[i:i + 255]
        out.append(len(part))
        out += part
    out.append(0)
    return bytes(out)


def gif(frames):
    out = bytearray(b"GIF89a")
    out += WIDTH.to_bytes(2, "little") + HEIGHT.to_bytes(2, "little")
    out += bytes([0xF3, 0, 0])  # global table of 16 colours
    for r, g, b in PALETTE:
        out += bytes([r, g, b])
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop forever
    for img in frames:
        # Graphic control: restore to background, transparent index 0.
        out += b"\x21\xF9\x04" + bytes([0x09]) + DELAY_CS.to_bytes(2, "little") + b"\x00\x00"
        out += b"\x2C" + (0).to_bytes(2, "little") * 2
        out += WIDTH.to_bytes(2, "little") + HEIGHT.to_bytes(2, "little") + b"\x00"
        pixels = [c for row in img for c in row]
        out += bytes([4]) + blocks(lzw(pixels, 4))
    out += b"\x3B"
    return bytes(out)


def main():
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "download-animation.gif")
    with open(target, "wb") as f:
        f.write(gif([draw(n) for n in range(FRAMES)]))


if __name__ == "__main__":
    main()
