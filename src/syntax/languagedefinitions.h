#pragma once

#include "editor/languagedefinition.h"

class EditorGlobals;

// The program's own colouring languages, each built as a plain definition.
EditorLanguageDefinition perlDefinition();
EditorLanguageDefinition phpDefinition();
EditorLanguageDefinition javaScriptDefinition();
EditorLanguageDefinition jspDefinition();
EditorLanguageDefinition cssDefinition();
EditorLanguageDefinition aspDefinition();
EditorLanguageDefinition pythonDefinition();
EditorLanguageDefinition delphiDefinition();
EditorLanguageDefinition latexDefinition();
EditorLanguageDefinition cfmlDefinition();
EditorLanguageDefinition wmlDefinition();

// Register one language with the editors. Perl is registered at every call; the others
// only until they have been registered once. Each returns false when registration failed.
bool DefineLanguagePerl(EditorGlobals& globals);
bool DefineLanguagePhp(EditorGlobals& globals);
bool DefineLanguageJavaScript(EditorGlobals& globals);
bool DefineLanguageJsp(EditorGlobals& globals);
bool DefineLanguageCss(EditorGlobals& globals);
bool DefineLanguageAsp(EditorGlobals& globals);
bool DefineLanguagePython(EditorGlobals& globals);
bool DefineLanguageDelphi(EditorGlobals& globals);
bool DefineLanguageLatex(EditorGlobals& globals);
bool DefineLanguageCfml(EditorGlobals& globals);
bool DefineLanguageWml(EditorGlobals& globals);
