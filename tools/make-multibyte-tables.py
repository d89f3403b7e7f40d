#!/usr/bin/env python3
"""Writes the multi-byte charset tables as Chromium reads them.

Headless Chromium decodes every two-byte code of each multi-byte charset browsers know (and
EUC-JP's three-byte codes, gb18030's four-byte codes of the BMP) with TextDecoder, the decoder
its pages are read with. The program reads each code through the system converter (iconv)
and mends it where Chromium reads otherwise, so from that reading this writes
  src/platform/text/multibytetables.cpp        per charset, the converter that differs least
                                               and the codes where Chromium reads otherwise
  tests/data/platform/multibyte-chromium.txt   Chromium's reading of every code, in runs
ISO-2022-JP reads its two-byte codes by the same table as EUC-JP.

Usage: tools/make-multibyte-tables.py [CHROMIUM]   (default: chromium)
"""
import ctypes
import ctypes.util
import hashlib
import importlib.util
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
_spec = importlib.util.spec_from_file_location("single_byte", Path(__file__).with_name("make-charset-tables.py"))
SINGLE_BYTE = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(SINGLE_BYTE)

# Chromium's name, the converters the program may build on, and the codes read: a prefix
# of bytes and the ranges of the bytes after it.
LEADS = list(range(0x81, 0xFF))
CHARSETS = {
    "Shift_JIS": (["CP932", "WINDOWS-31J", "IBM943"],
                  [(b"", list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD)),
                    list(range(0x40, 0x7F)) + list(range(0x80, 0xFD)))]),
    "EUC-JP": (["EUC-JP-MS", "EUC-JP"], [(b"", [0x8E] + list(range(0xA1, 0xFF)), list(range(0xA1, 0xFF))),
                                         (b"\x8f", list(range(0xA1, 0xFF)), list(range(0xA1, 0xFF)))]),
    "gb18030": (["GB18030"], [(b"", LEADS, list(range(0x40, 0x7F)) + list(range(0x80, 0xFF)))]),
    "Big5": (["BIG5-HKSCS", "BIG5", "CP950"], [(b"", LEADS, list(range(0x40, 0x7F)) + list(range(0xA1, 0xFF)))]),
    "EUC-KR": (["CP949", "UHC"], [(b"", LEADS, list(range(0x41, 0xFF)))]),
}


def four_byte_codes():
    """gb18030's four-byte codes of the BMP, in order."""
    for a in range(0x81, 0x85):
        for b in range(0x30, 0x3A):
            for c in range(0x81, 0xFF):
                for d in range(0x30, 0x3A):
                    yield bytes([a, b, c, d])


def codes(charset):
    for byte in range(0x80, 0x100):
        yield bytes([byte])
    for prefix, firsts, seconds in CHARSETS[charset][1]:
        for first in firsts:
            for second in seconds:
                yield prefix + bytes([first, second])
    if charset == "gb18030":
        yield from four_byte_codes()


PAGE = """<!DOCTYPE html><html><body><pre id="results"></pre><script>
const rows = [];
for (const [name, codes] of %s) {
  const decoder = new TextDecoder(name, {fatal: true});
  const row = [name];
  for (const code of codes) {
    const bytes = new Uint8Array(code.match(/../g).map(h => parseInt(h, 16)));
    try {
      row.push([...decoder.decode(bytes)].map(c => c.codePointAt(0).toString(16)).join(","));
    } catch (e) {
      row.push("-");
    }
  }
  rows.push(row.join(" "));
}
document.getElementById("results").textContent = rows.join("\\n");
</script></body></html>
"""


def chromium_reading(chromium):
    asked = [[name, [code.hex() for code in codes(name)]] for name in CHARSETS]
    lines = SINGLE_BYTE.results_of(chromium, PAGE % repr(asked).replace("'", '"'), timeout=600)
    readings = {}
    for line, (name, asked_codes) in zip(lines, asked):
        got, *cells = line.split(" ")
        if got != name or len(cells) != len(asked_codes):
            sys.exit(f"{name}: Chromium read other codes than asked")
        readings[name] = {bytes.fromhex(code): None if cell == "-" else [int(p, 16) for p in cell.split(",")]
                          for code, cell in zip(asked_codes, cells)}
    # Chromium reads these four as a C1 control and a lone surrogate; the web's decoding rules,
    # and other browsers, as a letter and a combining mark.
    readings["Big5"].update({b"\x88\x62": [0xCA, 0x304], b"\x88\x64": [0xCA, 0x30C],
                             b"\x88\xa3": [0xEA, 0x304], b"\x88\xa5": [0xEA, 0x30C]})
    return readings


def one_character(points):
    """The character(s) a code reads as, or None when it is no character."""
    return None if points is None else tuple(points)


