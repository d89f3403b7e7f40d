#pragma once

#include <QString>

// The colouring language for a document, chosen by the ending of its file name from the last
// dot on (case ignored). Returns "" for no colouring. Pure: the caller shows SyntaxPanelText.
QString LanguageForFile(const QString& path);

// The status-bar text for a language name: "Syntax: " and the name in capitals, or "Syntax: None".
QString SyntaxPanelText(const QString& languageName);
