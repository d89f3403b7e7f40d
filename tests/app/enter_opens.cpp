// Lists whose entries a double click inserts: Enter on the current entry inserts it as well,
// and only that (the dialog's default button stays unpressed, the dialog open).
#include "dialogs/datetimedialog.h"
#include "dialogs/htmlcharactersdialog.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorcontrol.h"
#include "support/pagetext.h"
#include "support/testhome.h"

#include <QAbstractItemView>
#include <QMdiArea>
#include <QTest>

#include <memory>

// Checks that Enter does in a list what a double click does. Each data row names a dialog and the
// object name of a view in it; the test opens a document, shows the dialog, presses Enter on an
// entry and compares the page text before and after. The document has to exist before the dialog
// opens, as it receives the insertion.
class EnterOpensTest : public QObject {
    Q_OBJECT
private slots:
    void enterInserts_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("view");
        QTest::newRow("Date and Time: a date format") << "date" << "lstDates";
        QTest::newRow("Date and Time: a time format") << "date" << "lstvreme";
        QTest::newRow("Special Characters: a character") << "characters" << "MSF1";
    }
    void enterInserts()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, view);
        vm::test::TestHome home;
        QWidget frame;
        auto* area = new QMdiArea(&frame);
        new DocumentHost(area, &frame);
        frame.resize(800, 600);
        frame.show();
        DocumentWindow* doc = NewDocumentWindow();
        QVERIFY(doc);
        // Taken before the dialog exists, so a later difference comes from what the dialog did.
        const QString before = vm::test::pageText(*doc->cdm1);
        std::unique_ptr<QDialog> window;
        if (dialog == "date")
            window = std::make_unique<vm::elementdialogs::DateTimeDialog>();
        else
            window = std::make_unique<vm::elementdialogs::CharacterGridDialog>();
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        auto* list = window->findChild<QAbstractItemView*>(view);
        QVERIFY(list);
        // Row 1 is the second entry, as model rows count from 0.
        list->setCurrentIndex(list->model()->index(1, 0));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(vm::test::pageText(*doc->cdm1) != before);
        // A default button that accepted or rejected the dialog would have hidden it.
        QVERIFY(window->isVisible());
    }
};

QTEST_MAIN(EnterOpensTest)
#include "enter_opens.moc"
