#pragma once

#include "proofing/spelling/spelloptions.h"
#include "proofing/spelling/userdictionaries.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vm::proofing {

class HunspellDictionary;

// What the checker stops at, or that it has reached the end (or could not run).
enum class SpellEvent { Misspelled, Digits, MixedCase, Doubled, Capitalisation, ConsiderChanging, Complete, Failed };

// A change the checker made to its text, for the caller to mirror in its text box:
// `removed` characters at `position` become `inserted`.
struct SpellTextEdit {
    enum Kind { Replace, Delete, Restore };
    Kind kind = Replace;
    int position = 0;
    int removed = 0;
    QString inserted;
};

// The spelling checker over hunspell. The caller starts it and then steps from problem to
// problem; each step scans on from where the last one stopped. Positions are UTF-16 offsets
// into the text as the checker's own edits change it.
class SpellEngine {
public:
    SpellEngine();
    ~SpellEngine();

    // Loads the dictionary for "en_US" or "en_GB"; false with the message when it is missing.
    bool setLanguage(const QString& code, QString* error = nullptr);
    bool hasDictionary() const { return bool(m_dictionary); }

    void setText(const QString& text) { m_text = text; }
    const QString& text() const { return m_text; }
    void setSwitches(const SpellSwitches& switches) { m_switches = switches; }
    const SpellSwitches& switches() const { return m_switches; }

    UserDictionaries& userDictionaries() { return m_user; }
    bool openUserDictionary(const QString& name, QString* error = nullptr) { return m_user.open(name, error); }

    // Every edit of the text is reported here as it happens.
    std::function<void(const SpellTextEdit&)> onTextEdit;

    SpellEvent start();
    // Steps past the current problem (when no action did) to the next one.
    SpellEvent next();

    QString problemWord() const { return m_problem ? m_problem->word : QString(); }
    int problemPosition() const { return m_problem ? m_problem->position : -1; }
    SpellEvent problemKind() const { return m_problem ? m_problem->kind : SpellEvent::Complete; }
    QString replacementWord() const { return m_replacement; }
    void setReplacementWord(const QString& word) { m_replacement = word; }

    void ignore();
    void ignoreAll();
    void change();
    void changeAll();
    void deleteWord();
    // Adds the word as accepted to the named user dictionary (the action code is kept for
    // callers; every code accepts). False with the reason when the file was not written.
    bool addWord(const QString& dictionary, const QString& word, int action, const QString& other,
                 QString* error = nullptr);
    void undo();
    bool canUndo() const { return !m_undo.empty(); }

    // Each call searches deeper; the depth reaches 100 when nothing more can be found.
    void findSuggestions();
    const QStringList& suggestions() const { return m_suggestions; }
    int suggestionDepth() const { return m_depth; }

    // Whether a word passes the dictionary and the user dictionaries under the switches.
    bool accepts(const QString& word);

private:
    struct Problem {
        SpellEvent kind;
        int position;
        QString word;
    };
    struct Edit {
        int position;
        QString before;
        QString after;
    };
    struct Step {
        std::optional<Problem> problem;
        std::vector<Edit> edits;
        QString ignoredAll;
        QString changedAll;
        QString added, addedTo;
    };
    struct Token {
        int start = -1;
        int end = -1;
    };

    SpellEvent scan();
    Token nextToken(int from) const;
    // What a word is: fine (no event), a problem, or an automatic change to `replacement`.
    struct Verdict {
        std::optional<SpellEvent> event;
        QString replacement;
        bool autoChange = false;
    };
    Verdict examine(const Token& token, const QString& word);
    bool isDoubled(const Token& token) const;
    bool dictionaryAccepts(const QString& word);
    bool runTogether(const QString& word);
    void edit(SpellTextEdit::Kind kind, int position, int removed, const QString& inserted);
    void beginStep();
    void setProblem(const Problem& problem, const QString& replacement);

    std::shared_ptr<HunspellDictionary> m_dictionary;
    UserDictionaries m_user;
    SpellSwitches m_switches;
    QString m_text;
    int m_scan = 0;
    std::optional<Problem> m_problem;
    QString m_replacement;
    QSet<QString> m_ignoredAll;
    QHash<QString, QString> m_changeAll;
    QHash<QString, bool> m_verdicts;   // per run, by the exact word asked
    std::vector<Step> m_undo;
    QStringList m_suggestions;
    QStringList m_found;
    int m_depth = 0;
};

}
