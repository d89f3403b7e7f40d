#include "proofing/spelling/spelloptions.h"

#include "proofing/options/optiontables.h"
#include "settings/registrylayout.h"
#include "settings/regsettings.h"

#include <QDir>
#include <QFileInfo>

namespace vm::proofing {

namespace {
struct SwitchField {
    QLatin1String name;
    bool SpellSwitches::*field;
};

// Read in this order, each with the default the struct holds.
const SwitchField kSwitchFields[] = {
    {vm::reg::SpIgnCaplize, &SpellSwitches::ignoreCapitalised},
    {vm::reg::SpIgnAllCap, &SpellSwitches::ignoreAllCaps},
    {vm::reg::SpWordNum, &SpellSwitches::ignoreWithDigits},
    {vm::reg::SpMixed, &SpellSwitches::ignoreMixedCase},
    {vm::reg::SpDomain, &SpellSwitches::ignoreDomains},
    {vm::reg::SpDouble, &SpellSwitches::reportDoubled},
    {vm::reg::SpCase, &SpellSwitches::caseSensitive},
    {vm::reg::SpAuto, &SpellSwitches::autoCorrect},
    {vm::reg::SpPhone, &SpellSwitches::phonetic},
    {vm::reg::SpTipo, &SpellSwitches::typographical},
    {vm::reg::SpSplit, &SpellSwitches::splitWords},
    {vm::reg::SpHyphe, &SpellSwitches::splitHyphenated},
    {vm::reg::SpContr, &SpellSwitches::splitContracted},
    {vm::reg::SpNona, &SpellSwitches::ignoreNonAlpha},
};

QString truthText(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }

bool readTruth(const SpellSettingReader& read, const QString& name, bool fallback)
{
    return storedTruth(read(name, truthText(fallback))).value_or(fallback);
}
}

SpellSettingReader storedSpellSettings()
{
    return [](const QString& name, const QString& fallback) {
        return vm::GetRegSetting(vm::reg::App, vm::reg::SectionSpelling, name, fallback).toString();
    };
}

SpellSwitches readSpellSwitches(const SpellSettingReader& read)
{
    SpellSwitches switches;
    for (const SwitchField& f : kSwitchFields)
        switches.*f.field = readTruth(read, f.name, switches.*f.field);
    return switches;
}

SpellLanguage spellingLanguage(const SpellSettingReader& read)
{
    if (storedTruth(read(vm::reg::SpAmerican, QStringLiteral("True"))).value_or(false))
        return {QStringLiteral("en_US"), QStringLiteral("Spelling: English (U.S.)")};
    if (storedTruth(read(vm::reg::SpBritish, QStringLiteral("False"))).value_or(false))
        return {QStringLiteral("en_GB"), QStringLiteral("Spelling: English (G.B.)")};
    return {QStringLiteral("en_US"), QStringLiteral("Spelling")};
}

DictionaryFiles locateDictionary(const QString& code)
{
    QStringList folders;
    const QString dicPath = qEnvironmentVariable("DICPATH");
    if (!dicPath.isEmpty())
        folders = dicPath.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    else
        folders = {QStringLiteral("/usr/share/hunspell")};
    for (const QString& folder : folders) {
        const QDir dir(folder);
        const QString aff = dir.filePath(code + QStringLiteral(".aff"));
        const QString dic = dir.filePath(code + QStringLiteral(".dic"));
        if (QFileInfo(aff).isReadable() && QFileInfo(dic).isReadable())
            return {aff, dic, QString()};
    }
    const QString package = QStringLiteral("hunspell-") + code.toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
    DictionaryFiles missing;
    missing.error = QStringLiteral("The spelling dictionary %1 cannot be found: %2.aff and %2.dic were looked for in %3. "
                                   "Install the package %4.")
                        .arg(code, code, folders.join(QStringLiteral(", ")), package);
    return missing;
}

}
