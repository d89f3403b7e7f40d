#pragma once

#include "editor/compiledlanguage.h"

#include <QString>
#include <QStringList>

#include <memory>

class QsciLexer;

// The editor's own languages by lower-case name ("c/c++", "html", ...).
bool isBuiltinLanguageName(const QString& name);
QStringList builtinLanguageNames();

// Resolves a language name for an editor: built-in ones first, then the registered ones.
// Returns false for an unknown name. *displayName is the name as it reads back.
bool resolveLanguage(const QString& name, QString* displayName, std::unique_ptr<QsciLexer>* lexer);

// The colour class that a style of a built-in lexer takes, from its description.
StyleClass classForStyleDescription(const QString& description);
