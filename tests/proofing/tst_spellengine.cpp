/*
 * Tests the spelling engine the way its caller drives it: set switches, language, user
 * dictionaries and text, call start, then answer the reported problem and call next until
 * Complete. The engine changes its text on request or by auto-correction and reports the edits
 * through onTextEdit. The class replays them on m_mirror, and cleanup compares that copy with the
 * engine's text, so a wrong offset in an edit fails the test. Other tests cover user dictionaries
 * on disk, dictionary files that cannot be loaded, and the reading of stored settings.
 */
#include "platform/files/paths.h"
#include "proofing/spelling/spellengine.h"
#include "support/ownprocess.h"
#include "support/testhome.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <sys/stat.h>

using namespace vm::proofing;

using SwitchSet = std::function<void(SpellSwitches&)>;
// QTest keeps column values in a QVariant, which needs the type declared. As a function, a row can
// change the switches it is about and leave the others at their defaults.
Q_DECLARE_METATYPE(SwitchSet)

namespace {

const char* kindName(SpellEvent e)
{
    switch (e) {
    case SpellEvent::Misspelled: return "misspelled";
    case SpellEvent::Digits: return "digits";
    case SpellEvent::MixedCase: return "mixed";
    case SpellEvent::Doubled: return "doubled";
    case SpellEvent::Capitalisation: return "capitalisation";
    case SpellEvent::ConsiderChanging: return "consider";
    case SpellEvent::Complete: return "complete";
    case SpellEvent::Failed: return "failed";
    }
    return "";
}

// "kind word@position>replacement" for the current problem.
QString describe(const SpellEngine& engine, SpellEvent e)
{
    // The replacement is the word itself where the engine proposes nothing better, as in
    // "misspelled speling@9>speling", and empty where it proposes to remove a doubled word.
    return QStringLiteral("%1 %2@%3>%4").arg(kindName(e), engine.problemWord()).arg(engine.problemPosition()).arg(engine.replacementWord());
}

void installCorrections()
{
    // QFile::copy creates no folders, so the data folder must be made first. VELMORANE_HOME is
    // read at the time of the call, so the test home has to exist before this runs.
    QDir().mkpath(QDir(qEnvironmentVariable("VELMORANE_HOME")).filePath("data"));
    QFile::copy(vm::test::fixture("proofing/correct.tlx"),
                QDir(qEnvironmentVariable("VELMORANE_HOME")).filePath("data/correct.tlx"));
}
}

class SpellEngineTest : public QObject {
    Q_OBJECT
    std::unique_ptr<vm::test::TestHome> m_home;
    std::unique_ptr<SpellEngine> m_engine;
    QString m_mirror;   // the caller's copy, kept in step through the edit events

    // Takes the engine to its first problem, or to Complete if there is none. An empty set keeps
    // the default switches.
    SpellEvent begin(const QString& text, const QString& language = "en_US", SwitchSet set = {})
    {
        SpellSwitches switches;
        if (set)
            set(switches);
        m_engine->setSwitches(switches);
        // QVERIFY contains a plain return, which a function returning SpellEvent cannot hold. In
        // the lambda it compiles, but a failure leaves just the lambda: the test is marked as
        // failed and begin still goes on to start.
        [&] { QVERIFY(m_engine->setLanguage(language)); }();
        m_engine->openUserDictionary(UserDictionaries::kUser);
        m_engine->openUserDictionary(UserDictionaries::kCorrect);
        m_engine->setText(text);
        // The copy must be filled before start, which can already auto-correct: "teh cat teh" is
        // changed twice before it returns.
        m_mirror = text;
        return m_engine->start();
    }

private slots:
    void init()
    {
        m_home = std::make_unique<vm::test::TestHome>();
        installCorrections();
        m_engine = std::make_unique<SpellEngine>();
        m_mirror.clear();
        // A position refers to the text as earlier edits left it, so the edits must be replayed in
        // the order they arrive.
        m_engine->onTextEdit = [this](const SpellTextEdit& e) { m_mirror.replace(e.position, e.removed, e.inserted); };
    }
    void cleanup()
    {
        // This also runs after tests that set the text without begin, so those must fill m_mirror
        // themselves.
        QCOMPARE(m_mirror, m_engine->text());
        m_engine.reset();
        m_home.reset();
    }

