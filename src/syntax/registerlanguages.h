#pragma once

#include "editor/editorglobals.h"

#include <span>

// Makes the program's eleven colouring languages known to every editor, in a fixed order.
// Perl is built again at every call; each of the others until it has once been registered,
// so a language that failed is tried again by the next call. A failure does not stop the
// languages after it. Returns true when every language is registered.
bool RegisterEditorLanguages(EditorGlobals& globals = EditorGlobals::instance());

// One entry of the registration order.
struct LanguageProcedure {
    const char* name;
    EditorLanguageDefinition (*build)();
    bool everyCall; // registered again at every call instead of once
};

// The eleven languages in registration order.
std::span<const LanguageProcedure> editorLanguageProcedures();

// Registers the given languages in order; RegisterEditorLanguages with the program's list.
bool registerLanguages(EditorGlobals& globals, std::span<const LanguageProcedure> procedures);
