#include "proofing/spelling/spellingsession.h"

#include "proofing/spelling/boxtext.h"

#include <QPlainTextEdit>

namespace vm::proofing {

ButtonStates UpdateButtons(const ButtonInputs& in)
{
    const bool open = !in.checkDone;
    const bool word = !in.problemWord.isEmpty();
    const bool single = open && !in.doubledWord;
    ButtonStates s;
    s.ignore = open;
    s.ignoreAll = single;
    s.change = word && open;
    s.changeCaption = in.replacementWord.isEmpty() ? QStringLiteral("Delete") : QStringLiteral("Change");
    s.changeAll = !in.replacementWord.isEmpty() && single;
    s.add = word && in.userDictionaries > 0 && single;
    s.suggest = in.suggestionDepth < 100 && word && single;
    s.undo = in.canUndo && open;
    s.cancelCaption = in.checkDone ? QStringLiteral("Close") : QStringLiteral("Ca&ncel");
    return s;
}

QString problemCaption(SpellEvent event)
{
    switch (event) {
    case SpellEvent::Digits: return QStringLiteral("Contains digits:");
    case SpellEvent::MixedCase: return QStringLiteral("Mixed case:");
    case SpellEvent::Capitalisation: return QStringLiteral("Capitalization:");
    case SpellEvent::ConsiderChanging: return QStringLiteral("Consider changing:");
    case SpellEvent::Doubled: return QStringLiteral("Doubled word:");
    default: return QStringLiteral("Not in dictionary:");
    }
}

bool prepareEngine(SpellEngine& engine, const SpellSettingReader& read, QString* error, QString* warning,
                   QString* caption)
{
    const SpellLanguage language = spellingLanguage(read);
    if (caption)
        *caption = language.caption;
    engine.setSwitches(readSpellSwitches(read));
    if (!engine.setLanguage(language.code, error))
        return false;
    QStringList problems;
    for (const QString& name : {UserDictionaries::kUser, UserDictionaries::kCorrect, UserDictionaries::kScript}) {
        QString reason;
        if (!engine.openUserDictionary(name, &reason))
            problems << reason;
    }
    if (warning)
        *warning = problems.join(QLatin1Char('\n'));
    return true;
}

QStringList misspelledWords(SpellEngine& engine)
{
    QStringList words;
    for (SpellEvent e = engine.start(); e != SpellEvent::Complete && e != SpellEvent::Failed; e = engine.next()) {
        if (e != SpellEvent::Misspelled)
            continue;
        words << engine.problemWord();
        engine.ignoreAll();
    }
    std::sort(words.begin(), words.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return words;
}

SpellingSession::SpellingSession(QPlainTextEdit* box) : m_box(box)
{
    m_engine.onTextEdit = [this](const SpellTextEdit& e) { replaceInBox(m_box, e.position, e.removed, e.inserted); };
}

bool SpellingSession::prepare(const SpellSettingReader& read, QString* error, QString* warning)
{
    SpellCancelled = false;
    m_engine.setText(boxText(m_box));
    return prepareEngine(m_engine, read, error, warning, &m_caption);
}

void SpellingSession::applySwitches(const SpellSettingReader& read) { m_engine.setSwitches(readSpellSwitches(read)); }

SpellEvent SpellingSession::arrive(SpellEvent event)
{
    m_current = event;
    if (event == SpellEvent::Complete || event == SpellEvent::Failed) {
        CheckDone = true;
        return event;
    }
    if (event == SpellEvent::Doubled)
        DoubledWord = true;
    selectInBox(m_box, m_engine.problemPosition(), int(m_engine.problemWord().size()));
    return event;
}

SpellEvent SpellingSession::start()
{
    CheckDone = false;
    DoubledWord = false;
    return arrive(m_engine.start());
}

SpellEvent SpellingSession::ignore()
{
    DoubledWord = false;
    m_engine.ignore();
    return arrive(m_engine.next());
}

SpellEvent SpellingSession::ignoreAll()
{
    m_engine.ignoreAll();
    return arrive(m_engine.next());
}

SpellEvent SpellingSession::change()
{
    if (m_engine.replacementWord().isEmpty()) {
        m_engine.deleteWord();
        DoubledWord = false;
    } else {
        m_engine.change();
    }
    return arrive(m_engine.next());
}

SpellEvent SpellingSession::changeAll()
{
    m_engine.changeAll();
    return arrive(m_engine.next());
}

SpellEvent SpellingSession::add(const QString& dictionary, QString* error)
{
    m_engine.addWord(dictionary, m_engine.problemWord(), 105, QString(), error);
    return arrive(m_engine.next());
}

SpellEvent SpellingSession::undo()
{
    m_engine.undo();
    DoubledWord = false;
    return arrive(m_engine.next());
}

void SpellingSession::suggest() { m_engine.findSuggestions(); }

ButtonInputs SpellingSession::buttonInputs(const QString& problemWord, const QString& replacementWord,
                                           int userDictionaries) const
{
    return {CheckDone, DoubledWord, problemWord, replacementWord, userDictionaries,
            m_engine.suggestionDepth(), m_engine.canUndo()};
}

}
