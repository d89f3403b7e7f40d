// The frames of the program's fixed dialogs and small tool windows: a title and a close box,
// no minimise or maximise button, and no resizing where the form has a fixed size.
#include "loadedmainwindow.h"

#include "dialogs/openers.h"
#include "ftp/forms/frmtransfer.h"
#include "ftp/modftpglob.h"
#include "proofing/options/frmopcijenovo.h"
#include "proofing/tidy/frmwar.h"
#include "proofing/wordcount/frmwordcountscript.h"
#include "proofing/xml/frmparse.h"
#include "utilities/frmlistdir.h"
#include "wizards/newdocument/frmother.h"

#include <QPointer>
#include <QtTest>

#include <functional>
#include <map>

using namespace vm::proofing;

class WindowFramesTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before every row, so no form meets a main window that another row has used.
    void init() { m_window = std::make_unique<vm::test::LoadedMainWindow>(); }
    void cleanup()
    {
        // The form goes before the main window, which may be its parent. The pointer is null if
        // the form is already gone or was never made, and deleting null does nothing.
        delete m_form.data();
        QCOMPARE(m_window->close(), 0);
        m_window.reset();
    }

    void closeBoxOnly_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("fixedSize");
        // These rows must also have a fixed size; for the two after the loop only the title bar is
        // checked, not that they can be resized.
        for (const char* name : {"Tidy HTML Warnings", "Options", "Statistics", "List Directory", "transfer prompt",
                                 "Layer", "Format Text", "Select Color"})
            QTest::newRow(name) << name << true;
        QTest::newRow("XML Parser") << "XML Parser" << false;
        QTest::newRow("New Document") << "New Document" << false;
    }
    void closeBoxOnly()
    {
        QFETCH(QString, form);
        QFETCH(bool, fixedSize);
        frmMain& frame = m_window->frame();
        // Functions rather than finished windows, so that only the row's own form is created. The
        // keys must match the row names exactly: at() throws for a name it does not know.
        const std::map<QString, std::function<QWidget*()>> makers{
            {"Tidy HTML Warnings", [] { return frmWar::showReport(TidyRun::Html, nullptr, QString(), 0, 0); }},
            {"Options", [&] { return new frmOpcijeNovo(0, &frame); }},
            {"Statistics", [&] { return new frmWordCountScript(frame.ActiveForm(), *measureText(frame.ActiveForm(), false), &frame); }},
            {"List Directory", [&] { return new frmListDir(&frame); }},
            {"transfer prompt", [&] { return new vm::ftp::frmTransfer(m_session, &frame); }},
            {"Layer", [] { return vm::elementdialogs::openElementDialog("frmHW9"); }},
            {"Format Text", [] { return vm::elementdialogs::openElementDialog("frmTagColor"); }},
            {"Select Color", [] { return vm::elementdialogs::openElementDialog("frmKolor"); }},
            {"XML Parser", [] { return frmParse::showFor(nullptr); }},
            {"New Document", [&] { return frmOther::instance(&frame); }},
        };
        m_form = makers.at(form)();
        QVERIFY(m_form);
        // Shown before anything is read, because a layout that fixes the window's size sets the
        // limits only when it is applied.
        m_form->show();
        const Qt::WindowFlags flags = m_form->windowFlags();
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));   // nothing left to the platform's defaults
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        // Equal minimum and maximum sizes leave the user nothing to drag.
        if (fixedSize)
            QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
    }

private:
    std::unique_ptr<vm::test::LoadedMainWindow> m_window;
    // Lent to the transfer prompt. It belongs to the test object, so it outlives the form, which
    // cleanup() deletes after each row.
    vm::ftp::modftpglob m_session;
    // Does not own the form; it turns null by itself when the form is deleted elsewhere, so
    // cleanup() cannot delete it twice.
    QPointer<QWidget> m_form;
};

QTEST_MAIN(WindowFramesTest)
#include "window_frames.moc"
