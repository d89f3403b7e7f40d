/*
 * Describes two groups of dialog options as fixed tables, one row a control, and turns stored or
 * typed text into usable values. A row ties a stored name to its caption, its default and a form
 * that says how the value is written. The two stored-value parsers return nothing for text they
 * can't read, which leaves the choice of a replacement to the caller.
 */
#include "proofing/options/optiontables.h"

#include "proofing/numbertext.h"

#include <cmath>

namespace vm::proofing {

namespace {
constexpr StoredForm S = StoredForm::Switch;
}

// A row's index is not the number in its name: with no t19, t20 stands at index 18 and t23 at 21.
// Two rows share the caption "Indent spaces"; t2 is the switch and t23 the number. The quotation
// marks in the default of t16 belong to the value. Rows that give no tooltip get the empty one of
// the struct.
const StoredOption kTidyOptions[22] = {
    {"t1", "Indent attributes", S, "1", "Each attribute will begin on a new line"},
    {"t2", "Indent spaces", S, "1", "Set the number of spaces to indent content"},
    {"t3", "Numeric entities", S, "0", "Causes entities to be written in the numeric rather than the named entity form"},
    {"t4", "Fix bad comments", S, "1", "Replace unexpected hyphens with \"=\" characters "},
    {"t5", "Enclose text with  <P...", S, "0", "Enclose any text it finds in the body element within a p element"},
    {"t6", "Break before <BR>", S, "0", "Line break before each <br> element"},
    {"t7", "Keep whitespaces", S, "1", "Ensure that whitespace characters within attribute values are passed through unchanged"},
    {"t8", "Quot marks (i.e. \"=nbsp ...)", S, "0", "Causes \" characters to be written out as &quot;"},
    {"t9", "Clean Word HTML", S, "0", "Strip out surplus presentational tags and attributes "},
    {"t10", "Drop font tags", S, "0", "Together with the clean option this will discard font and center tags "},
    {"t11", "Add XML declatation in XML and XHTML", S, "1", "Add the XML declatation when outputting XML or XHTML"},
    {"t12", "Add xml:space=\"preserve\" to elements ", S, "0",
     "Add xml:space=\"preserve\" to elements such as pre, style and script "},
    {"t13", "Assume XML processing instructions", S, "0", "Change the parsing of processing instructions to require ?> "},
    {"t14", "Tab Size", StoredForm::Number, "8"},
    {"t15", "Wrap Lineas at", StoredForm::Number, "85"},
    {"t16", "Document Type", StoredForm::Word, "\"auto\""},
    {"t17", "Character Encoding", StoredForm::Word, "ascii"},
    {"t18", "Set Indent", StoredForm::Word, "auto"},
    {"t20", "Split HTML to slides", S, "0", "Use the input file to create a sequence of slides (see Help)"},
    {"t21", "&Use Default (Uncheck to enable Advanced Options)", S, "1"},
    {"t22", "Logical emphasis", S, "0", "Replace any occurrence of i by em and any occurrence of b by strong"},
    {"t23", "Indent spaces", StoredForm::Number, "4"},
};

// Indexes 0 to 13 are check boxes stored as digits, while 14 and 15 are a pair stored as True and
// False, with opposite defaults so that one language starts chosen.
const StoredOption kSpellingOptions[16] = {
    {"SpIgnCaplize", "Ignore capitalized words (e.g. Notepad)", S, "0"},
    {"SpIgnAllCap", "Ignore all-caps word (e.g. MIDI)", S, "0"},
    {"SpWordNum", "Ignore words with numbers (e.g. Win98)", S, "1"},
    {"SpMixed", "Ignore mixed case words (e.g. KelTravMox)", S, "0"},
    {"Spdomain", "Ignore domain names (e.g. example.org)", S, "0"},
    {"SpDouble", "Catch doubled words (e.g. for for)", S, "1"},
    {"SpCase", "Case sensitive", S, "0"},
    {"SpAuto", "A&uto correct", S, "1"},
    {"SpPhone", "Phonetic suggestions", S, "0"},
    {"SpTipo", "Typographical suggestions", S, "1"},
    {"Spsplit", "Split words", S, "1"},
    {"SpHyphe", "Split hyphenated words (e.g. bright-blue)", S, "1"},
    {"SpContr", "Split contracted words (e.g. I'm)", S, "0"},
    {"Spnona", "Ignore nonalpha words (e.g. 3. )", S, "1"},
    {"amer", "English (American)", StoredForm::Truth, "True"},
    {"engl", "English (British)", StoredForm::Truth, "False"},
};

QString numberCheck(const QString& text, const QString& replacement)
{
    if (leadingNumber(text) < 0)
        return replacement;
    if (!wholeNumber(text))
        return replacement;
    return text;
}

std::optional<bool> storedSwitch(const QString& text)
{
    const auto n = wholeNumber(text);
    // The floor comparison turns away fractions, and the bounds turn away -1 or 3, so such text
    // gives nothing rather than a checked box.
    if (!n || *n != std::floor(*n) || *n < 0 || *n > 2)
        return std::nullopt;
    return *n != 0;
}

std::optional<bool> storedTruth(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // Wider than a stored switch: -1 and 7 are both true here, and 0 is false.
    if (const auto n = wholeNumber(t))
        return *n != 0;
    return std::nullopt;
}

}
