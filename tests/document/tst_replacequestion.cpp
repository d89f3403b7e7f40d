// Another user who may write a shared folder plants a link at the name the user picks to
// write to. The path rule refuses the name, so the dialog says so first, with the reason, and
// asks nothing about replacing a file that will not be touched. The real dialogs run.
#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/printing.h"
#include "editor/editorcontrol.h"
#include "platform/windows/dialogservice.h"
#include "support/modalwait.h"
#include "support/testhome.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QMdiArea>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Chooses `name` in the file or print dialog that comes up next and accepts it; the text of the
// first message box that follows is kept in `asked`, that box answered No (or OK) and the
// dialog, still open, cancelled.
void chooseWhenShown(const QString& name, QString* asked)
{
    vm::test::whenModal<QDialog>([name, asked](QDialog* shown) {
        QPointer<QDialog> dialog = shown;
        vm::test::whenModal<QMessageBox>([asked](QMessageBox* box) {
            *asked = box->text();
            QAbstractButton* no = box->button(QMessageBox::No);
            (no ? no : box->button(QMessageBox::Ok))->click();
        });
        if (auto* files = qobject_cast<QFileDialog*>(dialog.data())) {
            files->selectFile(name);
            QMetaObject::invokeMethod(files, "accept");
        } else {
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            QVERIFY(buttons && buttons->button(QDialogButtonBox::Ok));
            buttons->button(QDialogButtonBox::Ok)->click();
        }
        if (dialog && dialog->isVisible())
            dialog->reject();
    });
}

} // namespace

class ReplaceQuestionTest : public QObject {
    Q_OBJECT
private slots:
    void refusalBeforeReplaceQuestion_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("name"); // the name written: the dialog's only ending included
        QTest::newRow("Save As") << "save as" << "page.html";
        QTest::newRow("Save Template") << "template" << "page.vmt";
        QTest::newRow("Save Snippet") << "snippet" << "page.vms";
        QTest::newRow("Print to a file") << "print" << "out.pdf";
    }
    void refusalBeforeReplaceQuestion()
    {
        QFETCH(QString, command);
        QFETCH(QString, name);
        if (::geteuid() != 0)
            QSKIP("a link of another user needs root (lchown)");
        vm::test::TestHome home;
        vm::setDialogs(nullptr);
        QTemporaryDir shared;
        QTemporaryDir own;
        QCOMPARE(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
        const QString victim = own.filePath("private.txt");
        {
            QFile f(victim);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("PRIVATE") == 7);
        }
        const QString planted = shared.filePath(name);
        QVERIFY(QFile::link(victim, planted));
        QCOMPARE(::lchown(QFile::encodeName(planted).constData(), 65534, 65534), 0);

        QMdiArea area;
        DocumentHost host(&area, &area);
        area.resize(800, 600);
        area.show();
        DocumentWindow* doc = NewDocumentWindow();
        doc->cdm1->SetText("<p>text</p>");
        doc->cdm1->selectAll();

        QString asked;
        chooseWhenShown(planted, &asked);
        if (command == "save as") {
            QVERIFY(!doc->mnuFileSaveAs());
        } else if (command == "template") {
            doc->mnuFileTemplate();
        } else if (command == "snippet") {
            doc->mnuFileSnippet();
        } else {
            QPrinter& printer = vm::programPrinter();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(planted);
            PrintWithTextControl(doc);
            printer.setOutputFileName(QString());
        }
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY2(asked.contains("link of another user"), qPrintable(asked));
        QVERIFY2(!asked.contains("already exists"), qPrintable(asked));
        QCOMPARE(readBytes(victim), QByteArray("PRIVATE"));
        doc->setCloseConfirmed(true);
    }

    // A name of the user's own is asked about as before: No keeps the dialog open, the file as it was.
    // A template named with another ending is written, and asked about, under the added ".vmt".
    void ownFileAskedAboutReplacing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("Save As") << "page.html" << "page.html";
        QTest::newRow("Save Template, another ending") << "page.txt" << "page.txt.vmt";
    }
    void ownFileAskedAboutReplacing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        vm::test::TestHome home;
        vm::setDialogs(nullptr);
        QTemporaryDir dir;
        const QString path = dir.filePath(written);
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("OLD") == 3);
        }
        QMdiArea area;
        DocumentHost host(&area, &area);
        area.show();
        DocumentWindow* doc = NewDocumentWindow();
        doc->cdm1->SetText("<p>new</p>");
        QString asked;
        chooseWhenShown(dir.filePath(typed), &asked);
        if (typed == written)
            QVERIFY(!doc->mnuFileSaveAs());
        else
            doc->mnuFileTemplate();
        QVERIFY2(asked.contains("already exists") && asked.contains("replace"), qPrintable(asked));
        QCOMPARE(readBytes(path), QByteArray("OLD"));
        doc->setCloseConfirmed(true);
    }
};

QTEST_MAIN(ReplaceQuestionTest)
#include "tst_replacequestion.moc"
