#!/usr/bin/env python3
"""Writes the single-byte charset tables as Chromium reads them.

Headless Chromium decodes each of the 256 bytes of every single-byte charset browsers know
(TextDecoder, the same decoder its pages are read with). From that reading this writes
  src/platform/text/charsettables.cpp       the high half (0x80-0xFF) of each charset, for the program
  tests/data/platform/charsets-chromium.txt   all 256 bytes of each, the tests' expected reading
A byte Chromium reads as U+FFFD is no character of the charset.

Usage: tools/make-charset-tables.py [CHROMIUM]   (default: chromium)
"""
import html
import re
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
# windows-1252 has its own table in textfile; it is read here for the tests only.
ENCODINGS = ["IBM866"] + [f"ISO-8859-{n}" for n in (2, 3, 4, 5, 6, 7, 8)] + ["ISO-8859-8-I"] \
    + [f"ISO-8859-{n}" for n in (10, 13, 14, 15, 16)] + ["KOI8-R", "KOI8-U", "macintosh", "windows-874"] \
    + [f"windows-{n}" for n in range(1250, 1259)] + ["x-mac-cyrillic"]
TESTS_ONLY = {"windows-1252"}

PAGE = """<!DOCTYPE html><html><body><pre id="results"></pre><script>
const rows = [];
for (const name of %s) {
  const decoder = new TextDecoder(name);
  const row = [name];
  for (let b = 0; b < 256; ++b) {
    const s = decoder.decode(new Uint8Array([b]));
    row.push(s.length === 1 ? s.charCodeAt(0).toString(16) : "len" + s.length);
  }
  rows.push(row.join(" "));
}
document.getElementById("results").textContent = rows.join("\\n");
</script></body></html>
"""


def results_of(chromium, page_text, timeout=120):
    """The lines a page writes into its <pre id="results">, as headless Chromium runs it."""
    with tempfile.TemporaryDirectory() as tmp:
        page = Path(tmp) / "page.html"
        page.write_text(page_text)
        dom = subprocess.run([chromium, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                              "--disable-background-networking", "--disable-component-update", "--disable-sync",
                              f"--user-data-dir={tmp}/profile", "--dump-dom", page.as_uri()],
                             capture_output=True, text=True, timeout=timeout, check=True).stdout
    match = re.search(r'<pre id="results">(.*)</pre>', dom, re.S)
    if not match:
        sys.exit("no results in Chromium's page: " + dom[:300])
    return html.unescape(match.group(1)).splitlines()


def chromium_reading(chromium):
    tables = {}
    for line in results_of(chromium, PAGE % repr(ENCODINGS).replace("'", '"')):
        name, *points = line.split()
        if len(points) != 256 or any(p.startswith("len") for p in points):
            sys.exit(f"{name}: a byte read as other than one UTF-16 unit")
        tables[name] = [int(p, 16) for p in points]
    if list(tables) != ENCODINGS:
        sys.exit("Chromium read other charsets than asked: " + " ".join(tables))
    return tables


def check(name, points):
    if points[:128] != list(range(128)):
        sys.exit(f"{name}: the low half is not ASCII")
    mapped = [p for p in points[128:] if p != 0xFFFD]
    if len(set(mapped)) != len(mapped) or any(p < 0x80 or 0xD800 <= p <= 0xDFFF for p in mapped):
        sys.exit(f"{name}: the high half does not map one to one onto non-ASCII characters")


def expected_text(tables):
    lines = ["# Each byte of each single-byte charset as Chromium reads it (hex code points, 16 a row;",
             "# '-' is no character: Chromium reads U+FFFD). Written by tools/make-charset-tables.py."]
    for name, points in tables.items():
        lines.append(name)
        for row in range(16):
            cells = points[16 * row:16 * row + 16]
            lines.append(" ".join("-" if p == 0xFFFD else f"{p:04X}" for p in cells))
    return "\n".join(lines) + "\n"


def source_text(tables):
    out = ["// Written by tools/make-charset-tables.py from Chromium's reading of each byte; do not edit.",
           '#include "platform/text/charsettables.h"', "", "namespace vm::charsets {", "",
           "const std::array<SingleByteTable, %d> kSingleByteTables = {{" % len(tables)]
    for name, points in tables.items():
        out.append(f'    {{"{name}", {{')
        high = [0 if p == 0xFFFD else p for p in points[128:]]
        for row in range(16):
            cells = " ".join(f"0x{p:04X}," for p in high[8 * row:8 * row + 8])
            out.append(f"        {cells}   // {0x80 + 8 * row:02X}")
        out.append("    }},")
    out += ["}};", "}", ""]
    return "\n".join(out)


def main():
    tables = chromium_reading(sys.argv[1] if len(sys.argv) > 1 else "chromium")
    for name, points in tables.items():
        check(name, points)
    (ROOT / "tests/data/platform/charsets-chromium.txt").write_text(expected_text(tables))
    program = {name: points for name, points in tables.items() if name not in TESTS_ONLY}
    (ROOT / "src/platform/text/charsettables.cpp").write_text(source_text(program))


if __name__ == "__main__":
    main()
