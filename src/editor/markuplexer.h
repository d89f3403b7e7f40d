#pragma once

#include "editor/markupstyling.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciscintillabase.h>

#include <memory>

class QsciScintilla;

// Colours the page of the editor a lexer is attached to with markupstyling: the lexer keeps
// the engine's styles, names, words and default appearance, and the engine leaves the
// colouring to it (the container).
class MarkupColouring {
public:
    MarkupColouring(QsciLexer& lexer, bool xml) : m_lexer(lexer), m_xml(xml) {}
    void attach(QsciScintilla* editor);

private:
    void styleNeeded(int position);

    QsciLexer& m_lexer;
    bool m_xml;
    std::unique_ptr<markupstyling::Words> m_words;
    QMetaObject::Connection m_connection;
};

class HtmlLexer : public QsciLexerHTML {
public:
    explicit HtmlLexer(QObject* parent = nullptr) : QsciLexerHTML(parent) {}
    const char* lexer() const override { return nullptr; }
    int lexerId() const override { return QsciScintillaBase::SCLEX_CONTAINER; }
    void setEditor(QsciScintilla* editor) override;

private:
    MarkupColouring m_colouring{*this, false};
};

class XmlLexer : public QsciLexerXML {
public:
    explicit XmlLexer(QObject* parent = nullptr) : QsciLexerXML(parent) {}
    const char* lexer() const override { return nullptr; }
    int lexerId() const override { return QsciScintillaBase::SCLEX_CONTAINER; }
    void setEditor(QsciScintilla* editor) override;

private:
    MarkupColouring m_colouring{*this, true};
};

// Whether a lexer colours like the engine's own from any point of plain text (style 0).
bool restartsAfterPlainText(const QsciLexer* lexer);
