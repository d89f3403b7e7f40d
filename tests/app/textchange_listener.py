#!/usr/bin/python3
# An accessibility client that listens to text changes as a screen reader does: for each one it
# asks the changed text's object what a screen reader asks (its length, caret, the caret's line
# and word, and the text between the offsets it knows: the change's and the caret's it was last
# told, which a later change may have left past the end), then prints one line:
#   EVENT <type> <offset> <length> <characters of the text carried> <that text>
# (line ends and backslashes escaped as in C), or "ERROR <type> <reason>" when a question
# fails. Prints "ready" once listening; ends when its standard input closes or after the
# seconds given, printing "HEARD <text changes> <failed questions> <CPU seconds it used>".
# Options after the seconds:
#  "selections": it also hears changes of the selection and prints what a screen reader then asks:
#   "SELECTIONS <count> <start>-<end> ..." (in character offsets).
#  "keys": it also listens to every key, with every modifier, as a screen reader does (the
#   program's accessibility bridge then hands each key to it before the program has it), printing
#   "KEY <pressed|released> <the key's text or name>" and letting the key go on.
#  "values": for each change of a value it prints what a screen reader speaks of it and of its
#   window: "VALUE <role> <name>|<current> of <minimum>-<maximum>|<window's name>|<window's
#   description>".
import os
import sys

import pyatspi
from gi.repository import GLib


told = {"caret": 0}
count = {"heard": 0, "failed": 0}


def selections(event):
    try:
        text = event.source.queryText()
        spans = [text.getSelection(i) for i in range(text.getNSelections())]
        print("SELECTIONS", len(spans), *["%d-%d" % span for span in spans], flush=True)
    except Exception as error:
        count["failed"] += 1
        print("ERROR", event.type, str(error).replace("\n", " "), flush=True)


def heard(event):
    if event.type.startswith("object:text-caret-moved"):
        told["caret"] = event.detail1
        return
    if event.type.startswith("object:text-selection-changed"):
        selections(event)
        return
    count["heard"] += 1
    try:
        text = event.source.queryText()
        text.characterCount
        caret = text.caretOffset
        known = sorted({event.detail1, event.detail1 + event.detail2, told["caret"], max(0, told["caret"] - 1)})
        for start in known:
            for end in known:
                if start < end:
                    text.getText(start, end)
        text.getTextAtOffset(caret, pyatspi.TEXT_BOUNDARY_LINE_START)
        text.getTextAtOffset(event.detail1, pyatspi.TEXT_BOUNDARY_WORD_START)
        carried = event.any_data if isinstance(event.any_data, str) else ""
        shown = carried.replace("\\", "\\\\").replace("\n", "\\n").replace("\r", "\\r")
        print("EVENT", event.type, event.detail1, event.detail2, len(carried), shown, flush=True)
    except Exception as error:  # a failed question is the finding, not the end
        count["failed"] += 1
        print("ERROR", event.type, str(error).replace("\n", " "), flush=True)


def key(event):
    kind = "pressed" if event.type == pyatspi.KEY_PRESSED_EVENT else "released"
    print("KEY", kind, event.event_string, flush=True)
    return False


def window_of(accessible):
    while accessible is not None and accessible.getRole() not in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_FRAME,
                                                                   pyatspi.ROLE_WINDOW, pyatspi.ROLE_APPLICATION):
        accessible = accessible.parent
    return accessible


def value(event):
    try:
        source = event.source
        number = source.queryValue()
        window = window_of(source)
        print("VALUE %s %s|%g of %g-%g|%s|%s" % (source.getRoleName().replace(" ", "-"), source.name,
                                                number.currentValue, number.minimumValue, number.maximumValue,
                                                window.name if window else "", window.description if window else ""),
              flush=True)
    except Exception as error:
        count["failed"] += 1
        print("ERROR", event.type, str(error).replace("\n", " "), flush=True)


def main():
    options = sys.argv[2:]
    kinds = ["object:text-changed", "object:text-caret-moved"]
    if "selections" in options:
        kinds.append("object:text-selection-changed")
    pyatspi.Registry.registerEventListener(heard, *kinds)
    if "keys" in options:
        pyatspi.Registry.registerKeystrokeListener(key, mask=list(range(256)),
                                                   kind=(pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT))
    if "values" in options:
        pyatspi.Registry.registerEventListener(value, "object:property-change:accessible-value")
    GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_HUP | GLib.IO_IN,
                      lambda *args: pyatspi.Registry.stop() if not sys.stdin.readline() else True)
    GLib.timeout_add_seconds(int(sys.argv[1]) if len(sys.argv) > 1 else 300, pyatspi.Registry.stop)
    print("ready", flush=True)
    pyatspi.Registry.start()
    used = os.times()
    print("HEARD", count["heard"], count["failed"], "%.2f" % (used.user + used.system), flush=True)


main()
