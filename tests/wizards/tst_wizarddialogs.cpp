/*
 * Drives the wizard dialogs through their own controls and checks what arrives in the document
 * windows and in the host's panels. Before each test init builds a fresh home, a frame with an MDI
 * area and document host, and a set of scripted dialogs; cleanup checks that the scripted answers
 * were used up and takes the three down in reverse. A test queues an answer before the action that
 * asks for it, since the request comes up during that action. Dialogs are held in a QPointer where
 * their deletion matters, and QTRY_VERIFY runs the event loop until it turns null.
 */
#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/recentfiles.h"
#include "editor/editorcontrol.h"
#include "support/pagetext.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"
#include "wizards/csswizard/frmcss2.h"
#include "wizards/csswizard/frmcssperc.h"
#include "wizards/csswizard/valuespinner.h"
#include "wizards/framesets/frmframes.h"
#include "wizards/newdocument/frmother.h"
#include "wizards/newdocument/pageskeletons.h"
#include "wizards/scriptlibrary/frmjavascadd.h"
#include "wizards/scriptlibrary/frmnewjsb.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using vm::MsgAnswer;

namespace {

// A small main window for the tests. The MDI area is a child of widget, so Qt deletes it together
// with the widget and the struct needs no destructor.
struct Frame {
    QWidget widget;
    QMdiArea* area;
    DocumentHost* host;
    Frame()
    {
        area = new QMdiArea(&widget);
        // The host is built on the area, so the area has to be created first.
        host = new DocumentHost(area, &widget);
        widget.resize(800, 600);
        widget.show();
    }
    int count() const { return int(host->documentWindows().size()); }
};

// Takes its argument by value because replace() works in place. It lets editor text with CR LF
// line ends be compared with a QPlainTextEdit's text, which uses LF.
QString lf(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

class TestWizardDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The home comes first, so that the frame and the dialogs opened from it already run
        // inside it.
        m_home = std::make_unique<vm::test::TestHome>();
        m_frame = std::make_unique<Frame>();
        m_dialogs = std::make_unique<vm::test::ScriptedDialogs>();
    }

