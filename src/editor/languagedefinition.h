#pragma once

#include <QString>
#include <QStringList>

// One syntax-colouring language described as data. Its fifteen properties are kept exactly
// as set: lists hold their entries joined by LF, in order, with repeats and blanks kept.
struct EditorLanguageDefinition {
    bool IsCaseSensitive = false;
    QString KeywordList;
    QString OperatorList;
    QString LineCommentTokens;
    QString BlockCommentStart;
    QString BlockCommentEnd;
    QString ScopeOpenWords;
    QString ScopeCloseWords;
    QString StringDelimiters;
    QString EscapeCharacter;
    QString StatementTerminator;
    QString TagElementWords;
    QString TagAttributeWords;
    QString TagEntityWords;
    int LanguageStyle = 0;
};

// Splits an LF-joined list into its entries. A trailing LF yields no extra empty entry.
QStringList splitLanguageList(const QString& list);
