#!/bin/bash
# The memory of each command that replaces the selection with a text made of it (Sort Text, the
# case changes, Capitalize, Delete Blank Lines, Tab conversion, Indent, a list or a tag made of
# the selection, HTML to text, Insert to Selection, Delete), and of each step that keeps or builds
# on a copy of it (the Spelling window, its check and its Apply, Word Count, a snippet, a
# template, the copy written for a mail or a browser, the Hyperlink dialog's text box, Find Next
# Word, Print Code of the page and of the selection to a PDF, the size in a legacy charset, Replace in Files of
# the page's file, Validate XML, Save), the figures behind what each asks of the memory rule
# (src/editor/commandfigures.cpp, src/platform/text/memorybudget.cpp). For each page size and
# shape, each command runs in a fresh rewrite_peaks_driver (the program's own code, offscreen)
# over the whole page selected: its peak above what the program held just before it ("+"), and
# what it still holds after ("kept"), in bytes a byte of the page's text.
# Shapes: "lines" (records of about 100 bytes a line, the memory_peaks.sh page), "short" (lines
# of about 20 bytes, tabs and blank lines among them), "one" (the records of "lines" on one line),
# "rows" (the page of tests/document/tst_commandroom.cpp, whose rows hold these figures), "cjk"
# (records of kanji and kana a line); and pages read in another character set, declared in them:
# "gbk" and "sjis" (lines of kanji and kana with little markup, in GBK and Shift_JIS: two bytes
# a character in the file, three in the text), "utf16" (the records of "lines" in UTF-16 with a
# BOM: two bytes a character in the file, one in the text). Each page is an XML document (a declaration, one root), so that Validate XML
# reads it whole. Figures are per byte of the page's text as the editor holds it (UTF-8), which
# is what the memory rule counts a step by. CHARSET=shift_jis (say) saves a page read as UTF-8 in
# that character set: a step that writes or measures it as saved encodes it.
# Usage: bench/rewrite_peaks.sh [BUILD_DIR] [SIZES_MB] [SHAPES] [COMMANDS]
# (BUILD_DIR build/ beside this folder; SIZES_MB "20"; SHAPES "lines short"; COMMANDS all).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}; sizes=${2:-20}; shapes=${3:-lines short}
commands=${4:-sort sort-case upper lower capitalize blank-lines blank-lines-unselected tabs-to-spaces spaces-to-tabs indent outdent tab backtab delete-back delete-word-left delete-word-right new-line line-delete list html-to-text wrap wrap-block insert-to-lines delete typed-over spelling spelling-check spelling-apply word-count snippet template copy-out link-text find-word print-code print-selection measure file-replace validate save}
driver=$build/bench/rewrite_peaks_driver
[ -x "$driver" ] || { echo "build $driver first (cmake --build $build --target rewrite_peaks_driver)" >&2; exit 2; }
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
page() {
  local charset=UTF-8 records=$2
  case $2 in
    gbk) charset=GBK records=prose ;;
    sjis) charset=SHIFT_JIS records=prose ;;
    utf16) charset=UTF-16 records=lines ;;
  esac
  LC_ALL=C awk -v bytes=$(( $1 * 1000000 )) -v shape="$records" -v charset="$charset" 'BEGIN {
    # The meta says it for the HTML reading, the declaration for the XML parser; a BOM says UTF-16.
    printf "<?xml version=\"1.0\" encoding=\"%s\"?>\n<log>%s\n", charset, charset == "UTF-16" ? "" : "<meta charset=\"" charset "\"/>"
    for (n = 0; total < bytes; n++) {
      if (shape == "prose")
        r = sprintf("<p id=\"%d\">request %d 件の要求を処理しました。漢字とかなの文を読みます。東京の夜景は美しい。上海の外灘の夜。</p>\n", n, n * 7)
      else if (shape == "cjk")
        r = sprintf("<entry id=\"%d\"><text>request %d 件の要求を処理しました。漢字とかなの文</text></entry>\n", n, n * 7)
      else if (shape == "rows")
        r = "<p>Zebra\tline one</p>\n    <b>apple</b> Two\n\n<i>Mango</i>\tthree\n"
      else if (shape == "lines" || shape == "one")
        r = sprintf("<entry id=\"%d\" level=\"info\"><time>2024-05-%02d</time><text>request %d served</text></entry>%s", n, n % 28 + 1, n * 7, shape == "one" ? "" : "\n")
      else
        r = sprintf(n % 5 == 0 ? "\n" : "%s<b>Item</b> %d\n", n % 3 ? "\t" : "    ", (n * 7919) % 100000)
      printf "%s", r; total += length(r)
    }
    printf "</log>\n"
  }' | if [ $charset = UTF-8 ]; then cat; else iconv -f UTF-8 -t $charset; fi > "$dir/page.html"
}
echo "load $(cut -d' ' -f1-3 /proc/loadavg)"
for mb in $sizes; do
  for shape in $shapes; do
    page "$mb" "$shape"
    echo "$shape, $mb MB:"
    for c in $commands; do
      printf '  '; QT_QPA_PLATFORM=offscreen "$driver" "$dir/page.html" "$c" 2>/dev/null || echo "$c: failed (status $?), no figure"
    done
  done
done
