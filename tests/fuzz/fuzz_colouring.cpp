// Any edits of a page in any language the editor colours: after each the page is coloured as
// the view shows it, on short lines and on lines long enough for the long-line colouring, and
// at the end in one pass from its start. Nothing may end the program.
//
// Input: a language (first byte, an index into the editor's own languages then the program's,
// in their fixed orders), then edits of two or more bytes: where (a byte, 0-255 of the page's
// length), what (a byte), and what the edit takes. See applyEdit().
#include "editor/editorcontrol.h"
#include "editor/editorlanguages.h"
#include "syntax/registerlanguages.h"

#include <QApplication>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {
using SB = QsciScintillaBase;

// What opens and closes the runs that colouring carries from byte to byte and line to line.
constexpr const char* kFragments[] = {
    "<!--", "-->", "&amp", "&", ";", "<?php", "<?", "?>", "<?xml ", "<%", "%>", "<%@ language=vbscript ",
    "<%--", "--%>", "<script>", "</script>", "<script language=\"vbscript\">", "<script type=\"text/python\">",
    "<script language=php>", "<style>", "\"", "'", "]]>", "<![CDATA[", "<!DOCTYPE x [", "<!ELEMENT ", "]>",
    "\r", "\n", "\r\n", "<", ">", "/>", "</", "!", "-", "--", "<!", "%", "#", "[", "]", "=", "a", "<p class=",
    "/*", "*/", "/**", "//", "$x", "{", "}", "\\", "'''", "\"\"\"", "<<<EOT\n", "\nEOT;\n", "rem ", "class ",
    "def ", "/re/", "0x1f", "1e5", " ", "\t", "(*", "*)", "{$", "R\"(", ")\"", "#include", "@", "`",
};
constexpr long kMostBytes = 1 << 20;

QStringList* languages;
EditorControl* editor;

struct Input {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool done() const { return at >= size; }
    uint8_t next() { return at < size ? data[at++] : 0; }
};

void insert(long position, const QByteArray& bytes)
{
    if (editor->SendScintilla(SB::SCI_GETLENGTH) + bytes.size() > kMostBytes)
        return;
    editor->SendScintilla(SB::SCI_GOTOPOS, position);
    editor->SendScintilla(SB::SCI_ADDTEXT, bytes.size(), bytes.constData());
}

// One edit: 0-1 a fragment, 2 bytes as given (a count, then the bytes), 3 a deletion (a count),
// 4 a long line of markup (a count of kilobytes beyond 16), 5 another language.
void applyEdit(Input& in)
{
    const long length = editor->SendScintilla(SB::SCI_GETLENGTH);
    const long position = length * in.next() / 255;
    switch (in.next() % 6) {
    case 0:
    case 1:
        insert(position, kFragments[in.next() % std::size(kFragments)]);
        break;
    case 2: {
        QByteArray bytes;
        for (int n = in.next() % 32; n > 0 && !in.done(); --n)
            bytes += char(in.next());
        insert(position, bytes);
        break;
    }
    case 3:
        editor->SendScintilla(SB::SCI_DELETERANGE, position, std::min<long>(1 + in.next() % 64, length - position));
        break;
    case 4: {
        const QByteArray piece = "<p class=\"row\">text &amp; <b>bold</b> <!-- note --> <script>var a = 1;</script> ";
        QByteArray line;
        const long bytes = (16 + in.next() % 16) * 1024L;
        while (line.size() < bytes)
            line += piece;
        insert(position, line);
        break;
    }
    default:
        editor->SetLanguage(languages->at(in.next() % languages->size()));
        break;
    }
    // As the view shows the edit: the long-line colouring the change queued, then a repaint.
    editor->SendScintilla(SB::SCI_GOTOPOS, std::min<long>(position, editor->SendScintilla(SB::SCI_GETLENGTH)));
    QCoreApplication::sendPostedEvents();
    editor->viewport()->repaint();
}
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The editor and the application stay to the end of the process: a widget application
    // taken down among the exit handlers finds the libraries under it already gone.
    static int count = *argc;
    new QApplication(count, *argv);
    RegisterEditorLanguages();
    static QStringList names = builtinLanguageNames();
    for (const LanguageProcedure& procedure : editorLanguageProcedures())
        names.append(QString::fromLatin1(procedure.name));
    languages = &names;
    editor = new EditorControl;
    editor->resize(640, 320);
    editor->show();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input in{data, size};
    editor->SendScintilla(SB::SCI_CLEARALL);
    editor->SetLanguage(languages->at(in.next() % languages->size()));
    for (int edits = 0; edits < 64 && !in.done(); ++edits)
        applyEdit(in);
    editor->SendScintilla(SB::SCI_COLOURISE, 0L, -1L);
    return 0;
}
