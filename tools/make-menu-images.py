#!/usr/bin/env python3
"""Writes the stock pictures of the menu wizard into data/images/: small GIFs in the menu's
design colours (light blue #BAD1EB, blue #0080C0, white, black), transparent where useful.

Each picture is drawn as rows of palette letters and written by the small GIF89a writer
below (global colour table, one image, LZW data), so nothing but the standard library is
needed.

Usage: tools/make-menu-images.py [OUT_DIR]   (default: data/images)
"""
import struct
import sys
from pathlib import Path

# Palette letter -> index. "." is transparent.
PALETTE = [(0xBA, 0xD1, 0xEB), (0x00, 0x80, 0xC0), (0xFF, 0xFF, 0xFF), (0x00, 0x00, 0x00),
           (0xFF, 0xFF, 0xFF), (0, 0, 0), (0, 0, 0), (0, 0, 0)]
LETTERS = {"l": 0, "b": 1, "w": 2, "k": 3, ".": 4}
TRANSPARENT = 4


def lzw(indices, min_size):
    """GIF's variable-width LZW, least significant bit first."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    out = bytearray()
    acc = bits = 0

    def emit(code, size):
        nonlocal acc, bits
        acc |= code << bits
        bits += size
        while bits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            bits -= 8

    def fresh():
        return {(i,): i for i in range(clear)}, end + 1, min_size + 1

    table, next_code, size = fresh()
    emit(clear, size)
    word = ()
    for k in indices:
        longer = word + (k,)
        if longer in table:
            word = longer
            continue
        emit(table[word], size)
        if next_code == 4096:
            emit(clear, size)
            table, next_code, size = fresh()
        else:
            table[longer] = next_code
            next_code += 1
            if next_code == (1 << size) + 1 and size < 12:
                size += 1
        word = (k,)
    if word:
        emit(table[word], size)
    emit(end, size)
    if bits:
        out.append(acc & 0xFF)
    return bytes(out)


def gif(rows):
    width, height = len(rows[0]), len(rows)
    assert all(len(r) == width for r in rows)
    indices = [LETTERS[c] for r in rows for c in r]
    transparent = TRANSPARENT in indices
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", width, height, 0x80 | 0x20 | 2, 0, 0)  # 8-colour global table
    for rgb in PALETTE:
        data += bytes(rgb)
    data += struct.pack("<BBBBHBB", 0x21, 0xF9, 4, 1 if transparent else 0, 0, TRANSPARENT, 0)
    data += struct.pack("<BHHHHB", 0x2C, 0, 0, width, height, 0)
    min_size = 3
    data.append(min_size)
    stream = lzw(indices, min_size)
    for i in range(0, len(stream), 255):
        chunk = stream[i:i + 255]
        data.append(len(chunk))
        data += chunk
    data += b"\x00\x3B"
    return bytes(data)


def bar_tile(top, body, bottom, height=26):
    """A vertical strip: top row, body rows, bottom row."""
    return [top] + [body] * (height - 2) + [bottom]


def triangle_down(width, height):
    """A black triangle pointing down on transparent ground; its tip row ends it."""
    return ["".join("k" if y <= x <= width - 1 - y else "." for x in range(width)) for y in range(height)]


def arrow_right(size):
    half = size // 2
    rows = []
    for y in range(size):
        reach = y if y < half else size - 1 - y
        rows.append("".join("k" if 1 <= x <= 1 + reach * 2 and x < size - 1 else "." for x in range(size)))
    return rows


def arrow_down(size):
    return ["".join(row[y] for row in arrow_right(size)) for y in range(size)]


def pictures():
    light, edge = "l", "b"
    cap_left = ["." + edge * 4] + [edge + "w" + light * 3] + [edge + light * 4] * 22 + [edge + light * 4] + ["." + edge * 4]
    cap_right = [row[::-1] for row in cap_left]
    popup_top = [edge * 150, edge + light * 148 + edge]
    popup_body = [edge + light * 148 + edge]
    popup_bottom = [edge + light * 148 + edge, edge * 150]
    return {
        "menubg0.gif": cap_left,
        "menubg1.gif": bar_tile(edge, light, edge)[:1] + ["w"] + bar_tile(edge, light, edge)[2:],
        "menubg2.gif": bar_tile(edge, "w", edge),
        "menubg3.gif": cap_right,
        "menubg4.gif": popup_top,
        "menubg5.gif": popup_body,
        "menubg6.gif": popup_bottom,
        "menubg0v.gif": [edge * 150],
        "menubg1v.gif": [edge + "w" * 148 + edge] + [edge + light * 148 + edge] * 22,
        "menubg2v.gif": [edge + "w" * 148 + edge],
        "menubg3v.gif": [edge * 150],
        "menubg4v.gif": popup_top,
        "menubg5v.gif": popup_body,
        "menubg6v.gif": popup_bottom,
        "scrollup.gif": triangle_down(9, 6)[::-1],
        "scrolldown.gif": triangle_down(9, 6),
        "arrowicon.gif": arrow_right(8),
        "arrowicondown.gif": arrow_down(8),
    }


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "data" / "images"
    out.mkdir(parents=True, exist_ok=True)
    for name, rows in pictures().items():
        (out / name).write_bytes(gif(rows))


if __name__ == "__main__":
    main()
