#include "editor/markuplexer.h"

#include "editor/linerestyle.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <vector>

namespace {
// Colours handed to the editor a piece at a time: a long line's colours never wait whole in a
// copy of their own.
class EditorStyles : public markupstyling::StyleSink {
public:
    explicit EditorStyles(QsciScintillaBase& editor) : m_editor(editor) { m_styles.reserve(Piece); }
    ~EditorStyles() override { flush(); }
    void add(int length, unsigned char style) override
    {
        while (length > 0) {
            if (m_styles.size() == Piece)
                flush();
            const int part = std::min(length, int(Piece - m_styles.size()));
            m_styles.insert(m_styles.end(), size_t(part), style);
            length -= part;
        }
    }

private:
    static constexpr size_t Piece = 64 * 1024;
    void flush()
    {
        if (!m_styles.empty())
            m_editor.SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, m_styles.size(), reinterpret_cast<const char*>(m_styles.data()));
        m_styles.clear();
    }
    QsciScintillaBase& m_editor;
    std::vector<unsigned char> m_styles;
};
}

void MarkupColouring::attach(QsciScintilla* editor)
{
    QObject::disconnect(m_connection);
    if (editor)
        m_connection = QObject::connect(editor, &QsciScintillaBase::SCN_STYLENEEDED, &m_lexer,
                                        [this](int position) { styleNeeded(position); });
}

void MarkupColouring::styleNeeded(int position)
{
    using SB = QsciScintillaBase;
    QsciScintilla* editor = m_lexer.editor();
    if (!editor)
        return;
    if (!m_words)
        m_words = std::make_unique<markupstyling::Words>([this](int set) { return m_lexer.keywords(set); });
    const long length = editor->SendScintilla(SB::SCI_GETLENGTH);
    const long end = std::min<long>(position, length);
    const long styled = editor->SendScintilla(SB::SCI_GETENDSTYLED);
    if (end <= styled)
        return;
    long line = editor->SendScintilla(SB::SCI_LINEFROMPOSITION, styled);
    // A pass that stopped between a CR and its LF left that line's state unset; a change there
    // since makes the CR a line's end of its own, the unstyled byte the next line's start.
    if (line > 0 && styled == editor->SendScintilla(SB::SCI_POSITIONFROMLINE, line)
        && editor->SendScintilla(SB::SCI_GETCHARAT, styled - 1) == '\r')
        --line;
    const long lineStart = editor->SendScintilla(SB::SCI_POSITIONFROMLINE, line);
    const long lines = editor->SendScintilla(SB::SCI_GETLINECOUNT);
    const int before = line > 0 ? int(editor->SendScintilla(SB::SCI_GETLINESTATE, line - 1)) : 0;
    // The bytes before the first unstyled one are as they were coloured: on a long line
    // colouring starts again after plain text near it, as the engine's lexers do there.
    const bool longLine = editor->SendScintilla(SB::SCI_GETLINEENDPOSITION, line) - lineStart >= linerestyle::LongLine;
    long from = longLine ? linerestyle::restartBefore(*editor, lineStart, styled) : lineStart;
    int state = from == lineStart ? before : markupstyling::restartState(before);
    const markupstyling::Styler styler(*m_words, m_xml);
    editor->SendScintilla(SB::SCI_STARTSTYLING, from, 0L);
    EditorStyles styles(*editor);
    while (from < end) {
        const long next = line + 1 < lines ? editor->SendScintilla(SB::SCI_POSITIONFROMLINE, line + 1) : length;
        const auto* text = reinterpret_cast<const char*>(editor->SendScintilla(SB::SCI_GETRANGEPOINTER, from, next - from));
        const int coloured = styler.styleLine(text, int(next - from), int(std::min(end, next) - from), &state, styles);
        if (from + coloured < next)
            break;
        editor->SendScintilla(SB::SCI_SETLINESTATE, line, long(state));
        ++line;
        from = next;
    }
}

void HtmlLexer::setEditor(QsciScintilla* editor)
{
    QsciLexerHTML::setEditor(editor);
    m_colouring.attach(editor);
}

void XmlLexer::setEditor(QsciScintilla* editor)
{
    QsciLexerXML::setEditor(editor);
    m_colouring.attach(editor);
}

bool restartsAfterPlainText(const QsciLexer* lexer)
{
    return dynamic_cast<const HtmlLexer*>(lexer) || dynamic_cast<const XmlLexer*>(lexer);
}
