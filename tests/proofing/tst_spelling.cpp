/*
 * Drives the spelling windows through their own controls. Most cases put text in a document, let
 * frmRtfSpell copy it into its box, start the check with PocniSpl, answer in the
 * SpellingCheckerForm2 it opens, and write the box back to the page with Command2. Others call the
 * button and position functions directly, or build a BatchForm over a plain box. init() gives each
 * case its own home, frame and dialog script, and cleanup() takes them down. A message has to be
 * queued in the script before the step that raises it, because it comes up inside that call.
 */
#include "proofingframe.h"
#include "support/pagetext.h"

#include "proofing/spelling/batchform.h"
#include "proofing/spelling/boxtext.h"
#include "proofing/spelling/frmrtfspell.h"
#include "proofing/spelling/spellingcheckerform2.h"
#include "settings/registrylayout.h"
#include "settings/regsettings.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"
#include "platform/windows/workprogress.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QTimer>
#include <QPushButton>
#include <QtTest>

using vm::MsgAnswer;
using namespace vm::proofing;

namespace {
const QString kComplete = "The spelling check is complete.";

// Packs seven flags and two captions into one string, so a data row can state a whole button
// state. An enabled button gives its letter and a disabled one a dash: "I-C---- Delete Ca&ncel"
// means that only ignore and change are on.
QString describe(const ButtonStates& s)
{
    auto on = [](bool enabled, const char* letter) { return QString(enabled ? letter : "-"); };
    return on(s.ignore, "I") + on(s.ignoreAll, "G") + on(s.change, "C") + on(s.changeAll, "H") + on(s.add, "A")
        + on(s.suggest, "S") + on(s.undo, "U") + " " + s.changeCaption + " " + s.cancelCaption;
}

// Keeps row order and duplicates, so a comparison with a fixed list also tests sorting and
// uniqueness.
QStringList items(const QListWidget* list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result << list->item(i)->text();
    return result;
}

// Writes both switches together, so a case never mixes one stored language with the default of the
// other. Call it before the check starts or the BatchForm is built.
void storeLanguage(const QString& american, const QString& british)
{
    vm::SaveRegSetting(vm::reg::App, vm::reg::SectionSpelling, vm::reg::SpAmerican, american);
    vm::SaveRegSetting(vm::reg::App, vm::reg::SectionSpelling, vm::reg::SpBritish, british);
}
}

class SpellingTest : public QObject {
    Q_OBJECT
    std::unique_ptr<vm::test::TestHome> m_home;
    std::unique_ptr<ProofingFrame> m_frame;
    std::unique_ptr<vm::test::ScriptedDialogs> m_dialogs;
    // Clears itself when the window is deleted, so cleanup() can delete it whether or not the test
    // left one open.
    QPointer<frmRtfSpell> m_window;

    // The selection at this moment decides what is copied: a selected range goes into the box
    // alone, otherwise the whole text does. Set the selection before calling this.
    frmRtfSpell* open(DocumentWindow* doc)
    {
        m_window = frmRtfSpell::create(doc, &m_frame->widget);
        m_window->show();
        return m_window;
    }

private slots:
    void init()
    {
        m_home = std::make_unique<vm::test::TestHome>();
        m_frame = std::make_unique<ProofingFrame>();
        m_dialogs = std::make_unique<vm::test::ScriptedDialogs>();
    }
    // Tears down in the reverse order of init(), with the spelling window going before the frame
    // that is its parent. The count of unanswered expectations is read while the script still
    // exists, but compared last: a failing QCOMPARE returns at once and would skip the remaining
    // teardown.
    void cleanup()
    {
        delete m_window;
        const int pending = m_dialogs->pending();
        m_dialogs.reset();
        m_frame.reset();
        m_home.reset();
        QCOMPARE(pending, 0);
    }