    void cleanup()
    {
        // Marks the documents as confirmed for closing before the frame that holds them is
        // destroyed.
        for (DocumentWindow* doc : m_frame->host->documentWindows())
            doc->setCloseConfirmed(true);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // Picks up dialogs a test left behind. deleteLater defers the deletion to the event
            // loop, so the list being walked stays valid.
            if (qobject_cast<QDialog*>(w))
                w->deleteLater();
        }
        // A count above zero means that a test expected a dialog which never appeared.
        QCOMPARE(m_dialogs->pending(), 0);
        m_dialogs.reset();
        m_frame.reset();
        m_home.reset();
    }

    void newDocumentRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("xhtmlBox");
        // Rows 7 and 8 are left out because choosing them acts at once instead of filling the
        // preview; specialRowsActOnlyWhenChosen covers them. The box column tells whether the
        // XHTML check box is enabled for the row.
        const struct {
            int row;
            const char* firstLine;
            const char* language;
            bool box;
        } rows[] = {
            {1, "", "", true},
            {2, "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">", "HTML", true},
            {3, "/* CSS Document */", "CSS", false},
            {4, "// JavaScript Document", "JavaScript", false},
            {5, "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>", "XML", false},
            {6, "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>", "WML", false},
            {9, "", "", true},
            {10, "<%@LANGUAGE=\"JAVASCRIPT\" CODEPAGE=\"1252\"%>", "ASP", true},
            {11, "<%@LANGUAGE=\"VBSCRIPT\" CODEPAGE=\"1252\"%>", "ASP", true},
            {12, "<%@ Page Language=\"VB\" ContentType=\"text/html\" ResponseEncoding=\"iso-8859-1\" %>", "ASP", true},
            {13, "<%@ Page Language=\"C#\" ContentType=\"text/html\" ResponseEncoding=\"iso-8859-1\" %>", "ASP", true},
            {14, "<%@ page contentType=\"text/html; charset=iso-8859-1\" language=\"java\" import=\"java.sql.*\" "
                 "errorPage=\"\" %>",
             "JSP", true},
            {15, "<html>", "PHP", true},
            {16, "<html>", "CFML", true},
            {17, "<cfcomponent>", "CFML", true},
            {18, "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>", "XML", false},
            {19, "", "", true},
            {20, "<?xml version=\"1.0\"?>", "XML", false},
            {21, "<?xml version=\"1.0\"?>", "XML", false},
            {22, "<?xml version=\"1.0\"?>", "XML", false},
            {23, "", "", true},
            {24, "#!/usr/bin/perl", "Perl", false},
            {25, "' VB Document", "Basic", false},
            {26, "' VB Script Document", "Basic", false},
            {27, "", "Python", false},
            {28, "// Java Document", "Java", false},
            {29, "// JavaScript Document", "JavaScript", false},
            {30, "#include <stdio.h>", "C/C++", false},
            {31, "// C# Document", "C/C++", false},
            {32, "", "SQL", false},
            {33, "", "Pascal", false},
            {34, "%", "LaTex", false},
        };
        for (const auto& r : rows)
            QTest::addRow("%d", r.row) << r.row << QString::fromLatin1(r.firstLine) << QString::fromLatin1(r.language)
                                       << r.box;
    }

    void newDocumentRows()
    {
        QFETCH(int, row);
        QFETCH(QString, firstLine);
        QFETCH(QString, language);
        QFETCH(bool, xhtmlBox);
        // Held in a plain pointer, as the dialog is not used after the close() at the end.
        auto* dialog = frmOther::instance(&m_frame->widget);
        dialog->show();
        QCOMPARE(dialog->TreeView1->topLevelItemCount(), 6);
        dialog->chooseRow(row);
        // Compares the text before the first line break; for row 15 that is "<html>", whatever
        // follows it.
        QCOMPARE(dialog->Text1->toPlainText().section(QLatin1Char('\n'), 0, 0), firstLine);
        QCOMPARE(dialog->NewDocumentLanguage, language);
        QCOMPARE(dialog->Check1->isEnabled(), xhtmlBox);
        dialog->close();
    }

    // Column cfmlOnly is the expected CFMLKOnt. It is true for an untouched component, row 17,
    // with or without XHTML, and false once "x" is appended or when the ColdFusion page, row 16,
    // is chosen.
    void newDocumentOk_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("xhtml");
        QTest::addColumn<QString>("typed");  // appended to the preview
        QTest::addColumn<bool>("cfmlOnly");
        QTest::addColumn<QString>("panel");
        QTest::newRow("component, HTML") << 17 << false << QString() << true << "Syntax: CFML";
        QTest::newRow("component, XHTML") << 17 << true << QString() << true << "Syntax: CFML";
        QTest::newRow("component, changed") << 17 << false << "x" << false << "Syntax: CFML";
        QTest::newRow("ColdFusion page") << 16 << false << QString() << false << "Syntax: CFML";
        QTest::newRow("TeX") << 34 << false << QString() << false << "Syntax: LaTex";
        QTest::newRow("C-Sharp") << 31 << false << QString() << false << "Syntax: C/C++";
        QTest::newRow("Python, empty preview") << 27 << false << QString() << false << "Syntax: Python";
    }

    void newDocumentOk()
    {
        QFETCH(int, row);
        QFETCH(bool, xhtml);
        QFETCH(QString, typed);
        QFETCH(bool, cfmlOnly);
        QFETCH(QString, panel);
        QPointer<frmOther> dialog = frmOther::instance(&m_frame->widget);
        dialog->show();
        // Set before the row is chosen, so the choice is made with the XHTML setting already in
        // place.
        dialog->Check1->setChecked(xhtml);
        dialog->chooseRow(row);
        // The expected text is read from the preview, so the test does not repeat the skeletons.
        // With nothing typed the same text is written back, and the component rows show that this
        // does not count as a change.
        const QString expected = dialog->Text1->toPlainText() + typed;
        dialog->Text1->setPlainText(expected);
        // An old value in panel 3, so the later check proves that opening the new document clears
        // it.
        m_frame->host->setPanelText(3, QStringLiteral("5 KB"));
        dialog->Command1->click();
        QTRY_VERIFY(!dialog);
        QCOMPARE(m_frame->count(), 1);
        DocumentWindow* doc = ActiveDocument();
        // The editor's line ends may differ from the preview's, so they are normalised before
        // comparing.
        QCOMPARE(lf(vm::test::pageText(*doc->cdm1)), expected);
        QCOMPARE(doc->CFMLKOnt, cfmlOnly);
        // "Syntax: " is 8 characters long, so mid(8) turns "Syntax: CFML" into "CFML". Both sides
        // are lowered because the editor may spell the name in another case.
        QCOMPARE(doc->cdm1->Language().toLower(), panel.mid(8).toLower());
        QCOMPARE(m_frame->host->panelText(4), panel);
        QCOMPARE(m_frame->host->panelText(3), QString());
        QVERIFY(doc->isUntitled());
    }

    void specialRowsActOnlyWhenChosen()
    {
        QPointer<frmOther> dialog = frmOther::instance(&m_frame->widget);
        dialog->show();
        // Moving the selection over "Framesets..." and "From Templates..." does nothing.
        for (int i = 0; i < 3; ++i)
            dialog->TreeView1->setCurrentItem(dialog->TreeView1->topLevelItem(i));
        QVERIFY(dialog);
        QCOMPARE(m_dialogs->requests().size(), 0);

        m_dialogs->expectOpenFile({});  // cancelled: the dialog stays
        dialog->chooseRow(8);
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(m_dialogs->requests().last().title, QStringLiteral("Open"));
        QCOMPARE(m_dialogs->requests().last().filter, QStringLiteral("Template (*.vmt)|*.vmt"));
        QVERIFY(!dialog->Check1->isEnabled());
        QCOMPARE(m_frame->count(), 0);

        // Row 7 hands over to the framesets dialog: this one is deleted and frmFrames is visible
        // afterwards.
        dialog->chooseRow(7);
        QTRY_VERIFY(!dialog);
        QVERIFY(frmFrames::instance(&m_frame->widget)->isVisible());
        frmFrames::instance(&m_frame->widget)->close();
    }

    // OK pressed (by a second pointer or an accessibility tool) while the Open dialog that
    // "From Templates..." started is up: the dialog closes, but its tree, whose click handler
    // waits in that dialog's loop, is not freed under it.
    void okWhileTemplateDialogIsOpen()
    {
        vm::setDialogs(nullptr);   // the real Open dialog and its loop
        // The guard puts the scripted dialogs back on every way out, including the early return of
        // a failed QVERIFY.
        const auto scripted = qScopeGuard([this] { vm::setDialogs(m_dialogs.get()); });
        QPointer<frmOther> dialog = frmOther::instance(&m_frame->widget);
        dialog->show();
        QTreeWidgetItem* templates = nullptr;
        // The iterator also visits nested items, so the entry is found by its text wherever it
        // sits in the tree.
        for (QTreeWidgetItemIterator it(dialog->TreeView1); *it; ++it)
            if ((*it)->text(0) == QStringLiteral("From Templates..."))
                templates = *it;
        QVERIFY(templates);
        // The mouse click below does not return while the Open dialog is up. The zero timer
        // therefore fires inside that dialog's loop, where the Open dialog is the active modal
        // widget.
        QTimer::singleShot(0, [dialog] {
            auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(open);
            // click() calls the button directly, so the modal dialog does not block it as it would
            // a real mouse press.
            dialog->Command1->click();
            // Queued, so the click on OK is fully handled before the Open dialog is rejected and
            // its loop ends.
            QMetaObject::invokeMethod(open, "reject", Qt::QueuedConnection);
        });
        // visualItemRect is in viewport coordinates, so the click has to go to the viewport and
        // not to the tree widget itself.
        QWidget* tree = dialog->TreeView1->viewport();
        QTest::mouseClick(tree, Qt::LeftButton, {}, dialog->TreeView1->visualItemRect(templates).center());
        QTRY_VERIFY(!dialog);
        // One document, from the OK click; the rejected Open dialog adds none.
        QCOMPARE(m_frame->count(), 1);
    }

    void templates_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");  // "" : refused
        // The euro sign tells the encodings apart: Windows-1252 has it at byte 0x80, where ISO
        // 8859-1 has a control character. The expected text is written in UTF-8 escapes.
        QTest::newRow("Windows-1252") << vm::test::fixture("wizards/template-cp1252.vmt")
                                      << QString::fromUtf8("<p>caf\xc3\xa9 \xe2\x82\xac</p>\r\n");
        QTest::newRow("missing") << QStringLiteral("/nonexistent/t.vmt") << QString();
        // The empty name makes the test write its own file, as the path is known only once its
        // temporary folder exists.
        QTest::newRow("binary") << QString() << QString();
    }

    void templates()
    {
        QFETCH(QString, file);
        QFETCH(QString, text);
        QTemporaryDir dir;
        if (file.isEmpty()) {
            file = dir.filePath("binary.vmt");
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The length of 5 is passed explicitly because the NUL would otherwise end the array
            // after "ab". That NUL is what makes the file binary.
            f.write(QByteArray("ab\0cd", 5));
        }
        QPointer<frmOther> dialog = frmOther::instance(&m_frame->widget);
        dialog->show();
        m_dialogs->expectOpenFile({file});
        // A refused file leads to two requests in a row, the Open dialog and then an error
        // message, so both answers are queued before the row is chosen.
        if (text.isEmpty())
            m_dialogs->expectMessage(MsgAnswer::OK);
        dialog->chooseRow(8);
        // The dialog goes away after a refused template too, unlike after a cancelled Open dialog,
        // where it stays.
        QTRY_VERIFY(!dialog);
        if (text.isEmpty()) {
            QCOMPARE(m_frame->count(), 0);
            QCOMPARE(m_dialogs->requests().last().title, QStringLiteral("Open File Error"));
            QVERIFY(!m_dialogs->requests().last().text.isEmpty());
            return;
        }
        QCOMPARE(m_frame->count(), 1);
        DocumentWindow* doc = ActiveDocument();
        QCOMPARE(vm::test::pageText(*doc->cdm1), text);
        QVERIFY(doc->isUntitled());
        // Text from a template is the document's starting point: it is neither a change to save
        // nor a step to undo.
        QVERIFY(!doc->state().Dirty);
        QVERIFY(!doc->cdm1->CanUndo());
        QCOMPARE(doc->cdm1->Language(), QString("HTML")); // coloured as the markup it holds
        // The document is untitled, so the template's path must not enter the recent files.
        QVERIFY(LoadRecentFiles().isEmpty());
        QCOMPARE(doc->cdm1->fileFormat().encoding, vm::textfile::Encoding::Windows1252);
    }

    void framesetsDialog()
    {
        QPointer<frmFrames> dialog = frmFrames::instance(&m_frame->widget);
        dialog->show();
        QVERIFY(dialog->Picture1->shownBars().isEmpty());
        // shownBars lists the bars drawn for the selected frameset. Two entries for a nested
        // layout and one for a simple one show that a new selection replaces the earlier bars.
        dialog->List1->setCurrentRow(10);  // Fixed Top, Nested Bottom
        QCOMPARE(dialog->Picture1->shownBars(), (QList<int>{0, 2}));
        dialog->List1->setCurrentRow(0);  // Fixed Bottom
        QCOMPARE(dialog->Picture1->shownBars(), (QList<int>{2}));
        dialog->List1->setCurrentRow(14);
        QCOMPARE(dialog->Picture1->shownBars(), (QList<int>{4}));
        dialog->Command1->click();
        QTRY_VERIFY(!dialog);
        QCOMPARE(m_frame->count(), 1);
        DocumentWindow* doc = ActiveDocument();
        QVERIFY(vm::test::pageText(*doc->cdm1).contains(QStringLiteral("<frameset cols=\"*,*\"")));
        QCOMPARE(doc->cdm1->Language().toLower(), QStringLiteral("html"));
        QCOMPARE(m_frame->host->panelText(4), QStringLiteral("Syntax: HTML"));
        // The selection starts five lines before the line count, so a text of 20 lines would put
        // it at line number 15.
        QCOMPARE(doc->cdm1->GetSel(true).StartLineNo, doc->cdm1->LineCount() - 5);

        // OK with nothing chosen opens nothing.
        dialog = frmFrames::instance(&m_frame->widget);
        dialog->show();
        dialog->Command1->click();
        QTRY_VERIFY(!dialog);
        QCOMPARE(m_frame->count(), 1);
    }

    // Walks the library dialog through its states in one run: empty, naming, unsaved, saved,
    // duplicate name, insert and remove. The steps build on each other, so their order matters.
    void libraryStates()
    {
        QPointer<frmJavaSCadd> library = frmJavaSCadd::instance(&m_frame->widget);
        QVERIFY(library);
        library->show();
        // An empty library shows this text as a list row. It is not a script, so Remove and Insert
        // stay disabled although the list has an item.
        QCOMPARE(library->lstJavaScb->item(0)->text(), QStringLiteral("No Scripts Found"));
        QVERIFY(!library->cmdOpt[2]->isEnabled());  // Remove
        QVERIFY(!library->cmdOpt[3]->isEnabled());  // Insert

        // New..., then the close box of the name: back to browsing.
        library->cmdOpt[0]->click();
        QCOMPARE(library->state().mode(), LibraryState::Mode::Naming);
        // Edits in the head box and the tip must not enable Save before the script has a name.
        library->txtHead->setPlainText(QStringLiteral("typed"));
        QTest::keyClicks(library->cmbTip->lineEdit(), QStringLiteral("x"));
        QVERIFY(!library->cmdOpt[1]->isEnabled());  // no Save while naming
        library->findChild<frmNewJsb*>()->close();
        QCOMPARE(library->state().mode(), LibraryState::Mode::Browsing);
        QVERIFY(library->lstJavaScb->isEnabled());

        // New..., OK: unsaved, only Save; closing is refused.
        library->cmdOpt[0]->click();
        QPointer<frmNewJsb> naming = library->findChild<frmNewJsb*>();
        naming->txtHeadName->setText(QStringLiteral("O'Brien's menu"));
        naming->cmdCreate->click();
        QTRY_VERIFY(!naming);
        QCOMPARE(library->windowTitle(), QStringLiteral("Script - O'Brien's menu"));
        // The text typed before the abandoned naming is gone; a newly named script starts with
        // "None" in the head box.
        QCOMPARE(library->txtHead->toPlainText(), QStringLiteral("None"));
        // By index the buttons are New, Save, Remove, Insert and Cancel. An unsaved script leaves
        // Save alone enabled.
        const bool enabled[] = {false, true, false, false, false};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(library->cmdOpt[std::size_t(i)]->isEnabled(), enabled[i]);
        m_dialogs->expectMessage(MsgAnswer::OK, "Save a new entry before you quit.");
        // close() returns false when the dialog refuses, and the queued message is the reason it
        // gives.
        QVERIFY(!library->close());

        library->txtHead->setPlainText(QStringLiteral("<script src=\"a.js\"></script>"));
        library->txtBody->setPlainText(QStringLiteral("go();"));
        library->cmdOpt[1]->click();
        QCOMPARE(library->state().mode(), LibraryState::Mode::Browsing);
        // The saved script takes the place of the "No Scripts Found" row and becomes the current
        // one.
        QCOMPARE(library->lstJavaScb->currentRow(), 0);
        QCOMPARE(library->lstJavaScb->item(0)->text(), QStringLiteral("O'Brien's menu"));
        QCOMPARE(library->txtBody->toPlainText(), QStringLiteral("go();"));
        QVERIFY(library->cmdOpt[3]->isEnabled());

        // A duplicate name, case ignored, is refused and keeps the dialog.
        library->cmdOpt[0]->click();
        naming = library->findChild<frmNewJsb*>();
        naming->txtHeadName->setText(QStringLiteral("o'brien's MENU"));
        m_dialogs->expectMessage(MsgAnswer::OK, "The name is not unique in the collection.Save the script");
        naming->cmdCreate->click();
        // The refused name leaves the naming dialog open for another try, so the test has to
        // cancel it itself.
        QVERIFY(naming && naming->isVisible());
        naming->cmdCancel->click();
        QTRY_VERIFY(!naming);

        // Insert with nothing selected in the box says so and leaves the document as it is.
        DocumentWindow* doc = NewDocumentWindow();
        doc->cdm1->SetText(QStringLiteral("keep"));
        // Selects the four characters of "keep", so a successful Insert replaces them. That is why
        // the document later holds just "go();".
        doc->cdm1->SetSel({0, 0, 0, 4});
        // Part 0 is the head and part 1 the body. The loop ends with the body chosen, which the
        // successful Insert below relies on.
        for (int part : {0, 1}) {
            library->Option1[std::size_t(part)]->setChecked(true);
            m_dialogs->expectMessage(MsgAnswer::OK, part == 0 ? "Select the text you want to insert in the Head box."
                                                              : "Select the text you want to insert in the Body box.");
            library->cmdOpt[3]->click();
            QCOMPARE(vm::test::pageText(*doc->cdm1), QStringLiteral("keep"));
        }
        library->txtBody->selectAll();
        library->cmdOpt[3]->click();
        QCOMPARE(vm::test::pageText(*doc->cdm1), QStringLiteral("go();"));

        // Remove asks, removes and leaves the placeholder.
        m_dialogs->expectMessage(MsgAnswer::Yes, "Are you sure you want to delete\nO'Brien's menu?");
        library->cmdOpt[2]->click();
        QCOMPARE(m_dialogs->requests().last().title, QStringLiteral("Delete O'Brien's menu?"));
        QCOMPARE(library->lstJavaScb->item(0)->text(), QStringLiteral("No Scripts Found"));
        QCOMPARE(library->windowTitle(), QStringLiteral("Script -  Not selected"));
        QVERIFY(!library->cmdOpt[2]->isEnabled());
        // Nothing is unsaved any more, so this close is accepted, unlike the one above.
        library->close();
        QTRY_VERIFY(!library);
    }

    // Esc, the close box and Cancel all pass the closing rules of the library and its naming.
    void libraryClosingRules_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Esc") << "esc";
        QTest::newRow("close box") << "close";
        QTest::newRow("Cancel") << "cancel";
    }
    void libraryClosingRules()
    {
        QFETCH(QString, way);
        // Leaves a dialog in the way the row names. Esc goes to the widget with the focus, as a
        // real key press would, and to the dialog itself if nothing has it.
        const auto leave = [&](QDialog* dialog, QPushButton* cancel) {
            if (way == "esc")
                QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Escape);
            else if (way == "close")
                dialog->close();
            else
                cancel->click();
        };
        QPointer<frmJavaSCadd> library = frmJavaSCadd::instance(&m_frame->widget);
        library->show();
        // Worked out now, because the library object that knows the path is gone when the backup
        // is checked at the end.
        const QString backup = QFileInfo(library->library().path()).dir().filePath(QStringLiteral("Rezerva.db"));

        library->cmdOpt[0]->click();
        QPointer<frmNewJsb> naming = library->findChild<frmNewJsb*>();
        naming->txtHeadName->setFocus();
        leave(naming, naming->cmdCancel);
        QTRY_VERIFY(!naming);
        // Leaving the naming dialog before a name is accepted drops the new script, whichever way
        // was used.
        QCOMPARE(library->state().mode(), LibraryState::Mode::Browsing);

        library->cmdOpt[0]->click();
        naming = library->findChild<frmNewJsb*>();
        naming->txtHeadName->setText(QStringLiteral("menu"));
        naming->cmdCreate->click();
        QTRY_VERIFY(!naming);
        library->txtHead->setFocus();
        // With an unsaved script the Cancel button is disabled, so there is no click to make and
        // no message to queue. Esc and the close box remain possible and must be refused with the
        // message.
        if (way == "cancel") {
            QVERIFY(!library->cmdOpt[4]->isEnabled());
        } else {
            m_dialogs->expectMessage(MsgAnswer::OK, "Save a new entry before you quit.");
            leave(library, library->cmdOpt[4]);
            // Checked here and not just in cleanup, so that the message is tied to this attempt to
            // leave.
            QCOMPARE(m_dialogs->pending(), 0);
        }
        QVERIFY(library && library->isVisible());
        // A refused close must not write the backup. It appears after the accepted close at the
        // end of the test.
        QVERIFY(!QFile::exists(backup));

        library->txtHead->setPlainText(QStringLiteral("<script src=\"a.js\"></script>"));
        library->txtBody->setPlainText(QStringLiteral("go();"));
        // Saving ends the unsaved state, which enables Cancel again and lets the same way out
        // succeed.
        library->cmdOpt[1]->click();
        QVERIFY(library->cmdOpt[4]->isEnabled());
        leave(library, library->cmdOpt[4]);
        QTRY_VERIFY(!library);
        QVERIFY(QFile::exists(backup));
    }

    void spinnerAndFontSize()
    {
        ValueSpinner spinner(QStringLiteral("Value"));
        spinner.stepUp();
        QCOMPARE(spinner.text(), QStringLiteral("1"));
        // An empty spinner steps from 0: up one gives 1, then down two gives -1.
        spinner.stepBy(-2);
        QCOMPARE(spinner.text(), QStringLiteral("-1"));
        ValueSpinner typed(QStringLiteral("Typed"));
        typed.setText(QStringLiteral("25"));
        typed.stepUp();
        // Text set from outside does not move the spinner's own counter, so stepping up from a
        // typed 25 gives 1, not 26.
        QCOMPARE(typed.text(), QStringLiteral("1"));
        // The sum would be -1 + 500 = 499, but the value stops at the upper limit of 100, and a
        // further step up stays there.
        spinner.stepBy(500);
        QCOMPARE(spinner.text(), QStringLiteral("100"));
        spinner.stepUp();
        QCOMPARE(spinner.text(), QStringLiteral("100"));

        // Created before the dialog, as OK writes the value into the active document.
        DocumentWindow* doc = NewDocumentWindow();
        QPointer<frmCssPerc> dialog = frmCssPerc::showFor(&m_frame->widget, QStringLiteral("px"));
        QCOMPARE(dialog->Text24->text(), QStringLiteral("0"));
        dialog->lbl4->setCurrentText(QStringLiteral("em"));
        dialog->Command1->click();
        QTRY_VERIFY(!dialog);
        // The result is the untouched value 0, the unit picked in the list instead of the "px"
        // passed in, and a semicolon.
        QCOMPARE(vm::test::pageText(*doc->cdm1), QStringLiteral("0em;"));
    }

    void cssWizardControls()
    {
        QPointer<frmCSS2> wizard = frmCSS2::instance(&m_frame->widget);
        wizard->show();
        QCOMPARE(wizard->category(), QStringLiteral("Fonts"));
        // A wizard in which nothing was set yields no CSS.
        QCOMPARE(wizard->DajTagCss(), QString());
        // These controls are looked up by object name, so renaming one makes findChild return
        // null.
        auto* unit = wizard->findChild<QComboBox*>("Label27");
        auto* group = wizard->findChild<QButtonGroup*>("optLeft");
        unit->setCurrentText(QStringLiteral("em"));
        // Button 1 forces the unit to "%" and locks it. Going back to button 0 unlocks it with
        // "px", not with the "em" chosen before.
        group->button(1)->click();
        QCOMPARE(unit->currentText(), QStringLiteral("%"));
        QVERIFY(!unit->isEnabled());
        group->button(0)->click();
        QCOMPARE(unit->currentText(), QStringLiteral("px"));
        QVERIFY(unit->isEnabled());

        // "Default" disables the value box and keeps its text.
        auto* indent = wizard->findChild<ValueSpinner*>("Text6");
        auto* indentUnit = wizard->findChild<QComboBox*>("Label19");
        auto* optInd = wizard->findChild<QButtonGroup*>("optInd");
        QVERIFY(!indent->isEnabled());
        // Choice 2 frees the value box and locks the unit list; choice 0 below does the opposite.
        optInd->button(2)->click();
        QVERIFY(indent->isEnabled());
        QVERIFY(!indentUnit->isEnabled());
        indent->setText(QStringLiteral("7"));
        optInd->button(0)->click();
        QVERIFY(!indent->isEnabled());
        QVERIFY(indentUnit->isEnabled());
        QCOMPARE(indentUnit->currentText(), QStringLiteral("px"));
        QCOMPARE(indent->text(), QStringLiteral("7"));

        // The image source switches its controls; the unit waits for "Absolute".
        auto* source = wizard->findChild<QLineEdit*>("txtSlika");
        // setText changes the source as typing would. Position and attachment become available at
        // once, and clearing the source takes the position away again.
        source->setText(QStringLiteral("bg.gif"));
        QVERIFY(wizard->findChild<QWidget*>("txtX")->isEnabled());
        QVERIFY(wizard->findChild<QWidget*>("cmbAtt")->isEnabled());
        QVERIFY(!wizard->findChild<QWidget*>("Label15")->isEnabled());
        source->clear();
        QVERIFY(!wizard->findChild<QWidget*>("txtX")->isEnabled());

        // A cancelled colour changes nothing; a chosen one sets the value and the rule.
        wizard->TR1->setCurrentItem(wizard->TR1->topLevelItem(2));
        QCOMPARE(wizard->category(), QStringLiteral("Color/Images"));
        auto* background = wizard->findChild<QPushButton*>("lblcol1");
        // No colour stands for a cancelled dialog. Each click consumes one queued answer, so the
        // second click gets red, which is written as #FF0000.
        m_dialogs->expectColor(std::nullopt);
        background->click();
        m_dialogs->expectColor(QColor(255, 0, 0));
        background->click();
        QCOMPARE(wizard->DajTagCss(), QStringLiteral("color: #000000; background: #FF0000; "));

        // Insert keeps the wizard open; the preview shows what Insert inserts.
        DocumentWindow* doc = NewDocumentWindow();
        // With this box checked, Insert wraps the declarations in a body rule. The blank after the
        // last semicolon becomes the one before the closing brace.
        wizard->findChild<QCheckBox*>("chkInlTag")->setChecked(true);
        wizard->findChild<QPushButton*>("Command4")->click();
        QCOMPARE(vm::test::pageText(*doc->cdm1), QStringLiteral("body { color: #000000; background: #FF0000; }"));
        QVERIFY(wizard->isVisible());
        wizard->togglePreview->click();
        QVERIFY(wizard->rtcs->isVisible());
        // Refreshed explicitly, so the comparison does not depend on when the preview updates by
        // itself.
        wizard->refreshPreview();
        QCOMPARE(wizard->rtcs->toPlainText(), vm::test::pageText(*doc->cdm1));
        wizard->togglePreview->click();
        // With the preview hidden there is nothing to refresh, so its button is disabled as well.
        QVERIFY(!wizard->refreshButton->isEnabled());
        QVERIFY(!wizard->rtcs->isVisible());
        wizard->close();
        QTRY_VERIFY(!wizard);
    }

private:
    // Members are destroyed in reverse order of declaration, so even without cleanup's resets the
    // dialogs go first and the home last.
    std::unique_ptr<vm::test::TestHome> m_home;
    std::unique_ptr<Frame> m_frame;
    std::unique_ptr<vm::test::ScriptedDialogs> m_dialogs;
};

// Unlike the guiless main of the library test, this one creates a QApplication, which widgets
// require.
QTEST_MAIN(TestWizardDialogs)
#include "tst_wizarddialogs.moc"
