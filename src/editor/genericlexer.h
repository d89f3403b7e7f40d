#pragma once

#include "editor/compiledlanguage.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qscilexercustom.h>

#include <memory>
#include <vector>

// Colours one program-defined language. Only the range Scintilla asks for is styled; block
// comments carry from line to line through Scintilla's line states.
class GenericLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    GenericLexer(std::shared_ptr<const CompiledLanguage> language, QObject* parent = nullptr);

    const char* language() const override { return m_name.constData(); }
    QString description(int style) const override;
    bool caseSensitive() const override { return m_language->caseSensitive(); }
    void styleText(int start, int end) override;
    const CompiledLanguage& compiled() const { return *m_language; }

private:
    std::shared_ptr<const CompiledLanguage> m_language;
    QByteArray m_name;
    std::vector<unsigned char> m_styles;
    // Resume points of the last long line styled, found by its start and its document.
    LineResumePoints m_resumes;
    long m_resumeLineStart = -1;
    long m_resumeDocument = 0;
};

// Scintilla's bundled "vb" lexer with a keyword list of our own; QScintilla has no class for it.
class BasicLexer : public QsciLexer {
    Q_OBJECT
public:
    explicit BasicLexer(QObject* parent = nullptr) : QsciLexer(parent) {}
    const char* language() const override { return "Basic"; }
    const char* lexer() const override { return "vb"; }
    const char* keywords(int set) const override;
    QString description(int style) const override;
    bool caseSensitive() const override { return false; }
};