    void updateButtons_data()
    {
        QTest::addColumn<bool>("done");
        QTest::addColumn<bool>("doubled");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<int>("dictionaries");
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("canUndo");
        QTest::addColumn<QString>("expected");
        // Base row with everything on. The rows below change a few inputs and show which buttons
        // go off as a result.
        QTest::newRow("misspelled") << false << false << "spelling" << 3 << 50 << true << "IGCHASU Change Ca&ncel";
        QTest::newRow("doubled word") << false << true << "" << 3 << 0 << false << "I-C---- Delete Ca&ncel";
        QTest::newRow("empty replacement") << false << false << "" << 3 << 0 << false << "IGC-AS- Delete Ca&ncel";
        // Suggest is on at depth 50 and off at 100, the depth at which there is nothing further to
        // ask for.
        QTest::newRow("depth 100") << false << false << "spelling" << 3 << 100 << false << "IGCHA-- Change Ca&ncel";
        QTest::newRow("no user dictionary") << false << false << "spelling" << 0 << 0 << false << "IGCH-S- Change Ca&ncel";
        // Once the check is done even undo is off, although canUndo is true in this row, and the
        // cancel button reads Close.
        QTest::newRow("done") << true << false << "spelling" << 3 << 0 << true << "------- Change Close";
    }
    void updateButtons()
    {
        QFETCH(bool, done);
        QFETCH(bool, doubled);
        QFETCH(QString, replacement);
        QFETCH(int, dictionaries);
        QFETCH(int, depth);
        QFETCH(bool, canUndo);
        QFETCH(QString, expected);
        // The braces fill the state by position, so the order here must follow the fields of the
        // struct. The misspelled word is the same in each row.
        QCOMPARE(describe(UpdateButtons({done, doubled, "speling", replacement, dictionaries, depth, canUndo})), expected);
    }

    void storedPosition_data()
    {
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        QTest::addColumn<QPoint>("expected");
        // Stored positions count 15 units to a pixel and the fraction is dropped: 1000 / 15 =
        // 66.67 gives 66.
        QTest::newRow("default") << 1000.0 << 1000.0 << QPoint(66, 66);
        // 99999 / 15 is 6666, far outside the screen, so the dialog is pulled back until its 300
        // by 200 area just fits: 724 and 568.
        QTest::newRow("off the right and bottom") << 99999.0 << 99999.0 << QPoint(1024 - 300, 768 - 200);
        QTest::newRow("negative") << -3000.0 << -15.0 << QPoint(0, 0);
    }
    void storedPosition()
    {
        QFETCH(double, left);
        QFETCH(double, top);
        QFETCH(QPoint, expected);
        QCOMPARE(storedDialogPosition(left, top, QSize(300, 200), QRect(0, 0, 1024, 768)), expected);
    }

    void wholeTextCheckedAndApplied()
    {
        const QString original = "I have a speling error.\n";
        DocumentWindow* doc = m_frame->newDocument(original);
        frmRtfSpell* w = open(doc);
        QCOMPARE(boxText(w->rtf1), original);
        // There is nothing to write back until the box differs from the copy, so the button starts
        // disabled; the correction below enables it.
        QVERIFY(!w->Command2->isEnabled());
        w->PocniSpl();
        SpellingCheckerForm2* checker = w->checker();
        QVERIFY(checker && checker->isVisible());
        QCOMPARE(checker->windowTitle(), QString("Spelling: English (U.S.)"));
        QCOMPARE(checker->ProblemLabel->text(), QString("Not in dictionary:"));
        QCOMPARE(checker->ProblemWord->text(), QString("speling"));
        QCOMPARE(w->rtf1->textCursor().selectedText(), QString("speling"));
        QVERIFY(items(checker->SuggestionsList).contains("spelling"));
        QCOMPARE(checker->ReplacementWord->text(), checker->SuggestionsList->item(0)->text());
        // The first suggestion depends on the dictionary, so the replacement is set by hand to
        // keep the final text fixed.
        checker->ReplacementWord->setText("spelling");
        // This is the only error in the text, so the click below also ends the check and raises
        // the message before it returns.
        m_dialogs->expectMessage(MsgAnswer::OK, kComplete);
        checker->ChangeBtn->click();
        QVERIFY(!w->checker());
        QCOMPARE(boxText(w->rtf1), QString("I have a spelling error.\n"));
        QVERIFY(w->Command2->isEnabled());
        w->Command2->click();
        QCOMPARE(vm::test::pageText(*doc->cdm1), QString("I have a spelling error.\n"));
        QVERIFY(doc->state().Dirty);
        // A single Undo must bring back the whole original, which holds only if the write-back is
        // one undo step.
        doc->cdm1->Undo();
        QCOMPARE(vm::test::pageText(*doc->cdm1), original);
    }

