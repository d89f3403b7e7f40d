#pragma once

#include <QString>

// The colouring language for a document, chosen by the ending of its file name from the last
// dot on (case ignored). Returns "" for no colouring. Pure: the caller shows SyntaxPanelText.
QString LanguageForFile(const QString& path);

// The colouring language for a template's text, which its ".vmt" name does not tell: the
// ending before ".vmt" when it names a language ("page.php.vmt"), else what the text starts with:
// "<?php" is php, an XML declaration without an html element xml, other markup html; "" else.
QString LanguageForTemplate(const QString& path, const QString& text);

// The status-bar text for a language name: "Syntax: " and the name in capitals, or "Syntax: None".
QString SyntaxPanelText(const QString& languageName);
