#include "syntax/registerlanguages.h"

#include "syntax/languagedefinitions.h"

#include <array>

namespace {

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

bool define(EditorGlobals& globals, const LanguageProcedure& procedure)
{
    const QString name = QString::fromLatin1(procedure.name);
    if (procedure.everyCall)
        return globals.AddEditorLanguage(name, procedure.build());
    return globals.registerOnce(name, procedure.build);
}

} // namespace

std::span<const LanguageProcedure> editorLanguageProcedures()
{
    return kProcedures;
}

bool registerLanguages(EditorGlobals& globals, std::span<const LanguageProcedure> procedures)
{
    bool all = true;
    for (const LanguageProcedure& procedure : procedures)
        all = define(globals, procedure) && all;
    return all;
}

bool RegisterEditorLanguages(EditorGlobals& globals)
{
    return registerLanguages(globals, kProcedures);
}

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
