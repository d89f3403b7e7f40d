#include "editor/editorcontrol.h"
#include "platform/text/printfile.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/workprogress.h"
#include "support/childprocess.h"
#include "support/pagetext.h"
#include "support/progresscancel.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"
#include "utilities/frmprncode.h"

#include <QCheckBox>
#include <QPrinter>
#include <QRadioButton>
#include <QtTest>

#include <sys/stat.h>

using namespace vm;

namespace {
QString pdfText(const QString& pdf)
{
    return QString::fromUtf8(test::runChild(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).out);
}
}

class PrintCodeTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void options_data();
    void options();
    void selectionPrintsOnlyIt();
    void failureKeepsDialogOpen();
    void cancelledPrintPrintsNothing();
    void printedCopyNoWiderThanThePage_data();
    void printedCopyNoWiderThanThePage();

private:
    void printTo(const QString& path)
    {
        QPrinter& printer = programPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
    }
    std::unique_ptr<test::TestHome> m_home;
};

void PrintCodeTest::init()
{
    m_home.reset();
    m_home = std::make_unique<test::TestHome>();
}

void PrintCodeTest::options_data()
{
    QTest::addColumn<bool>("pageNumbers");
    QTest::addColumn<bool>("dateTime");
    QTest::newRow("neither") << false << false;
    QTest::newRow("footer numbers") << true << false;
    QTest::newRow("header date") << false << true;
    QTest::newRow("both") << true << true;
}

void PrintCodeTest::options()
{
    QFETCH(bool, pageNumbers);
    QFETCH(bool, dateTime);
    EditorControl editor;
    editor.SetText(QStringLiteral("<p>first line</p>\n<p>second line</p>\n"));
    const QString pdf = m_home->path() + QStringLiteral("/code.pdf");
    printTo(pdf);
    frmPrnCode dlg(&editor);
    dlg.formatBox(2)->setChecked(pageNumbers);
    dlg.formatBox(3)->setChecked(dateTime);
    dlg.PrintActiveCode();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("second line")), qPrintable(text));
    QCOMPARE(text.contains(QStringLiteral("Page 1")), pageNumbers);
    const QString today = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    QCOMPARE(text.contains(today), dateTime);
}

void PrintCodeTest::selectionPrintsOnlyIt()
{
    EditorControl editor;
    editor.SetText(QStringLiteral("alpha beta gamma\ndelta epsilon zeta\n"));
    // From "beta" on line 0 to "delta" on line 1: only these characters are printed.
    editor.SetSel(EditorRange{0, 6, 1, 5});
    QCOMPARE(vm::test::selectionText(editor), QStringLiteral("beta gamma\ndelta"));
    const QString pdf = m_home->path() + QStringLiteral("/selection.pdf");
    printTo(pdf);
    frmPrnCode dlg(&editor);
    dlg.PrintActiveCode();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("beta gamma")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("delta")));
    QVERIFY2(!text.contains(QStringLiteral("alpha")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("epsilon")), qPrintable(text));
}

void PrintCodeTest::printedCopyNoWiderThanThePage_data()
{
    QTest::addColumn<int>("page");   // 0: an untitled page, no file
    QTest::addColumn<int>("expected");
    QTest::newRow("private page") << 0600 << 0600;
    QTest::newRow("group page") << 0640 << 0640;
    QTest::newRow("untitled page") << 0 << 0644;
}

// The code of a page printed to a file is a copy of the page: no wider than it.
void PrintCodeTest::printedCopyNoWiderThanThePage()
{
    QFETCH(int, page);
    QFETCH(int, expected);
    const mode_t mask = ::umask(022);
    const QString source = m_home->path() + QStringLiteral("/secret.php");
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("DBPASS=x");
    file.close();
    if (page)
        QCOMPARE(::chmod(QFile::encodeName(source).constData(), mode_t(page)), 0);
    EditorControl editor;
    editor.SetText(QStringLiteral("DBPASS=x"));
    const QString pdf = m_home->path() + QStringLiteral("/code.pdf");
    printTo(pdf);
    frmPrnCode dlg(&editor);
    dlg.setSourceFile(page ? source : QString());
    dlg.PrintActiveCode();
    ::umask(mask);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(pdf).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), expected);
}

void PrintCodeTest::failureKeepsDialogOpen()
{
    EditorControl editor;
    editor.SetText(QStringLiteral("x"));
    printTo(m_home->path() + QStringLiteral("/missing/code.pdf"));
    test::ScriptedDialogs dialogs;
    dialogs.expectMessage(MsgAnswer::OK, QStringLiteral("does not exist"));
    frmPrnCode dlg(&editor);
    dlg.PrintActiveCode();
    QCOMPARE(dialogs.pending(), 0);
    QVERIFY(dlg.result() != int(QDialog::Accepted));
}

void PrintCodeTest::cancelledPrintPrintsNothing()
{
    EditorControl editor;
    editor.SetText(QStringLiteral("<p>a line</p>\n").repeated(500));
    const QString pdf = m_home->path() + QStringLiteral("/code.pdf");
    printTo(pdf);
    test::ScriptedDialogs dialogs;
    dialogs.expectMessage(MsgAnswer::OK, printCancelledText());
    const WorkProgress::ShownAtOnceForTests atOnce;
    const test::ProgressCanceller cancel(QStringLiteral("Printing"));
    frmPrnCode dlg(&editor);
    dlg.PrintActiveCode();
    QVERIFY(cancel.cancelled());
    QCOMPARE(dialogs.pending(), 0);
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(!QFile::exists(pdf));
}

QTEST_MAIN(PrintCodeTest)
#include "tst_printcode.moc"
