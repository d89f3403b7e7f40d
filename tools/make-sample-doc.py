#!/usr/bin/env python3
"""Writes tests/data/utilities/sample.doc: a small Word 97-2003 binary document.

Nothing on Debian writes that format without a full office suite, so the file is built
here from its parts: an OLE2 compound file holding the WordDocument and 1Table streams,
with the text as UTF-16, one piece, one section and default paragraph and character runs.

Usage: tools/make-sample-doc.py [OUT]   (default: tests/data/utilities/sample.doc)
"""
import struct
import sys
from pathlib import Path

PARAGRAPHS = ["A caf\u00e9 costs 5 \u20ac.", "bold text"]
SECTOR = 512
END_OF_CHAIN = 0xFFFFFFFE
FREE = 0xFFFFFFFF
FAT_SECTOR = 0xFFFFFFFD


def pad(data, size):
    return data + b"\0" * (size - len(data))


def align(data, boundary):
    return pad(data, -(-len(data) // boundary) * boundary)


def word_document_and_table():
    text = "\r".join(PARAGRAPHS) + "\r"
    ccp = len(text)
    fc_text = 0x400
    text_bytes = text.encode("utf-16-le")
    fc_end = fc_text + len(text_bytes)

    # Character runs: one run with default properties.
    chpx_page = 2 + -(-fc_end // SECTOR)
    chpx = struct.pack("<II", fc_text, fc_end) + b"\0"
    chpx = pad(chpx, SECTOR - 1) + b"\x01"

    # Paragraph runs: one per paragraph, each with style 0 and nothing else.
    starts = [fc_text]
    for p in PARAGRAPHS[:-1]:
        starts.append(starts[-1] + 2 * (len(p) + 1))
    fcs = starts + [fc_end]
    papx_at = 480  # where the single shared PAPX lives, in bytes from the page start
    bx = b"".join(bytes([papx_at // 2]) + b"\0" * 12 for _ in PARAGRAPHS)
    head = b"".join(struct.pack("<I", fc) for fc in fcs) + bx
    papx = b"\x00\x01" + struct.pack("<H", 0)  # cb 0, cb' 1: two bytes of istd
    papx_fkp = pad(head, papx_at) + papx
    papx_fkp = pad(papx_fkp, SECTOR - 1) + bytes([len(PARAGRAPHS)])
    papx_page = chpx_page + 1

    word = bytearray(pad(b"", fc_text) + text_bytes)
    word = bytearray(pad(bytes(word), chpx_page * SECTOR)) + chpx + papx_fkp

    # Table stream parts.
    table = bytearray()
    places = {}

    def put(name, data):
        places[name] = (len(table), len(data))
        table.extend(data)
        if len(table) % 2:
            table.append(0)

    # Style sheet with one paragraph style, "Normal".
    stshi = struct.pack("<HHHHHH", 1, 0x12, 1, 0x5B, 0x0F, 0) + struct.pack("<HHH", 0, 0, 0)
    stshi += struct.pack("<HH", 0, 0)  # ftcBi, reserved
    name = "Normal"
    stdf = struct.pack("<HHHHH", 0x0000, 0x0FFF | (1 << 12) & 0xFFFF, (2 << 12) | 0, 0, 0)
    stdf = struct.pack("<H", 0) + struct.pack("<H", (0x0FFF << 4) | 1) + struct.pack("<H", (0 << 4) | 2)
    stdf += struct.pack("<HH", 0, 0) + b"\0" * 8  # bchUpe, grfstd, StdfPost2000
    xstz = struct.pack("<H", len(name)) + name.encode("utf-16-le") + b"\0\0"
    upx_papx = struct.pack("<HH", 2, 0)  # cbUpx 2: istd only
    upx_chpx = struct.pack("<H", 0)
    std = stdf + xstz + upx_papx + upx_chpx
    if len(std) % 2:
        std += b"\0"
    put("stsh", struct.pack("<H", len(stshi)) + stshi + struct.pack("<H", len(std)) + std)

    # Font table: Times New Roman.
    font = "Times New Roman"
    ffn = bytes([0x16]) + struct.pack("<h", 400) + bytes([0, 0]) + b"\0" * 10 + b"\0" * 24
    ffn += font.encode("utf-16-le") + b"\0\0"
    put("ffn", struct.pack("<HH", 1, 0) + bytes([len(ffn)]) + ffn)

    put("bteChpx", struct.pack("<III", fc_text, fc_end, chpx_page))
    put("btePapx", struct.pack("<III", fc_text, fc_end, papx_page))
    put("sed", struct.pack("<II", 0, ccp) + struct.pack("<hIhI", 0, FREE, 0, 0))
    pcd = struct.pack("<HIH", 0, fc_text, 0)
    plc_pcd = struct.pack("<II", 0, ccp) + pcd
    put("clx", b"\x02" + struct.pack("<I", len(plc_pcd)) + plc_pcd)
    put("dop", b"\0" * 0x220)

    # File information block.
    fib = bytearray(900)
    struct.pack_into("<HHHHH", fib, 0, 0xA5EC, 0x00C1, 0, 0x0409, 0)
    struct.pack_into("<H", fib, 10, 0x1200)  # 1Table, extended characters
    struct.pack_into("<H", fib, 12, 0x00BF)
    struct.pack_into("<II", fib, 24, fc_text, fc_end)  # fcMin, fcMac
    struct.pack_into("<H", fib, 32, 14)
    struct.pack_into("<H", fib, 62, 22)
    lw = [0] * 22
    lw[0] = len(word)
    lw[3] = ccp
    struct.pack_into("<22i", fib, 64, *lw)
    struct.pack_into("<H", fib, 152, 93)
    slots = {"stsh": [0, 1], "sed": [6], "bteChpx": [12], "btePapx": [13], "ffn": [15], "dop": [31], "clx": [33]}
    for key, indexes in slots.items():
        fc, lcb = places[key]
        for i in indexes:
            struct.pack_into("<II", fib, 154 + 8 * i, fc, lcb)
    struct.pack_into("<H", fib, 898, 0)
    word[0:900] = fib
    return bytes(word), bytes(table)


def compound_file(streams):
    """An OLE2 file (version 3) whose streams all live in regular sectors."""
    sectors = []
    starts = {}
    for name, data in streams:
        data = align(pad(data, max(len(data), 4096)), SECTOR)
        starts[name] = (len(sectors), len(data))
        sectors.extend(data[i:i + SECTOR] for i in range(0, len(data), SECTOR))
    dir_sector = len(sectors)
    entries = [("Root Entry", 5, END_OF_CHAIN, 0, FREE, FREE, 1)]
    # Children of the root form a tree ordered by name length, then name: 1Table < WordDocument.
    entries.append(("1Table", 2, *starts["1Table"], FREE, 2, FREE))
    entries.append(("WordDocument", 2, *starts["WordDocument"], FREE, FREE, FREE))
    directory = b""
    for name, kind, start, size, left, right, child in entries:
        raw = name.encode("utf-16-le") + b"\0\0"
        entry = pad(raw, 64) + struct.pack("<HBB", len(raw), kind, 1)
        entry += struct.pack("<III", left, right, child) + b"\0" * 16 + b"\0" * 4 + b"\0" * 16
        entry += struct.pack("<III", start, size, 0)
        directory += entry
    directory = pad(directory, SECTOR)
    sectors.append(directory)
    fat_sector = len(sectors)
    fat = []
    for name, (start, size) in starts.items():
        count = size // SECTOR
        fat.extend(start + i + 1 for i in range(count - 1))
        fat.append(END_OF_CHAIN)
    fat.append(END_OF_CHAIN)  # directory
    fat.append(FAT_SECTOR)
    fat.extend([FREE] * (SECTOR // 4 - len(fat)))
    sectors.append(struct.pack("<128I", *fat))
    header = bytes.fromhex("D0CF11E0A1B11AE1") + b"\0" * 16
    header += struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6) + b"\0" * 6
    header += struct.pack("<IIIIIIII", 0, 1, dir_sector, 0, 4096, END_OF_CHAIN, 0, END_OF_CHAIN)
    header += struct.pack("<I", 0)  # DIFAT sectors
    header += struct.pack("<I", fat_sector) + struct.pack("<108I", *([FREE] * 108))
    return pad(header, SECTOR) + b"".join(sectors)


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "tests/data/utilities/sample.doc"
    word, table = word_document_and_table()
    out.write_bytes(compound_file([("WordDocument", word), ("1Table", table)]))
    print(f"wrote {out}")


if __name__ == "__main__":
    main()
