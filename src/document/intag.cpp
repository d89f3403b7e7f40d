#include "document/intag.h"

#include "document/documentwindow.h"
#include "editor/editorcontrol.h"

namespace {
constexpr qsizetype kScanLimit = 4096;

// The UTF-16 index of the `column`-th code point, clamped to the text's end.
qsizetype utf16Index(const QString& text, int column)
{
    qsizetype i = 0;
    for (int n = 0; n < column && i < text.size(); ++n)
        i += (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
    return i;
}

bool endsName(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'>' || c == u'/';
}
}

std::optional<QString> tagAroundCaret(const QString& lineText, int column)
{
    const qsizetype caret = utf16Index(lineText, std::max(column, 0));
    const qsizetype backLimit = std::max<qsizetype>(0, caret - kScanLimit);
    qsizetype open = -1;
    for (qsizetype i = caret - 1; i >= backLimit; --i) {
        const QChar c = lineText.at(i);
        if (c == u'>')
            return std::nullopt;
        // "</" before the caret: the scan goes on, it may sit in an attribute value.
        if (c == u'<' && !(i + 1 < caret && lineText.at(i + 1) == u'/')) {
            open = i;
            break;
        }
    }
    if (open < 0)
        return std::nullopt;
    // Caret between "<" and "/" of a closing tag.
    if (open + 1 < lineText.size() && lineText.at(open + 1) == u'/')
        return std::nullopt;
    const qsizetype limit = std::min(lineText.size(), caret + kScanLimit);
    qsizetype end = open + 1;
    while (end < limit && !endsName(lineText.at(end)))
        ++end;
    return lineText.mid(open + 1, end - open - 1);
}

bool DocumentWindow::InTag()
{
    const EditorRange sel = cdm1->GetSel(false);
    if (sel.EndLineNo < 0)
        return false;
    const std::optional<QString> name = tagAroundCaret(cdm1->GetLine(sel.EndLineNo), sel.EndColNo);
    KojTag = name.value_or(QString());
    return name.has_value();
}