    void problems_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("language");
        QTest::addColumn<SwitchSet>("set");
        QTest::addColumn<QStringList>("expected");
        const SwitchSet defaults;
        QTest::newRow("misspelled") << "I have a speling error." << "en_US" << defaults << QStringList{"misspelled speling@9>speling"};
        QTest::newRow("digits ignored") << "Win98 rocks" << "en_US" << defaults << QStringList{};
        QTest::newRow("digits") << "Win98 rocks" << "en_US" << SwitchSet([](SpellSwitches& s) { s.ignoreWithDigits = false; })
                                << QStringList{"digits Win98@0>Win98"};
        QTest::newRow("mixed case") << "a KelTravMox here" << "en_US" << defaults << QStringList{"mixed KelTravMox@2>KelTravMox"};
        QTest::newRow("mixed case ignored") << "a KelTravMox here" << "en_US" << SwitchSet([](SpellSwitches& s) { s.ignoreMixedCase = true; }) << QStringList{};
        // The line break takes positions 7 and 8, so the repeated word is at 9. Doubling is
        // noticed across it.
        QTest::newRow("doubled across a line break") << "this is\r\nis fine" << "en_US" << defaults << QStringList{"doubled is@9>"};
        QTest::newRow("doubled off") << "this is is fine" << "en_US" << SwitchSet([](SpellSwitches& s) { s.reportDoubled = false; }) << QStringList{};
        // The last part of a hyphenated word does not count as the previous word, although the
        // parts are spell-checked one by one, as "bright-bleu" below shows.
        QTest::newRow("hyphenated pair not doubled") << "blue-green green" << "en_US" << defaults << QStringList{};
        QTest::newRow("capitalisation") << "we met in paris" << "en_US" << SwitchSet([](SpellSwitches& s) { s.caseSensitive = true; })
                                        << QStringList{"capitalisation paris@10>Paris"};
        QTest::newRow("case insensitive") << "we met in paris" << "en_US" << defaults << QStringList{};
        // "teh" is corrected without a report, while "alot" still has to be confirmed even with
        // auto-correct on. The next row has "teh" reported once the switch is off.
        QTest::newRow("consider changing, auto-correct") << "teh cat has alot" << "en_US" << defaults
                                                         << QStringList{"consider alot@12>a lot"};
        QTest::newRow("auto-correct off") << "teh cat" << "en_US" << SwitchSet([](SpellSwitches& s) { s.autoCorrect = false; })
                                          << QStringList{"consider teh@0>the"};
        // Positions count UTF-16 units: the two emoji take 2 + 2 and the space 1, which puts the
        // word at 5, not 3.
        QTest::newRow("non-BMP before") << "\U0001F600\U0001F600 speling" << "en_US" << defaults << QStringList{"misspelled speling@5>speling"};
        QTest::newRow("accented words") << "caf\u00e9 naïve speling" << "en_GB" << defaults << QStringList{"misspelled speling@11>speling"};
        QTest::newRow("colour in en_GB") << "the colour red" << "en_GB" << defaults << QStringList{};
        QTest::newRow("colour in en_US") << "the colour red" << "en_US" << defaults << QStringList{"misspelled colour@4>colour"};
        QTest::newRow("capitalised ignored") << "Speling test" << "en_US" << SwitchSet([](SpellSwitches& s) { s.ignoreCapitalised = true; }) << QStringList{};
        QTest::newRow("all caps ignored") << "SPELING test" << "en_US" << SwitchSet([](SpellSwitches& s) { s.ignoreAllCaps = true; }) << QStringList{};
        QTest::newRow("all caps checked") << "SPELING test" << "en_US" << defaults << QStringList{"misspelled SPELING@0>SPELING"};
        QTest::newRow("hyphen parts") << "bright-bleu sky" << "en_US" << defaults << QStringList{"misspelled bleu@7>bleu"};
        QTest::newRow("domains ignored") << "see www.examplle.org or a@exampel.com" << "en_US"
                                         << SwitchSet([](SpellSwitches& s) { s.ignoreDomains = true; }) << QStringList{};
        // With the switch off the name is taken apart at its dots, so "www" and "examplle" are
        // reported on their own.
        QTest::newRow("domains checked") << "see www.examplle.org now" << "en_US" << defaults
                                         << QStringList{"misspelled www@4>www", "misspelled examplle@8>examplle"};
        QTest::newRow("run-together split") << "backgroundcolor" << "en_US" << defaults << QStringList{};
        QTest::newRow("run-together kept") << "backgroundcolor" << "en_US" << SwitchSet([](SpellSwitches& s) { s.splitWords = false; })
                                           << QStringList{"misspelled backgroundcolor@0>backgroundcolor"};
        QTest::newRow("contraction split") << "Velmoranes' and isn't" << "en_US" << SwitchSet([](SpellSwitches& s) { s.splitContracted = true; })
                                           << QStringList{"misspelled Velmoranes@0>Velmoranes"};
        QTest::newRow("numbers") << "3. 1999 4,5" << "en_US" << defaults << QStringList{};
    }
    void problems()
    {
        QFETCH(QString, text);
        QFETCH(QString, language);
        QFETCH(SwitchSet, set);
        QFETCH(QStringList, expected);
        QStringList found;
        // Calling next without an answer moves on past the reported problem, so the loop collects
        // the problems in text order.
        for (SpellEvent e = begin(text, language, set); e != SpellEvent::Complete; e = m_engine->next()) {
            QVERIFY(e != SpellEvent::Failed);
            found << describe(*m_engine, e);
            // Ends the loop should the engine keep reporting the same problem.
            QVERIFY(found.size() < 20);
        }
        // QCOMPARE on two lists names just the first difference, so the whole list is printed
        // before it.
        if (found != expected) qWarning() << found;
        QCOMPARE(found, expected);
    }

    void autoCorrectChangesTheText()
    {
        QCOMPARE(begin("teh cat teh"), SpellEvent::Complete);
        QCOMPARE(m_engine->text(), QString("the cat the"));
    }

    void ignoreAllPassesLaterOccurrences()
    {
        QCOMPARE(begin("speling and speling, wrng"), SpellEvent::Misspelled);
        m_engine->ignoreAll();
        // ignoreAll makes the engine pass the second "speling" at 12. The plain ignore further
        // down covers one occurrence, so there the word at 12 is reported.
        QCOMPARE(m_engine->next(), SpellEvent::Misspelled);
        QCOMPARE(m_engine->problemWord(), QString("wrng"));
        QVERIFY(m_engine->canUndo());
        m_engine->undo();   // the ignore all is taken back: the first occurrence comes again
        QCOMPARE(m_engine->next(), SpellEvent::Misspelled);
        QCOMPARE(m_engine->problemPosition(), 0);
        m_engine->ignore();
        QCOMPARE(m_engine->next(), SpellEvent::Misspelled);
        QCOMPARE(m_engine->problemPosition(), 12);
    }

    void changeAllAndOffsets()
    {
        QCOMPARE(begin("speling wrng speling"), SpellEvent::Misspelled);
        // The replacement has to be set before changeAll, which uses it for the current word and
        // for the later "speling" too.
        m_engine->setReplacementWord("spelling");
        m_engine->changeAll();
        QCOMPARE(m_engine->next(), SpellEvent::Misspelled);
        // The longer replacement moved the next problem one place on.
        QCOMPARE(describe(*m_engine, SpellEvent::Misspelled), QString("misspelled wrng@9>wrng"));
        m_engine->setReplacementWord("wrong");
        m_engine->change();
        QCOMPARE(m_engine->next(), SpellEvent::Complete);
        QCOMPARE(m_engine->text(), QString("spelling wrong spelling"));
    }

    void undoRestoresText()
    {
        QCOMPARE(begin("a speling b"), SpellEvent::Misspelled);
        m_engine->setReplacementWord("spelling");
        m_engine->change();
        QCOMPARE(m_engine->next(), SpellEvent::Complete);
        QCOMPARE(m_engine->text(), QString("a spelling b"));
        m_engine->undo();
        QCOMPARE(m_engine->text(), QString("a speling b"));
        // Undo also steps back in the text, so the word is reported again at 2. With the single
        // change taken back, nothing is left to undo.
        QCOMPARE(m_engine->next(), SpellEvent::Misspelled);
        QCOMPARE(m_engine->problemPosition(), 2);
        QVERIFY(!m_engine->canUndo());
    }

    void deleteDoubledWord()
    {
        QCOMPARE(begin("this is is fine"), SpellEvent::Doubled);
        // One blank goes with the word, otherwise two would stay between "is" and "fine".
        m_engine->deleteWord();
        QCOMPARE(m_engine->next(), SpellEvent::Complete);
        QCOMPARE(m_engine->text(), QString("this is fine"));
        m_engine->undo();
        QCOMPARE(m_engine->text(), QString("this is is fine"));
    }

    void suggestionsDeepen()
    {
        QCOMPARE(begin("speling"), SpellEvent::Misspelled);
        QCOMPARE(m_engine->suggestionDepth(), 0);
        m_engine->findSuggestions();
        QVERIFY(m_engine->suggestions().contains("spelling"));
        const qsizetype first = m_engine->suggestions().size();
        // The first search may already have reached depth 100. If not, a second one must add
        // suggestions and get there, so two calls are enough for this word.
        if (m_engine->suggestionDepth() < 100) {
            m_engine->findSuggestions();
            QVERIFY(m_engine->suggestions().size() > first);
        }
        QCOMPARE(m_engine->suggestionDepth(), 100);
    }

    void addedWordIsKept()
    {
        QCOMPARE(begin("Velmorane rocks"), SpellEvent::Misspelled);
        // The word must be in the file once addWord returns, since the second engine reads it
        // while the first still exists.
        QVERIFY(m_engine->addWord(UserDictionaries::kUser, "Velmorane", 105, ""));
        QCOMPARE(m_engine->next(), SpellEvent::Complete);
        SpellEngine later;
        later.setLanguage("en_US");
        later.openUserDictionary(UserDictionaries::kUser);
        later.setText("Velmorane");
        QCOMPARE(later.start(), SpellEvent::Complete);
    }

    void unwritableUserDictionary()
    {
        QDir(vm::paths::dataDir()).mkpath(UserDictionaries::kUser);   // a folder where the file belongs
        QString error;
        QVERIFY(!m_engine->openUserDictionary(UserDictionaries::kUser, &error));
        QVERIFY2(error.contains("userdic.tlx") && error.contains("folder"), qPrintable(error));
        // begin would open the dictionary again and ignore the result, so the setup is done by
        // hand here, m_mirror included.
        m_engine->setLanguage("en_US");
        m_engine->setText("Velmorane and Velmorane");
        m_mirror = m_engine->text();
        m_engine->setSwitches({});
        QCOMPARE(m_engine->start(), SpellEvent::Misspelled);
        // False means that the word was not stored, yet it counts for this session: the second
        // "Velmorane" is not reported.
        QVERIFY(!m_engine->addWord(UserDictionaries::kUser, "Velmorane", 105, "", &error));
        QVERIFY2(error.contains("cannot be written") && error.contains("accepted"), qPrintable(error));
        QCOMPARE(m_engine->next(), SpellEvent::Complete);   // accepted for the session
    }

    void scriptWordsSeeded()
    {
        // The home is new, so the words found in script.tlx were put there by opening the
        // dictionary.
        QVERIFY(m_engine->openUserDictionary(UserDictionaries::kScript));
        QFile file(QDir(vm::paths::dataDir()).filePath("script.tlx"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> words = file.readAll().split('\n');
        QVERIFY(words.contains("bgcolor"));
        QVERIFY(words.contains("htmlspecialchars"));
        QCOMPARE(begin("<body bgcolor=\"red\"> htmlspecialchars"), SpellEvent::Complete);
    }

    void dictionaryInItsOwnEncoding()
    {
        const QByteArray previous = qgetenv("DICPATH");
        qputenv("DICPATH", vm::test::fixture("proofing/latin1").toUtf8());
        const bool loaded = m_engine->setLanguage("en_GB");
        // The old value is put back before the first check, because a failing QVERIFY returns at
        // once and would leave this folder set for later tests.
        qputenv("DICPATH", previous);
        if (previous.isEmpty())
            qunsetenv("DICPATH");
        QVERIFY(loaded);
        m_engine->setText("caf\u00e9 na\u00efve cafe hello\u20ac");
        m_mirror = m_engine->text();
        QCOMPARE(m_engine->start(), SpellEvent::Misspelled);
        // The two accented words pass, so the first problem is the unaccented "cafe" at 4 + 1 + 5
        // + 1 = 11.
        QCOMPARE(m_engine->problemPosition(), 11);
        m_engine->findSuggestions();
        QVERIFY2(m_engine->suggestions().contains("caf\u00e9"), qPrintable(m_engine->suggestions().join(',')));
        // Latin-1 has no euro sign, so a word with one in it must be refused, not looked up in a
        // damaged form. In the text, the sign after "hello" raises no problem.
        QVERIFY(!m_engine->accepts("caf\u20ac"));
        QCOMPARE(m_engine->next(), SpellEvent::Complete);
    }

    void language_data()
    {
        QTest::addColumn<QString>("american");
        QTest::addColumn<QString>("british");
        QTest::addColumn<QString>("expected");
        QTest::newRow("american") << "True" << "False" << "en_US Spelling: English (U.S.)";
        QTest::newRow("both: american wins") << "True" << "True" << "en_US Spelling: English (U.S.)";
        QTest::newRow("british") << "False" << "True" << "en_GB Spelling: English (G.B.)";
        QTest::newRow("british as numbers") << "0" << "1" << "en_GB Spelling: English (G.B.)";
        // With neither chosen the American dictionary is still used, but the caption names no
        // language.
        QTest::newRow("neither") << "False" << "False" << "en_US Spelling";
        QTest::newRow("nothing stored") << "" << "" << "en_US Spelling: English (U.S.)";
    }
    void language()
    {
        QFETCH(QString, american);
        QFETCH(QString, british);
        QFETCH(QString, expected);
        const SpellLanguage language = spellingLanguage([&](const QString& name, const QString& fallback) {
            // An empty column stands for a value that is not stored, so the reader gets back the
            // fallback it passed in.
            const QString stored = name == "amer" ? american : british;
            return stored.isEmpty() ? fallback : stored;
        });
        QCOMPARE(language.code + " " + language.caption, expected);
    }

    void storedSwitches()
    {
        // Mixes 0 and 1 with True and an unreadable value. No entry here turns autoCorrect off, so
        // it stays on by default.
        const QHash<QString, QString> stored{{"SpWordNum", "0"}, {"SpDouble", "abc"}, {"SpCase", "True"}, {"SpMixed", "1"}};
        const SpellSwitches s = readSpellSwitches([&](const QString& name, const QString& fallback) {
            return stored.value(name, fallback);
        });
        QVERIFY(!s.ignoreWithDigits);
        QVERIFY(s.reportDoubled);   // unreadable: the default
        QVERIFY(s.caseSensitive);
        QVERIFY(s.ignoreMixedCase);
        QVERIFY(s.autoCorrect);
    }

    // The dictionary library opens its files by name: a pipe another user put in a file's place
    // is refused, naming it, rather than holding the spelling check for good.
    void dictionaryFileThatIsAPipe_data()
    {
        QTest::addColumn<QString>("pipe");
        QTest::newRow("affixes") << "en_GB.aff";
        QTest::newRow("words") << "en_GB.dic";
    }
    void dictionaryFileThatIsAPipe()
    {
        QFETCH(QString, pipe);
        // Opening a pipe for reading blocks until something opens it for writing, so a failure
        // here would be a hang, not a wrong result; hence the time limit.
        VM_LIMITED_IN_OWN_PROCESS(vm::test::kLongWaitMs);
        const QDir folder(m_home->path());
        for (const char* name : {"en_GB.aff", "en_GB.dic"})
            QVERIFY(QFile::copy(vm::test::fixture("proofing/latin1/") + name, folder.filePath(name)));
        // The other file stays intact, so the refusal comes from the pipe alone. mkfifo fails on
        // an existing name, which is why the copy is removed first.
        QVERIFY(QFile::remove(folder.filePath(pipe)));
        QCOMPARE(mkfifo(QFile::encodeName(folder.filePath(pipe)).constData(), 0600), 0);
        qputenv("DICPATH", folder.path().toUtf8());
        QString error;
        SpellEngine engine;
        QVERIFY(!engine.setLanguage("en_GB", &error));
        QVERIFY2(error.contains(folder.filePath(pipe) + ": it is not a regular file"), qPrintable(error));
        QCOMPARE(engine.start(), SpellEvent::Failed);
    }

    void missingDictionaryNamesFilesAndPackage()
    {
        const QByteArray previous = qgetenv("DICPATH");
        // The folder does not exist, so neither file is found. The message must name both, and the
        // package to install.
        qputenv("DICPATH", QDir(m_home->path()).filePath("none").toUtf8());
        QString error;
        SpellEngine engine;
        const bool loaded = engine.setLanguage("en_GB", &error);
        qputenv("DICPATH", previous);
        if (previous.isEmpty())
            qunsetenv("DICPATH");
        QVERIFY(!loaded);
        QVERIFY2(error.contains("en_GB.aff") && error.contains("en_GB.dic") && error.contains("hunspell-en-gb"), qPrintable(error));
        QCOMPARE(engine.start(), SpellEvent::Failed);
    }
};

QTEST_GUILESS_MAIN(SpellEngineTest)
#include "tst_spellengine.moc"