    // A large text is copied on a worker and goes into the box a piece at a time, under a
    // progress window that answers all along; Cancel there opens no window.
    void windowFilledUnderProgress_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("filled") << false;
        QTest::newRow("cancelled") << true;
    }
    void windowFilledUnderProgress()
    {
        QFETCH(bool, cancel);
        // Mixes characters of one, two, three and four UTF-8 bytes, a surrogate pair and CRLF, all
        // of which a careless cut between pieces could break. A line is 30 UTF-16 units, so the
        // page comes to 1.8 million.
        const QString line = QString::fromUtf8("A line of words, caf\u00e9 \u65e5\u672c \U0001F600.\r\n");
        const QString page = line.repeated(60000);
        DocumentWindow* doc = m_frame->newDocument(page);
        const vm::WorkProgress::ShownAtOnceForTests atOnce;
        bool shown = false;
        int filling = 0;
        QTimer turn;
        // Runs only when create() lets events through, so a tick that sees the progress window
        // shows that the program still answers during the fill.
        connect(&turn, &QTimer::timeout, this, [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* progress = qobject_cast<QProgressDialog*>(top); progress && progress->isVisible()) {
                    shown = true;
                    if (auto* box = m_frame->widget.findChild<QPlainTextEdit*>(); box && !box->document()->isEmpty())
                        ++filling;
                    // Once the box takes its text, so that the copy made on the worker is dropped too.
                    if (cancel && filling > 0)
                        progress->cancel();
                }
        });
        turn.start(0);
        // Calls create() directly because it gives null after a cancel, and open() would call
        // show() on that null.
        m_window = frmRtfSpell::create(doc, &m_frame->widget);
        turn.stop();
        QVERIFY(shown);
        QVERIFY(filling > 0);
        QCOMPARE(!m_window, cancel);
        if (!cancel) {
            QCOMPARE(boxText(m_window->rtf1), QString(page).replace("\r\n", "\n"));
            QVERIFY(!m_window->Command2->isEnabled());
        }
        // Filling the box must leave no undo step in the document it reads from.
        QVERIFY(!doc->cdm1->CanUndo());
    }

    void onlyTheCopiedRangeIsReplaced_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("expected");
        QTest::newRow("selection moved") << "select" << "alpha spelling beta\nsecond line\n";
        QTest::newRow("selection cleared") << "clear" << "alpha spelling beta\nsecond line\n";
        QTest::newRow("typed before") << "before" << "X alpha spelling beta\nsecond line\n";
        QTest::newRow("typed after") << "after" << "alpha spelling beta\nYsecond line\n";
    }
    void onlyTheCopiedRangeIsReplaced()
    {
        QFETCH(QString, change);
        QFETCH(QString, expected);
        DocumentWindow* doc = m_frame->newDocument("alpha speling beta\nsecond line\n");
        // Columns 6 to 13 of the first line hold "speling", the seven characters that replaceInBox
        // exchanges below.
        doc->cdm1->SetSel({0, 6, 0, 13});
        frmRtfSpell* w = open(doc);
        QCOMPARE(boxText(w->rtf1), QString("speling"));
        replaceInBox(w->rtf1, 0, 7, "spelling");
        if (change == "select") {
            doc->cdm1->SetSel({1, 0, 1, 6});
        } else if (change == "clear") {
            doc->cdm1->SetCaretPos(1, 2);
        } else {
            doc->cdm1->SetCaretPos(change == "before" ? 0 : 1, 0);
            // Typing "X " in front moves the copied word from column 6 to column 8, and the
            // write-back must follow it there. Typing on the second line leaves the range where it
            // was.
            doc->cdm1->SetSelText(change == "before" ? "X " : "Y");
        }
        w->Command2_Click();
        QCOMPARE(vm::test::pageText(*doc->cdm1), expected);
    }

    void nothingWrittenWhenTheSourceChanged_data()
    {
        QTest::addColumn<bool>("selection");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("warning");
        QTest::newRow("copied range edited") << true << "inside" << "was changed";
        QTest::newRow("whole text edited") << false << "inside" << "was changed";
        QTest::newRow("document closed") << true << "close" << "has been closed";
    }
    void nothingWrittenWhenTheSourceChanged()
    {
        QFETCH(bool, selection);
        QFETCH(QString, change);
        QFETCH(QString, warning);
        DocumentWindow* doc = m_frame->newDocument("alpha speling beta\n");
        if (selection)
            doc->cdm1->SetSel({0, 6, 0, 13});
        frmRtfSpell* w = open(doc);
        // Changes the box first, so that Command2 is enabled and its click reaches the test
        // against the source.
        replaceInBox(w->rtf1, 0, 0, "new ");
        if (change == "inside") {
            // Column 8 lies inside the copied range 6 to 13, so the word becomes "spxling" and no
            // longer matches what was copied.
            doc->cdm1->SetSel({0, 8, 0, 9});
            doc->cdm1->SetSelText("x");
        } else {
            doc->setCloseConfirmed(true);
            m_frame->area->currentSubWindow()->close();
            // Closing may finish only in a later turn of the event loop, so this waits until the
            // host no longer lists the document. From here on doc must not be used, which is why
            // the page text is read only in the "inside" case.
            QTRY_VERIFY(m_frame->host->documentWindows().isEmpty());
        }
        const QString before = change == "inside" ? vm::test::pageText(*doc->cdm1) : QString();
        m_dialogs->expectMessage(MsgAnswer::OK, warning);
        w->Command2->click();
        // After the warning the window stays open, so the corrections in the box are still there
        // for the user.
        QVERIFY(w->isVisible());
        if (change == "inside")
            QCOMPARE(vm::test::pageText(*doc->cdm1), before);
    }

    void writeBackIsExact()
    {
        // QPlainTextEdit::toPlainText() turns U+00A0 into a plain space, so a box read that way
        // would lose these characters on the way back.
        const QString original = "a\u00a0b\tc\r\nd \u00a0 e\r\n";
        DocumentWindow* doc = m_frame->newDocument(original);
        auto format = doc->cdm1->fileFormat();
        format.lineEnd = vm::textfile::LineEnd::CRLF;
        doc->cdm1->setFileFormat(format);
        frmRtfSpell* w = open(doc);
        QCOMPARE(boxText(w->rtf1), QString("a\u00a0b\tc\nd \u00a0 e\n"));
        // Called directly because the box is unchanged and the button would still be disabled. The
        // box holds bare LF, and the CRLF ends have to come back from the file format set above.
        w->Command2_Click();
        QCOMPARE(vm::test::pageText(*doc->cdm1), original);
    }

    void completesAtOnce_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty copy") << "";
        QTest::newRow("nothing wrong") << "all fine here";
    }
    void completesAtOnce()
    {
        QFETCH(QString, text);
        frmRtfSpell* w = open(m_frame->newDocument(text));
        m_dialogs->expectMessage(MsgAnswer::OK, kComplete);
        w->PocniSpl();
        QVERIFY(!w->checker());
    }

    // Cancel ends the check but undoes nothing: the first word stays corrected, the second stays
    // as it was, and the result can still be written back.
    void cancelKeepsCorrections()
    {
        frmRtfSpell* w = open(m_frame->newDocument("speling and wrng"));
        w->PocniSpl();
        SpellingCheckerForm2* checker = w->checker();
        checker->ReplacementWord->setText("spelling");
        checker->ChangeBtn->click();
        QCOMPARE(checker->ProblemWord->text(), QString("wrng"));
        checker->CancelBtn->click();   // no completion message
        QVERIFY(!w->checker());
        QCOMPARE(boxText(w->rtf1), QString("spelling and wrng"));
        QVERIFY(w->Command2->isEnabled());
    }

    void everyWayOutIsACancel_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("Esc") << "esc";
        QTest::newRow("close box") << "close";
    }
    void everyWayOutIsACancel()
    {
        QFETCH(QString, way);
        frmRtfSpell* w = open(m_frame->newDocument("speling and wrng"));
        w->PocniSpl();
        QPointer<SpellingCheckerForm2> checker = w->checker();
        QVERIFY(checker && checker->isVisible());
        if (way == "cancel")
            checker->CancelBtn->click();
        else if (way == "esc")
            QTest::keyClick(checker->ReplacementWord, Qt::Key_Escape);
        else
            checker->close();
        // Any message here (the completion one above all) fails the test.
        QVERIFY(!w->checker());
        // The window lets go of the checker, yet the form itself must outlive the closing, because
        // its session is read next.
        QVERIFY(checker);
        QVERIFY(checker->session().SpellCancelled);
        QVERIFY(!checker->session().CheckDone);
    }

    void doubledWordInTheDialog()
    {
        frmRtfSpell* w = open(m_frame->newDocument("a speling the the end"));
        w->PocniSpl();
        SpellingCheckerForm2* checker = w->checker();
        const QStringList suggestions = items(checker->SuggestionsList);
        // Ignoring "speling" moves on to the second "the". A doubled word has no suggestions of
        // its own, so the list still shows those of the word before.
        checker->IgnoreBtn->click();
        QCOMPARE(checker->ProblemLabel->text(), QString("Doubled word:"));
        QCOMPARE(checker->ReplacementWord->text(), QString());
        QCOMPARE(checker->ChangeBtn->text(), QString("Delete"));
        QVERIFY(!checker->IgnoreAllBtn->isEnabled());
        QVERIFY(!checker->AddBtn->isEnabled());
        QCOMPARE(items(checker->SuggestionsList), suggestions);
        m_dialogs->expectMessage(MsgAnswer::OK, kComplete);
        // With an empty replacement, Change removes the repeated word together with one blank, so
        // no double space remains.
        checker->ChangeBtn->click();
        QCOMPARE(boxText(w->rtf1), QString("a speling the end"));
    }

    void addNeedsASelectedDictionary()
    {
        frmRtfSpell* w = open(m_frame->newDocument("Velmorane rocks"));
        w->PocniSpl();
        SpellingCheckerForm2* checker = w->checker();
        QCOMPARE(checker->UserDictList->count(), 3);
        // Text typed into the combo box selects no entry, so Add must refuse it and stay on the
        // same word.
        checker->UserDictList->setEditText("mine");
        m_dialogs->expectMessage(MsgAnswer::OK, "No user dictionary selected.");
        checker->AddBtn->click();
        QCOMPARE(checker->ProblemWord->text(), QString("Velmorane"));
        checker->UserDictList->setCurrentIndex(0);
        m_dialogs->expectMessage(MsgAnswer::OK, kComplete);
        // With a real dictionary chosen the word is accepted, and as "rocks" is correct the check
        // ends within this click.
        checker->AddBtn->click();
        QVERIFY(!w->checker());
    }

    void storedSwitchesApplyToTheFirstWord()
    {
        // Stored before PocniSpl, so the very first word is already judged by it: with "0", words
        // containing digits are reported.
        vm::SaveRegSetting(vm::reg::App, vm::reg::SectionSpelling, vm::reg::SpWordNum, "0");
        frmRtfSpell* w = open(m_frame->newDocument("Win98 rocks"));
        w->PocniSpl();
        SpellingCheckerForm2* checker = w->checker();
        QVERIFY(checker);
        QCOMPARE(checker->ProblemLabel->text(), QString("Contains digits:"));
        checker->move(120, 90);
        checker->CancelBtn->click();
        // The position is saved on the way out at 15 units to a pixel: 120 gives 1800 and 90 gives
        // 1350, the reverse of the conversion in storedPosition.
        QCOMPARE(vm::GetRegSetting(vm::reg::App, vm::reg::SectionSpelling, vm::reg::SpLeft, "").toString(), QString("1800"));
        QCOMPARE(vm::GetRegSetting(vm::reg::App, vm::reg::SectionSpelling, vm::reg::SpTop, "").toString(), QString("1350"));
    }

    void missingDictionaryStartsNothing()
    {
        storeLanguage("False", "True");
        const QByteArray previous = qgetenv("DICPATH");
        qputenv("DICPATH", QDir(m_home->path()).filePath("none").toUtf8());
        frmRtfSpell* w = open(m_frame->newDocument("some text"));
        m_dialogs->expectMessage(MsgAnswer::OK, "en_GB.aff");
        w->PocniSpl();
        // The variable belongs to the whole process, so it is put back before the check below,
        // which could leave the function early and let later cases search the empty path.
        if (previous.isEmpty())
            qunsetenv("DICPATH");
        else
            qputenv("DICPATH", previous);
        QVERIFY(!w->checker());
    }

    void misspelledList_data()
    {
        QTest::addColumn<QString>("american");
        QTest::addColumn<QString>("british");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        const QString text = "wrng speling the the Win98 KelTravMox colour <td bgcolor> wrng speling";
        // The list is sorted, names "wrng" and "speling" once though each occurs twice, and passes
        // over the doubled word, the word with digits, the mixed-case word and the tag. "colour"
        // is wrong only in American English.
        QTest::newRow("american") << "True" << "False" << text << QStringList{"colour", "speling", "wrng"};
        QTest::newRow("british") << "False" << "True" << text << QStringList{"speling", "wrng"};
        QTest::newRow("nothing wrong") << "True" << "False" << "all fine here" << QStringList{};
    }
    void misspelledList()
    {
        QFETCH(QString, american);
        QFETCH(QString, british);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        storeLanguage(american, british);
        // Declared before the form that works on it, so it is destroyed after it.
        QPlainTextEdit box;
        box.setPlainText(text);
        BatchForm list(&box);
        QCOMPARE(items(list.MisspelledWordList), expected);
        QCOMPARE(box.toPlainText(), text);
    }

    void wordWrapFollowsTheBox()
    {
        frmRtfSpell* w = open(m_frame->newDocument("text"));
        QVERIFY(w->Check1->isChecked());
        QCOMPARE(w->rtf1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        w->Check1->click();
        QCOMPARE(w->rtf1->lineWrapMode(), QPlainTextEdit::NoWrap);
    }
};

// The cases click real widgets, so they need the QApplication this macro creates.
QTEST_MAIN(SpellingTest)
#include "tst_spelling.moc"
