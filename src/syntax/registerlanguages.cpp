/*
 * Registers the colouring languages with an EditorGlobals from one table of names and builder
 * functions. RegisterEditorLanguages and registerLanguages install the language hooks and then run
 * define over a list of entries, while the DefineLanguage functions run define for a single table
 * row. For its part, define hands the builder to registerOnce or, for an entry marked everyCall,
 * builds the definition itself and skips the registration when an equal one is already there.
 */
#include "syntax/registerlanguages.h"

#include "syntax/languagedefinitions.h"
#include "syntax/languageprofiles.h"

#include "editor/compiledlanguage.h"

#include <array>
#include <exception>

namespace {

// The row order matters twice: it is the registration order, and the DefineLanguage functions
// below pick their row by number, so Python has to stay at index 6. Inserting or moving a row
// means renumbering them.
constexpr std::array kProcedures = std::to_array<LanguageProcedure>({
    {"Perl", perlDefinition, true},
    {"PHP", phpDefinition, false},
    {"JavaScript", javaScriptDefinition, false},
    {"JSP", jspDefinition, false},
    {"CSS", cssDefinition, false},
    {"ASP", aspDefinition, false},
    {"Python", pythonDefinition, false},
    {"Delphi", delphiDefinition, false},
    {"LaTex", latexDefinition, false},
    {"CFML", cfmlDefinition, false},
    {"WML", wmlDefinition, false},
});

// Compares field by field, so a property added to EditorLanguageDefinition has to be added here
// too; otherwise define would take a change in that property alone for no change and skip the
// registration.
bool sameDefinition(const EditorLanguageDefinition& a, const EditorLanguageDefinition& b)
{
    return a.IsCaseSensitive == b.IsCaseSensitive && a.LanguageStyle == b.LanguageStyle
        && a.KeywordList == b.KeywordList && a.OperatorList == b.OperatorList
        && a.LineCommentTokens == b.LineCommentTokens && a.BlockCommentStart == b.BlockCommentStart
        && a.BlockCommentEnd == b.BlockCommentEnd && a.ScopeOpenWords == b.ScopeOpenWords
        && a.ScopeCloseWords == b.ScopeCloseWords && a.StringDelimiters == b.StringDelimiters
        && a.EscapeCharacter == b.EscapeCharacter && a.StatementTerminator == b.StatementTerminator
        && a.TagElementWords == b.TagElementWords && a.TagAttributeWords == b.TagAttributeWords
        && a.TagEntityWords == b.TagEntityWords;
}

bool define(EditorGlobals& globals, const LanguageProcedure& procedure)
{
    const QString name = QString::fromLatin1(procedure.name);
    if (!procedure.everyCall)
        return globals.registerOnce(name, procedure.build);
    EditorLanguageDefinition definition;
    // A builder that throws a std::exception counts as a failed language and leaves the present
    // registration alone; other exception types pass on to the caller.
    try {
        definition = procedure.build();
    } catch (const std::exception&) {
        return false;
    }
    // Registering the same definition again would recompile it and restyle every open document.
    if (const auto existing = globals.language(name); existing && sameDefinition(existing->definition(), definition))
        return true;
    return globals.AddEditorLanguage(name, definition);
}

} // namespace

std::span<const LanguageProcedure> editorLanguageProcedures()
{
    return kProcedures;
}

bool registerLanguages(EditorGlobals& globals, std::span<const LanguageProcedure> procedures)
{
    installLanguageHooks();
    bool all = true;
    // The call to define comes first so that it still runs after an earlier failure; with the
    // operands swapped, the first false would short-circuit the remaining languages. An empty list
    // gives true.
    for (const LanguageProcedure& procedure : procedures)
        all = define(globals, procedure) && all;
    return all;
}

bool RegisterEditorLanguages(EditorGlobals& globals)
{
    return registerLanguages(globals, kProcedures);
}

// These go straight to define, without the installLanguageHooks call that registerLanguages makes
// first.
bool DefineLanguagePerl(EditorGlobals& globals) { return define(globals, kProcedures[0]); }
bool DefineLanguagePhp(EditorGlobals& globals) { return define(globals, kProcedures[1]); }
bool DefineLanguageJavaScript(EditorGlobals& globals) { return define(globals, kProcedures[2]); }
bool DefineLanguageJsp(EditorGlobals& globals) { return define(globals, kProcedures[3]); }
bool DefineLanguageCss(EditorGlobals& globals) { return define(globals, kProcedures[4]); }
bool DefineLanguageAsp(EditorGlobals& globals) { return define(globals, kProcedures[5]); }
bool DefineLanguagePython(EditorGlobals& globals) { return define(globals, kProcedures[6]); }
bool DefineLanguageDelphi(EditorGlobals& globals) { return define(globals, kProcedures[7]); }
bool DefineLanguageLatex(EditorGlobals& globals) { return define(globals, kProcedures[8]); }
bool DefineLanguageCfml(EditorGlobals& globals) { return define(globals, kProcedures[9]); }
bool DefineLanguageWml(EditorGlobals& globals) { return define(globals, kProcedures[10]); }
