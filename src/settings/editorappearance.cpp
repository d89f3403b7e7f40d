/*
 * Carries the editor's font, colours, font styles and options between an editor control and the
 * settings store. Static tables pair each stored name with a slot or an option and its default,
 * and saving and loading walk the same tables, so a new row takes part in both. Saving writes
 * everything inside one store batch. Loading converts each stored value first and leaves out the
 * setter call when nothing usable comes back. StoredEditorOption uses the option table and the
 * same conversion without needing an editor.
 */
#include "settings/editorappearance.h"

#include "editor/editorcontrol.h"
#include "platform/store/registrystore.h"
#include "settings/regsettings.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <vector>

namespace {
const QString kApp = QStringLiteral("Tessaro");
const QString kFont = QStringLiteral("ordu\\font\\");
const QString kColors = QStringLiteral("ordu\\colors\\");
const QString kStyles = QStringLiteral("ordu\\fontovi\\");
const QString kOptions = QStringLiteral("ordu\\options\\");
const QString kData = QStringLiteral("ordu\\data\\");

// The default serves loading only; saving writes whatever the control reports for the slot.
struct SlotValue {
    const char* name;
    int slot;
    qint32 defaultValue;
};

// Colours and font styles, in the order both procedures handle them.
const SlotValue kColorValues[] = {
    {"comment", 14, 32896},       {"bookmark", 2, -1},          {"bookmarkbk", 3, -1},
    {"commentbk", 15, -1},        {"divider", 28, -1},          {"highlight", 30, 16776960},
    {"keyword", 8, 16711680},     {"keywordbk", 9, -1},         {"left", 1, 16777215},
    {"linenum", 26, 16777215},    {"linenumbk", 27, 12632256},  {"number", 6, 0},
    {"numberbk", 7, 12632256},    {"operator", 10, 255},        {"operatorbk", 11, -1},
    {"scope", 12, 16711680},      {"scopebk", 13, -1},          {"string", 16, 8388736},
    {"stringbk", 17, -1},         {"tagattrib", 24, 16711680},  {"tagattribbk", 25, -1},
    {"tagele", 22, 8388608},      {"tagelebk", 23, -1},         {"tagent", 20, 255},
    {"tagentbk", 21, -1},         {"tagtxt", 18, 0},            {"tagtxtbk", 19, -1},
    {"text", 4, 0},               {"textbk", 5, -1},            {"vdivider", 29, -1},
    {"window", 0, -1},
};
const SlotValue kStyleValues[] = {
    {"atribut", 10, 0}, {"comment", 5, 0}, {"keyword", 2, 0}, {"linenumber", 11, 0},
    {"number", 1, 0},   {"operator", 3, 0}, {"scope", 4, 0},  {"string", 6, 0},
    {"tagelement", 9, 1}, {"tagent", 8, 2}, {"tagtext", 7, 1}, {"text2", 0, 0},
};

// One option with its place in the store. The boolean flag decides whether the value is stored as
// a truth text or as a decimal number, and defaultText must be written in that same form. The two
// order fields are independent ranks: "colorize" is saved seventh but loaded first.
struct OptionValue {
    const char* name;
    const QString* section;
    EditorOption option;
    bool boolean;
    const char* defaultText;
    int saveOrder;
    int loadOrder;
};
// Within each of the two rank columns a number may occur only once, because std::sort gives no
// fixed order to equal elements.
const OptionValue kOptionValues[] = {
    {"selbounds", &kOptions, EditorOption::SelBounds, true, "True", 1, 2},
    {"numbering", &kData, EditorOption::LineNumbering, true, "True", 2, 4},
    {"lttips", &kData, EditorOption::LineToolTips, true, "True", 3, 5},
    {"numberingstyle", &kData, EditorOption::LineNumberStyle, false, "1", 4, 6},
    {"numberingstart", &kData, EditorOption::LineNumberStart, false, "1", 5, 7},
    {"leftmargin", &kData, EditorOption::DisplayLeftMargin, true, "True", 6, 3},
    {"colorize", &kOptions, EditorOption::ColorSyntax, true, "True", 7, 1},
    {"hsplit", &kOptions, EditorOption::EnableHSplitter, true, "True", 8, 8},
    {"vsplit", &kOptions, EditorOption::EnableVSplitter, true, "True", 9, 9},
    {"drag", &kOptions, EditorOption::EnableDragDrop, true, "True", 10, 10},
    {"smooth", &kOptions, EditorOption::SmoothScrolling, true, "True", 11, 11},
    {"vscroll", &kOptions, EditorOption::VScrollVisible, true, "True", 12, 12},
    {"hscroll", &kOptions, EditorOption::HScrollVisible, true, "True", 13, 13},
    {"colsel", &kOptions, EditorOption::EnableColumnSel, true, "True", 14, 14},
    {"caret", &kOptions, EditorOption::OvertypeCaret, true, "True", 15, 15},
    {"scope", &kOptions, EditorOption::AutoIndentMode, false, "0", 16, 16},
    {"tabsize", &kOptions, EditorOption::TabSize, false, "5", 17, 17},
    {"normcase", &kOptions, EditorOption::NormalizeCase, true, "True", 18, 18},
    {"replprcase", &kOptions, EditorOption::ReplacePreserveCase, true, "True", 19, 19},
};

// The member pointer selects the rank column to sort by. The result points into the static table,
// so it stays valid after the return and must not be freed.
std::vector<const OptionValue*> optionsBy(int OptionValue::*order)
{
    std::vector<const OptionValue*> out;
    for (const OptionValue& o : kOptionValues)
        out.push_back(&o);
    std::sort(out.begin(), out.end(), [order](const OptionValue* a, const OptionValue* b) { return a->*order < b->*order; });
    return out;
}

// The default travels as text, so it later passes through the same conversion as a stored value.
QVariant read(const QString& section, const char* name, const QString& defaultText)
{
    return vm::GetRegSetting(kApp, section, QString::fromLatin1(name), defaultText);
}

// The leading decimal number of a text, "." or "," as separator: "10.5abc" -> 10.5.
std::optional<double> leadingNumber(const QVariant& stored)
{
    // Anchored at the start and without a sign: "-3" and ".5" give nothing, while " 10,5" gives
    // 10.5.
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d+(?:[.,]\\d+)?)"));
    const auto m = number.match(stored.toString());
    if (!m.hasMatch())
        return std::nullopt;
    QString text = m.captured(1);
    text.replace(u',', u'.');
    return text.toDouble();
}
}

