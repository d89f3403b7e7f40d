#pragma once

#include "proofing/spelling/spellengine.h"

#include <QString>
#include <QStringList>

class QPlainTextEdit;

namespace vm::proofing {

// What the dialog's buttons show, from the check's state alone.
struct ButtonInputs {
    bool checkDone = false;
    bool doubledWord = false;
    QString problemWord;
    QString replacementWord;
    int userDictionaries = 0;
    int suggestionDepth = 0;
    bool canUndo = false;
};
struct ButtonStates {
    bool ignore = false;
    bool ignoreAll = false;
    bool change = false;
    QString changeCaption;   // "Change" or "Delete"
    bool changeAll = false;
    bool add = false;
    bool suggest = false;
    bool undo = false;
    QString cancelCaption;   // "Ca&ncel" or "Close"
};
ButtonStates UpdateButtons(const ButtonInputs& in);

// The label over the problem word for each kind of problem.
QString problemCaption(SpellEvent event);

// One interactive check of a text box: the checker's edits are mirrored into the box as they
// happen; each decision steps on to the next problem.
class SpellingSession {
public:
    explicit SpellingSession(QPlainTextEdit* box);

    // Language, user dictionaries and switches from the stored settings. False when no check
    // can run (the message names the missing dictionary); `warning` gets the reasons of user
    // dictionaries that could not be read or seeded.
    bool prepare(const SpellSettingReader& read, QString* error, QString* warning);
    void applySwitches(const SpellSettingReader& read);
    QString caption() const { return m_caption; }

    SpellEvent start();
    SpellEvent ignore();
    SpellEvent ignoreAll();
    // Changes to the replacement, or deletes the word when the replacement is empty.
    SpellEvent change();
    SpellEvent changeAll();
    // False with the reason when the word could not be written (it is accepted all the same).
    SpellEvent add(const QString& dictionary, QString* error);
    SpellEvent undo();
    void suggest();
    void setReplacement(const QString& word) { m_engine.setReplacementWord(word); }
    void cancel() { SpellCancelled = true; }

    ButtonInputs buttonInputs(const QString& problemWord, const QString& replacementWord, int userDictionaries) const;

    SpellEngine& engine() { return m_engine; }
    SpellEvent current() const { return m_current; }

    bool DoubledWord = false;
    bool CheckDone = false;
    bool SpellCancelled = false;

private:
    SpellEvent arrive(SpellEvent event);

    QPlainTextEdit* m_box;
    SpellEngine m_engine;
    QString m_caption = QStringLiteral("Spelling");
    SpellEvent m_current = SpellEvent::Complete;
};

// Opens the language's dictionary and the three user dictionaries for an engine; false with
// the message when the dictionary is missing.
bool prepareEngine(SpellEngine& engine, const SpellSettingReader& read, QString* error, QString* warning,
                   QString* caption = nullptr);

// Every misspelled word of the text once, sorted; other kinds of problem are not listed.
QStringList misspelledWords(SpellEngine& engine);

}
