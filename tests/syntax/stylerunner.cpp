/*
 * Drives a QsciScintilla widget through raw Scintilla messages so that tests can load bytes,
 * colour them and read the result back. The constructor attaches a lexer if the language is
 * registered, setText replaces the document, a styling call runs the lexer, and styles and runs
 * read the stored style bytes.
 */
#include "stylerunner.h"

#include "editor/editorglobals.h"
#include "editor/genericlexer.h"

StyledEditor::StyledEditor(const QString& language) : m_editor(std::make_unique<QsciScintilla>())
{
    const auto compiled = EditorGlobals::instance().language(language);
    if (compiled) {
        m_lexer = std::make_unique<GenericLexer>(compiled);
        m_editor->setLexer(m_lexer.get());
    }
}

StyledEditor::~StyledEditor()
{
    // m_lexer is destroyed before m_editor, being declared after it, so the editor must let go of
    // it first.
    m_editor->setLexer(nullptr);
}

void StyledEditor::setText(const QByteArray& utf8)
{
    m_editor->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    m_editor->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, long(utf8.size()), utf8.constData());
}

void StyledEditor::styleAll()
{
    m_editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
}

void StyledEditor::styleFromLastChange()
{
    const long from = m_editor->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED);
    m_editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, from, -1L);
}

QByteArray StyledEditor::styles()
{
    const long n = m_editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    QByteArray out(n, 0);
    for (long i = 0; i < n; ++i)
        out[qsizetype(i)] = char(m_editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, i));
    return out;
}

QStringList StyledEditor::runs()
{
    static const char letters[] = "XNKOPCSTYEA";
    const long n = m_editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    QByteArray text(n, 0);
    m_editor->SendScintilla(QsciScintillaBase::SCI_GETTEXT, n + 1, text.data());
    const QByteArray style = styles();
    QStringList out;
    long start = 0;
    // Going one step past the last byte closes the final run: styles 0,2 over "ab" give "Xa" at
    // i=1 and "Kb" at i=2. Empty text gives an empty list.
    for (long i = 1; i <= n; ++i) {
        if (i < n && style[qsizetype(i)] == style[qsizetype(start)])
            continue;
        const int cls = uchar(style[qsizetype(start)]);
        const QChar letter = cls < int(sizeof letters) - 1 ? QChar::fromLatin1(letters[cls]) : QChar(u'?');
        out << letter + QString::fromUtf8(text.mid(start, i - start));
        start = i;
    }
    return out;
}