bool SaveEditorSettings(const EditorControl& editor, bool tagPanelVisible)
{
    vm::RegistryStore::Batch batch(vm::RegistryStore::instance());
    bool ok = true;
    auto write = [&ok](const QString& section, const char* name, const QString& value) {
        // The write stands before "&& ok" so that it still runs after an earlier failure; the
        // other way round, the first failure would skip all later writes.
        ok = vm::SaveRegSetting(kApp, section, QString::fromLatin1(name), value) && ok;
    };
    const EditorFont font = editor.Font();
    write(kFont, "font", font.Name);
    // Always a point: the text must read back the same under any locale.
    write(kFont, "size", QString::number(font.Size, 'g', 10));
    for (const SlotValue& v : kColorValues)
        write(kColors, v.name, QString::number(editor.GetColor(v.slot)));
    for (const SlotValue& v : kStyleValues)
        write(kStyles, v.name, QString::number(editor.GetFontStyle(v.slot)));
    for (const OptionValue* o : optionsBy(&OptionValue::saveOrder)) {
        const int value = editor.GetOption(o->option);
        // Any non-zero option value is stored as true, so it comes back as 1 when loaded.
        write(*o->section, o->name, o->boolean ? vm::regBoolText(value != 0) : QString::number(value));
    }
    write(kData, "Qvik", vm::regBoolText(tagPanelVisible));
    // finish() is called first for the same reason: the batch must be finished even when a write
    // has failed.
    return batch.finish() && ok;
}

namespace {
// The option's stored value converted, nothing when the store holds one that does not convert.
std::optional<int> storedValue(const OptionValue& o)
{
    const QVariant stored = read(*o.section, o.name, QString::fromLatin1(o.defaultText));
    // Boolean options come out as exactly 1 or 0, so both kinds of option reach SetOption as an
    // int.
    if (o.boolean) {
        const auto b = vm::regBool(stored);
        return b ? std::optional<int>(*b ? 1 : 0) : std::nullopt;
    }
    return vm::regInt(stored);
}
}

void LoadEditorSettings(EditorControl& editor)
{
    // Starting from the editor's present font keeps its size when the stored one has no leading
    // number or is not above zero, as with "0".
    EditorFont font = editor.Font();
    font.Name = read(kFont, "font", QStringLiteral("Courier New")).toString();
    if (const auto size = leadingNumber(read(kFont, "size", QStringLiteral("9.75"))); size && *size > 0)
        font.Size = *size;
    editor.SetFont(font);
    for (const SlotValue& v : kColorValues)
        if (const auto color = vm::regInt(read(kColors, v.name, QString::number(v.defaultValue))))
            editor.SetColor(v.slot, *color);
    for (const SlotValue& v : kStyleValues)
        if (const auto style = vm::regInt(read(kStyles, v.name, QString::number(v.defaultValue))))
            editor.SetFontStyle(v.slot, *style);
    // Options are applied in load order, not table order, so that "colorize" comes first and
    // "selbounds" second.
    for (const OptionValue* o : optionsBy(&OptionValue::loadOrder))
        if (const auto value = storedValue(*o))
            editor.SetOption(o->option, *value);
}

int StoredEditorOption(EditorOption option)
{
    for (const OptionValue& o : kOptionValues)
        if (o.option == option) {
            // A stored text that does not convert leaves the default, as it leaves a new editor's.
            const QVariant fallback = QString::fromLatin1(o.defaultText);
            // A TabSize whose stored text does not convert falls back to its default text "5" and
            // returns 5. Boolean defaults become 1 or 0 in the same way.
            return storedValue(o).value_or(o.boolean ? int(vm::regBool(fallback, false)) : vm::regInt(fallback, 0));
        }
    // An option without a table row gives 0, which a caller cannot tell from a stored 0 or False.
    return 0;
}
