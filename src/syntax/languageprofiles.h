#pragma once

#include "editor/compiledlanguage.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <utility>

// What a language needs beyond its definition's fifteen properties.
struct LanguageProfile {
    bool markupContext = false;    // a server page: markup around server blocks
    bool stringsSpanLines = false; // strings in server blocks run on over line ends
    bool cssUrlRule = false;       // "//" inside url( ... ) is part of the address
};

// The profile of a registered language name (case ignored); the default for any other.
LanguageProfile languageProfile(const QString& name);

// The server-block pairs whose open and close tokens both stand in the list, longest open first.
QList<std::pair<QByteArray, QByteArray>> serverBlockPairs(const QString& tagAttributeWords);

// The lexer hook for a language, or none. Installed into the engine by installLanguageHooks.
std::shared_ptr<LexerHook> makeLanguageHook(const QString& name, const EditorLanguageDefinition& definition);
void installLanguageHooks();
