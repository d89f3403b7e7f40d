/*
 * Colours text for two kinds of language: GenericLexer runs a compiled language over the lines
 * Scintilla asks for, while BasicLexer only hands Scintilla's own lexer its words and style names.
 * styleText goes line by line: the state one line ends in starts the next, and is stored as
 * Scintilla's line state so that a later call can begin at a line further down. For one long line
 * at a time, states inside the line are kept as well, tied to that line's start and document.
 */
#include "editor/genericlexer.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>

// The name is read through m_language because the parameter has been moved from by then, which
// relies on m_language being declared before m_name. The language must not be null.
GenericLexer::GenericLexer(std::shared_ptr<const CompiledLanguage> language, QObject* parent)
    : QsciLexerCustom(parent), m_language(std::move(language)), m_name(m_language->name().toUtf8())
{
}

QString GenericLexer::description(int style) const
{
    // Indexed by style class, so the names must stay in the order of the classes.
    static const char* const names[StyleClassCount] = {
        "Text", "Number", "Keyword", "Operator", "Scope", "Comment",
        "String", "Tag text", "Tag entity", "Tag element", "Tag attribute",
    };
    return style >= 0 && style < StyleClassCount ? QString::fromLatin1(names[style]) : QString();
}

namespace {
// Lines at least this long keep resume points, so an edit restyles from near the change.
constexpr long kLongLine = 16384;
}

void GenericLexer::styleText(int start, int end)
{
    using SB = QsciScintillaBase;
    QsciScintilla* ed = editor();
    if (!ed || end <= start)
        return;
    const int firstLine = int(ed->SendScintilla(SB::SCI_LINEFROMPOSITION, start));
    // The end is exclusive: with "ab", LF, "cd" and a range of 0 to 3, byte 2 is the last one
    // asked for and only the first line is styled.
    const int lastLine = int(ed->SendScintilla(SB::SCI_LINEFROMPOSITION, end - 1));
    const long length = ed->SendScintilla(SB::SCI_GETLENGTH);
    const long lineCount = ed->SendScintilla(SB::SCI_GETLINECOUNT);
    // Text before the first unstyled byte is unchanged since it was styled.
    const long unchangedUpTo = ed->SendScintilla(SB::SCI_GETENDSTYLED);
    const long document = ed->SendScintilla(SB::SCI_GETDOCPOINTER);
    // Lines are styled from their beginning, so the state needed is the one the line before ended
    // in; the first line has none before it.
    int state = firstLine > 0 ? int(ed->SendScintilla(SB::SCI_GETLINESTATE, firstLine - 1)) : int(LineStateNormal);
    bool started = false;
    for (int line = firstLine; line <= lastLine; ++line) {
        const long lineStart = ed->SendScintilla(SB::SCI_POSITIONFROMLINE, line);
        const long lineEnd = ed->SendScintilla(SB::SCI_GETLINEENDPOSITION, line);
        const long next = line + 1 < lineCount ? ed->SendScintilla(SB::SCI_POSITIONFROMLINE, line + 1) : length;
        const long textLength = lineEnd - lineStart;
        const long total = next - lineStart;
        const bool longLine = textLength >= kLongLine;
        int from = 0;
        if (longLine && line == firstLine && lineStart == m_resumeLineStart && document == m_resumeDocument) {
            auto& points = m_resumes.points;
            // Finds the last point at or before the unchanged text's end. With points at 4096,
            // 8192 and 12288 and text unchanged up to 9000, styling resumes at 8192 and the point
            // at 12288 is dropped, as it describes text that may have changed. With no point early
            // enough, all are dropped and the line starts from 0.
            auto it = std::upper_bound(points.begin(), points.end(), unchangedUpTo - lineStart,
                                       [](long offset, const LineResume& p) { return offset < p.offset; });
            if (it != points.begin()) {
                --it;
                from = it->offset;
                state = it->state;
                ++it;
            }
            points.erase(it, points.end());
        } else if (longLine) {
            // Another long line takes over the one set of points, so those of the line before it
            // must go.
            m_resumes.points.clear();
            m_resumeLineStart = lineStart;
            m_resumeDocument = document;
        }
        if (!started) {
            // This moves Scintilla's end of styled text, so unchangedUpTo has to be read before
            // it. Once is enough: only the first line can start past its beginning, and each
            // SCI_SETSTYLINGEX goes on where the last one stopped.
            startStyling(int(lineStart + from));
            started = true;
        }
        m_styles.resize(size_t(std::max<long>(total, 1)));
        if (textLength > 0) {
            // The text is used in place, not copied, and leaves out the line end, which is styled
            // below.
            const auto* text = reinterpret_cast<const char*>(ed->SendScintilla(SB::SCI_GETRANGEPOINTER, lineStart, textLength));
            m_language->styleLine(QByteArray::fromRawData(text, textLength), &state, m_styles.data(), from,
                                  longLine ? &m_resumes : nullptr);
        }
        // The line end of an open block comment belongs to the comment.
        const unsigned char eolStyle = state == LineStateBlockComment ? StyleComment : StyleText;
        std::fill(m_styles.begin() + textLength, m_styles.begin() + total, eolStyle);
        if (total > from)
            ed->SendScintilla(SB::SCI_SETSTYLINGEX, total - from, reinterpret_cast<const char*>(m_styles.data() + from));
        ed->SendScintilla(SB::SCI_SETLINESTATE, line, state);
    }
}

const char* BasicLexer::keywords(int set) const
{
    // Scintilla's keyword sets count from 1 here. The words are lower case because the "vb" lexer
    // lowers a word before looking it up, and each piece but the last ends in a space, or "double"
    // and "each" would join.
    if (set != 1)
        return nullptr;
    return "and as boolean byref byte byval call case class const currency date declare dim do double "
           "each else elseif empty end enum erase error event exit explicit false for friend function get "
           "global gosub goto if implements in integer is let lib like long loop me mod new next not nothing "
           "null object on option optional or paramarray preserve private property public raiseevent redim "
           "rem resume return select set single static step stop string sub then to true type typeof until "
           "variant wend while with withevents xor";
}

QString BasicLexer::description(int style) const
{
    // The numbers are the "vb" lexer's own style numbers, so they cannot be rearranged.
    switch (style) {
    case 0: return QStringLiteral("Default");
    case 1: return QStringLiteral("Comment");
    case 2: return QStringLiteral("Number");
    case 3: return QStringLiteral("Keyword");
    case 4: return QStringLiteral("String");
    case 5: return QStringLiteral("Preprocessor");
    case 6: return QStringLiteral("Operator");
    case 7: return QStringLiteral("Identifier");
    case 8: return QStringLiteral("Date");
    case 9: return QStringLiteral("Unclosed string");
    case 10: return QStringLiteral("Keyword set 2");
    case 11: return QStringLiteral("Keyword set 3");
    case 12: return QStringLiteral("Keyword set 4");
    }
    return QString();
}