class Iconv:
    """The system converter, as the program calls it."""
    libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
    libc.iconv_open.restype = ctypes.c_void_p
    libc.iconv.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t),
                           ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t)]

    def __init__(self, name):
        self.cd = self.libc.iconv_open(b"UTF-32LE", name.encode())
        if self.cd in (None, ctypes.c_void_p(-1).value):
            sys.exit(f"iconv has no {name}")

    def read(self, code):
        """The code points of the whole code, or None when it is not one character."""
        self.libc.iconv(self.cd, None, None, None, None)
        src = ctypes.create_string_buffer(code, len(code))
        dst = ctypes.create_string_buffer(64)
        inp, outp = ctypes.c_char_p(ctypes.addressof(src)), ctypes.c_char_p(ctypes.addressof(dst))
        left, room = ctypes.c_size_t(len(code)), ctypes.c_size_t(64)
        if self.libc.iconv(self.cd, ctypes.byref(inp), ctypes.byref(left), ctypes.byref(outp),
                           ctypes.byref(room)) == ctypes.c_size_t(-1).value or left.value:
            return None
        out = dst.raw[:64 - room.value]
        points = tuple(int.from_bytes(out[i:i + 4], "little") for i in range(0, len(out), 4))
        return points if len(points) == 1 else None


def differences(charset, reading, converter):
    """The codes where the converter reads otherwise than Chromium: (code, code point or 0)."""
    iconv = Iconv(converter)
    out = []
    for code, points in reading.items():
        if len(code) == 1:
            continue   # the program reads single bytes as the decoders do, by their ranges
        wanted = one_character(points)
        if wanted is not None and len(wanted) > 1:
            continue   # a code that reads as two characters is the program's own
        got = iconv.read(code)
        if got != wanted:
            out.append((code, wanted[0] if wanted else 0))
    return out


def row_of(code):
    """The row a code is checked in: its bytes but the last; gb18030's four-byte codes by their first two."""
    return code[:2] if len(code) == 4 else code[:-1]


def row_text(cells):
    """A row as the test writes it: each code's code points, '-' for no character."""
    return " ".join("-" if one_character(points) is None else ",".join(f"{p:X}" for p in points) for points in cells)


def expected_text(readings):
    lines = ["# Chromium's reading of every multi-byte code of each charset, a row at a time: the row (the",
             "# code's bytes but the last; gb18030's four-byte codes by their first two; '-' for single",
             "# bytes), how many of its codes are characters, and the start of the SHA-1 of the row's",
             "# reading written as the test writes it. Written by tools/make-multibyte-tables.py."]
    for name, reading in readings.items():
        lines.append(name)
        rows = {}
        for code, points in reading.items():
            rows.setdefault(row_of(code), []).append(points)
        for row, cells in rows.items():
            characters = sum(one_character(points) is not None for points in cells)
            digest = hashlib.sha1(row_text(cells).encode()).hexdigest()[:16]
            lines.append(f"{row.hex().upper() or '-'} {characters} {digest}")
    return "\n".join(lines) + "\n"


def source_text(chosen):
    out = ["// Written by tools/make-multibyte-tables.py from Chromium's reading of each code; do not edit.",
           '#include "platform/text/multibytetables.h"', "", "namespace vm::charsets {", ""]
    names = []
    for name, (converter, diffs) in chosen.items():
        ident = "k" + re.sub(r"[^A-Za-z0-9]", "", name) + "Mended"
        names.append((name, converter, ident, len(diffs)))
        out.append(f"const CodeReading {ident}[{max(len(diffs), 1)}] = {{")
        row = []
        for code, point in diffs:
            row.append(f"{{0x{code.hex().upper()}, 0x{point:04X}}},")
            if len(row) == 4:
                out.append("    " + " ".join(row))
                row = []
        if row:
            out.append("    " + " ".join(row))
        out.append("};")
        out.append("")
    out.append(f"const std::array<MultiByteTable, {len(names)}> kMultiByteTables = {{{{")
    for name, converter, ident, count in names:
        out.append(f'    {{"{name}", "{converter}", std::span({ident}, {count})}},')
    out += ["}};", "}", ""]
    return "\n".join(out)


def main():
    readings = chromium_reading(sys.argv[1] if len(sys.argv) > 1 else "chromium")
    chosen = {}
    for name, (converters, _) in CHARSETS.items():
        best = min(((converter, differences(name, readings[name], converter)) for converter in converters),
                   key=lambda pair: len(pair[1]))
        print(f"{name}: {best[0]}, {len(best[1])} codes mended", file=sys.stderr)
        chosen[name] = best
    (ROOT / "tests/data/platform/multibyte-chromium.txt").write_text(expected_text(readings))
    (ROOT / "src/platform/text/multibytetables.cpp").write_text(source_text(chosen))


if __name__ == "__main__":
    main()
