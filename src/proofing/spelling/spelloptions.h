#pragma once

#include <QString>

#include <functional>

namespace vm::proofing {

// The fourteen on/off switches of the checker.
struct SpellSwitches {
    bool ignoreCapitalised = false;
    bool ignoreAllCaps = false;
    bool ignoreWithDigits = true;
    bool ignoreMixedCase = false;
    bool ignoreDomains = false;
    bool reportDoubled = true;
    bool caseSensitive = false;
    bool autoCorrect = true;
    bool phonetic = false;        // hunspell's own suggestion search covers both
    bool typographical = true;
    bool splitWords = true;       // run-together words pass when both halves are words
    bool splitHyphenated = true;
    bool splitContracted = false;
    bool ignoreNonAlpha = true;
    bool operator==(const SpellSwitches&) const = default;
};

// Reads one stored value of the spelling section, with the default given.
using SpellSettingReader = std::function<QString(const QString& name, const QString& fallback)>;

// The stored settings reader.
SpellSettingReader storedSpellSettings();

// The switches as stored: "True" or a non-zero number is on; anything unreadable keeps the
// default.
SpellSwitches readSpellSwitches(const SpellSettingReader& read);

// The dictionary the stored language choice selects, and the dialog caption that goes with it.
struct SpellLanguage {
    QString code;     // "en_US" or "en_GB"
    QString caption;
};
SpellLanguage spellingLanguage(const SpellSettingReader& read);

// Where a hunspell dictionary lies: the folders of DICPATH, else the system folder.
struct DictionaryFiles {
    QString aff;
    QString dic;
    QString error;   // empty when both files were found
};
DictionaryFiles locateDictionary(const QString& code);

}
