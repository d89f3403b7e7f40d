/*
 * Turns a language name into a ready lexer, and a lexer's style descriptions into colour classes.
 * Names are trimmed and lower-cased before they are looked up, so the keys of the shared built-in
 * table have to be lower case. resolveLanguage goes through that table first and asks the global
 * registry only when nothing there matches, so a registered language cannot replace a built-in one
 * of the same name.
 */
#include "editor/editorlanguages.h"

#include "editor/editorglobals.h"
#include "editor/genericlexer.h"
#include "editor/markuplexer.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qscilexerjava.h>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qscilexersql.h>

#include <functional>

namespace {
struct Builtin {
    const char* key;
    const char* displayName;
    std::function<QsciLexer*()> create;
};

const std::vector<Builtin>& builtins()
{
    // Built on the first call and kept for the rest of the run; its order is the order
    // builtinLanguageNames returns.
    static const std::vector<Builtin> table = {
        {"basic", "Basic", [] { return static_cast<QsciLexer*>(new BasicLexer); }},
        {"c/c++", "C/C++", [] { return static_cast<QsciLexer*>(new QsciLexerCPP); }},
        {"html", "HTML", [] { return static_cast<QsciLexer*>(new HtmlLexer); }},
        {"java", "Java", [] { return static_cast<QsciLexer*>(new QsciLexerJava); }},
        {"pascal", "Pascal", [] { return static_cast<QsciLexer*>(new QsciLexerPascal); }},
        {"sql", "SQL", [] { return static_cast<QsciLexer*>(new QsciLexerSQL); }},
        {"xml", "XML", [] { return static_cast<QsciLexer*>(new XmlLexer); }},
    };
    return table;
}

// Checked in order: the first fragment found in a style's description decides its class.
const std::pair<const char*, StyleClass> kDescriptionClasses[] = {
    {"comment", StyleComment},
    {"entity", StyleTagEntity},
    {"attribute", StyleTagAttribute},
    {"text in a tag", StyleTagText},
    {"tag", StyleTagElement},
    {"keyword", StyleKeyword},
    {"number", StyleNumber},
    {"string", StyleString},
    {"character", StyleString},
    {"quoted", StyleString},
    {"regular expression", StyleString},
    {"regex", StyleString},
    {"cdata", StyleString},
    {"operator", StyleOperator},
    {"preprocessor", StyleScope},
    {"directive", StyleScope},
};
}

bool isBuiltinLanguageName(const QString& name)
{
    const QString key = name.trimmed().toLower();
    return std::any_of(builtins().cbegin(), builtins().cend(),
                       [&key](const Builtin& b) { return key == QLatin1String(b.key); });
}

QStringList builtinLanguageNames()
{
    QStringList names;
    for (const Builtin& b : builtins())
        names.append(QString::fromLatin1(b.key));
    return names;
}

bool resolveLanguage(const QString& name, QString* displayName, std::unique_ptr<QsciLexer>* lexer)
{
    const QString key = name.trimmed().toLower();
    for (const Builtin& b : builtins()) {
        if (key == QLatin1String(b.key)) {
            *displayName = QString::fromLatin1(b.displayName);
            // The new lexer has no parent, so the caller's unique_ptr owns it; a lexer already
            // held there is deleted.
            lexer->reset(b.create());
            return true;
        }
    }
    if (auto compiled = EditorGlobals::instance().language(key)) {
        *displayName = compiled->name();
        lexer->reset(new GenericLexer(compiled));
        return true;
    }
    // Both outputs are still as the caller left them.
    return false;
}

StyleClass classForStyleDescription(const QString& description)
{
    // Several fragments can fit one description: "text in a tag" also contains "tag", so the
    // longer one has to stand earlier in the table to give StyleTagText rather than
    // StyleTagElement.
    const QString d = description.toLower();
    for (const auto& [fragment, cls] : kDescriptionClasses)
        if (d.contains(QLatin1String(fragment)))
            return cls;
    return StyleText;
}
