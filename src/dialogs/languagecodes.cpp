/*
 * Holds a fixed table of languages, each a two-letter code, a blank and a name, and hands out a
 * read-only view of it.
 */
#include "dialogs/languagecodes.h"

namespace vm::elementdialogs {
namespace {
// Four codes were corrected ("mk", "pl", "se", "st"); the names stay as users know them.
constexpr std::string_view kItems[] = {
    "af Africaans", "sq Albanian", "ar Arabic", "eu Basque", "br Breton", "bg Bulgarian",
    "be Belarusian", "ca Catalan", "zh Chinese", "hr Croatian", "cs Czech", "da Danish",
    "nl Dutch", "en English", "et Estonian", "fo Faeroese", "fa Farsi", "fi Finish",
    "fr Franch", "gd Scotland", "de German", "el Greek", "he Hebrew", "hi Hindi",
    "hu Hungarian", "is Icelandic", "id Indonesian", "it Italian", "ja Japanese", "ko Korean",
    "lv Latvian", "lt Lithuanian", "mk Macedonian", "ms Malaysian", "mt Maltese", "no Norwegian",
    "pl Polish", "pt Portuguese", "rm Rhaeto-Romanic", "ro Romanian", "ru Russian", "se Sami",
    "sr Serbian", "tn Setswana", "sk Slovak", "sl Slovenian", "es Spanish", "st Sutu",
    "sv Swedish", "th Thai", "ts Tsonga", "tr Turkish", "uk Ukrainian", "ur Urdu",
    "vi Vietnamese", "xh Xhosa", "yi Yiddish", "zu Zulu",
};
// Stops the build when an entry is added or lost, and also when a comma is missing, since adjacent
// literals would silently join into one.
static_assert(std::size(kItems) == 58);
} // namespace

std::span<const std::string_view> languageCodeItems()
{
    // The span points at static storage, so it stays valid for the whole run and nothing is
    // copied.
    return kItems;
}

} // namespace vm::elementdialogs
