#pragma once

#include <QString>
#include <optional>

namespace vm::proofing {

// How a control's state is stored.
enum class StoredForm { Switch, Number, Word, Truth };

struct StoredOption {
    const char* name;     // value name in the section
    const char* caption;  // control caption (or the label before it)
    StoredForm form;
    const char* fallback; // default of the dialog's load
    const char* toolTip = "";
};

// The Tidy values "t1".."t23" (no t19), in load and save order.
extern const StoredOption kTidyOptions[22];
// The spelling switches Check(0..13), then the two language buttons, in load and save order.
extern const StoredOption kSpellingOptions[16];

// The tab-size and wrap boxes' check: a negative leading number or a text that is not a whole
// number becomes the replacement.
QString numberCheck(const QString& text, const QString& replacement);

// A stored switch as a check box state: 0 or 1 (2 counts as checked); nothing otherwise.
std::optional<bool> storedSwitch(const QString& text);
// A stored truth value: "True", "False" (any case) or a number (true unless 0); nothing otherwise.
std::optional<bool> storedTruth(const QString& text);

}
