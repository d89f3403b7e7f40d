#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/filetools.h"
#include "document/insertchardialog.h"
#include "document/insertion.h"
#include "editor/commandfigures.h"
#include "editor/editorcommands.h"
#include "editor/editorcontrol.h"
#include "editor/macrorecorder.h"
#include "platform/store/registrystore.h"
#include "platform/text/memorybudget.h"
#include "support/memoryroom.h"
#include "support/pagetext.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMdiArea>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <optional>

using Step = vm::memorybudget::Step;
using Command = std::function<void(DocumentWindow*)>;
Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(std::optional<Step>)

namespace {
// Every command below changes it when run over the whole of it: mixed case, tabs, leading
// spaces, a blank line, markup, lines out of order. Over a megabyte: a smaller text is not asked.
const QByteArray kLines = "<p>Zebra\tline one</p>\n    <b>apple</b> Two\n\n<i>Mango</i>\tthree\n";
const QByteArray kPage = kLines.repeated(20'000);

// What the memory rule asks of `step` over the whole page selected, as the editor counts it: a
// selection two bytes more than its text, the page's own longest line.
qint64 needOverPage(Step step)
{
    qint64 longest = 0;
    for (const QByteArray& line : kLines.split('\n'))
        longest = std::max<qint64>(longest, line.size() + 1);
    return vm::memorybudget::stepBytes(step, kPage.size() + 2, kPage.size(), longest);
}
}

class CommandRoomTest : public QObject {
    Q_OBJECT
private slots:
    void everyCommandThatChangesTextAsksItsFigure_data();
    void everyCommandThatChangesTextAsksItsFigure();
};

// Every command of the table, and each of the menus' that replaces the selection with a text
// made of it, run over the whole page selected: with free memory a byte short of its own figure
// it is refused with the figures and changes nothing; with just its room it is not refused. A
// command with no figure is given no memory at all: it must change nothing.
void CommandRoomTest::everyCommandThatChangesTextAsksItsFigure_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<std::optional<Step>>("figure");
    QTest::addColumn<bool>("shortOfIt");
    const auto rows = [](const QString& name, const Command& command, std::optional<Step> figure) {
        QTest::newRow(qPrintable(name + QStringLiteral(", a byte short"))) << command << figure << true;
        if (figure)
            QTest::newRow(qPrintable(name + QStringLiteral(", just room"))) << command << figure << false;
    };
    for (const int number : editorCommandNumbers()) {
        const std::optional<EditorCommandFigure> figure = editorCommandFigure(number);
        rows(editorCommandName(number), [number](DocumentWindow* d) { d->cdm1->ExecuteCmd(number); },
             figure ? std::optional(figure->step) : std::nullopt);
    }
    rows("Sort Text, case sensitive", [](DocumentWindow* d) { d->Sortiraj(1); }, Step::Sort);
    rows("Sort Text", [](DocumentWindow* d) { d->Sortiraj(2); }, Step::Sort);
    rows("Capitalize", [](DocumentWindow* d) { d->SlovoCap(); }, Step::Rewrite);
    rows("a list of the lines", [](DocumentWindow* d) { d->UbaciList1("<ul>", "</ul>"); }, Step::Lines);
    rows("HTML to text", [](DocumentWindow* d) { ConvertHtmlToText(d); }, Step::Rewrite);
    rows("a tag round the selection", [](DocumentWindow*) { WrapSelection("<b>", "</b>", 4); }, Step::Rewrite);
    rows("a block round the selection", [](DocumentWindow*) { WrapSelectionBlock("<style>\n", "\n</style>"); },
         Step::Rewrite);
    rows("a tag round the selection (script)", [](DocumentWindow* d) { d->WrapSelectionWith("<i>", "</i>"); },
         Step::Rewrite);
    rows("Insert to Selection", [](DocumentWindow* d) {
        InsertCharDialog* dialog = InsertCharDialog::instance(d->window());
        dialog->txtChar->setEditText("- ");
        dialog->optStart->setChecked(true);
        dialog->cmdOK();
        dialog->close();
    }, Step::Lines);
    rows("text put in its place", [](DocumentWindow*) { InsertTextAtCaret("<hr>"); }, Step::Delete);
    rows("a character typed over it", [](DocumentWindow* d) { QTest::keyClick(d->cdm1, Qt::Key_X); }, Step::Delete);
    rows("a macro typing over it", [](DocumentWindow* d) {
        EditorMacroRecorder::play(d->cdm1, {{QsciScintillaBase::SCI_REPLACESEL, 0, "x"}});
    }, Step::Delete);
    rows("a macro's Tab over it", [](DocumentWindow* d) {
        EditorMacroRecorder::play(d->cdm1, {{QsciScintillaBase::SCI_TAB, 0, {}}});
    }, Step::Indent);
}

void CommandRoomTest::everyCommandThatChangesTextAsksItsFigure()
{
    QFETCH(Command, command);
    QFETCH(std::optional<Step>, figure);
    QFETCH(bool, shortOfIt);
    vm::test::TestHome home;
    vm::RegistryStore::setInstance(nullptr);
    QWidget frame;
    DocumentHost host(new QMdiArea(&frame), &frame);
    vm::test::ScriptedDialogs dialogs;
    dialogs.setMismatchHandler([](const QString&) {});
    QTemporaryDir dir;
    const QString path = dir.filePath("page.html");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(kPage) > 0);
    }
    DocumentWindow* doc = OpenFileInNewDocument(path);
    QVERIFY(doc);
    doc->cdm1->SendScintilla(QsciScintillaBase::SCI_SELECTALL);
    // A command's own dialog (the editor's properties) is closed unanswered.
    QTimer closer;
    connect(&closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start(20);
    {
        const vm::memorybudget::AvailableForTests free(figure ? vm::test::leastRoomFor(needOverPage(*figure)) - shortOfIt : 0);
        command(doc);
    }
    const QString text = vm::test::pageText(*doc->cdm1);
    const QStringList said = dialogs.messageTexts();
    const bool refused = !said.filter("not enough memory to").isEmpty();
    if (!figure || shortOfIt) {
        QVERIFY(text == QString::fromLatin1(kPage));
        if (figure)
            QVERIFY2(refused && !said.filter("would need about").isEmpty(), qPrintable(said.join(u'\n')));
    } else {
        QVERIFY2(!refused, qPrintable(said.join(u'\n')));
    }
}

QTEST_MAIN(CommandRoomTest)
#include "tst_commandroom.moc"
