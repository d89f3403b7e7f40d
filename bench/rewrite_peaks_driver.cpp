// One command that replaces the selection, or one step that keeps or builds on a copy of it
// (a window, a count, a file written), run over the whole of a page by the program's own code
// (bench/rewrite_peaks.sh starts it once a command): its peak resident size above what the
// program held just before it, and what it still holds after, in bytes a byte of the page's text
// as the editor holds it (UTF-8: what the memory rule counts a step by, whatever the file's
// character set). A step's dialogs are answered here: a file asked for is one in the page's
// folder. A step that ends on a worker (Validate XML) is waited for.
#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/filetools.h"
#include "document/insertchardialog.h"
#include "document/insertion.h"
#include "document/printing.h"
#include "editor/editorcommands.h"
#include "editor/editorcontrol.h"
#include "platform/store/registrystore.h"
#include "dialogs/openers.h"
#include "platform/text/memorybudget.h"
#include "platform/text/textfile.h"
#include "platform/windows/dialogservice.h"
#include "procstatus.h"
#include "proofing/hooks/documenthooks.h"
#include "proofing/spelling/frmrtfspell.h"
#include "proofing/xml/frmparse.h"
#include "proofing/wordcount/frmwordcountscript.h"
#include "utilities/replaceinfile.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QRadioButton>

#include <QPrinter>

#include <cstdio>
#include <functional>
#include <map>

namespace {
// Answers what a step asks: a file to save is `saveAs`, a message OK (and said on stderr: a
// refusal there means the figure was not measured).
class Answers : public vm::DialogService {
public:
    QString saveAs;
    vm::MsgAnswer message(QWidget*, const vm::MessageRequest& request) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(request.text));
        return vm::MsgAnswer::OK;
    }
    std::optional<QString> input(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    vm::FileDialogResult openFile(QWidget*, const vm::FileDialogRequest&) override { return {}; }
    vm::FileDialogResult saveFile(QWidget*, const vm::FileDialogRequest&) override { return {true, {saveAs}, 1}; }
    QString folder(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QColor> color(QWidget*, const QColor&, const QString&) override { return {}; }
    std::optional<QFont> font(QWidget*, const QFont&, const QString&) override { return {}; }
    bool print(QWidget*, QPrinter&) override { return false; }   // cancelled: the page laid out, not printed
    bool pageSetup(QWidget*, QPrinter&) override { return true; }
};

void settle()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}
}

int main(int argc, char** argv)
{
    vm::memorybudget::limitAllocatorArenas();
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: rewrite_peaks_driver PAGE COMMAND\n");
        return 2;
    }
    const std::map<QString, std::function<void(DocumentWindow*)>> commands = {
        {"sort", [](DocumentWindow* d) { d->Sortiraj(2); }},
        {"sort-case", [](DocumentWindow* d) { d->Sortiraj(1); }},
        {"upper", [](DocumentWindow* d) { d->cdm1->ExecuteCmd(EditorCmdUppercase); }},
        {"lower", [](DocumentWindow* d) { d->cdm1->ExecuteCmd(EditorCmdLowercase); }},
        {"capitalize", [](DocumentWindow* d) { d->SlovoCap(); }},
        {"blank-lines", [](DocumentWindow* d) { d->cdm1->ExecuteCmd(EditorCmdDeleteBlankLines); }},
        {"tabs-to-spaces", [](DocumentWindow* d) { d->cdm1->ExecuteCmd(EditorCmdTabsToSpaces); }},
        {"spaces-to-tabs", [](DocumentWindow* d) { d->cdm1->ExecuteCmd(EditorCmdSpacesToTabs); }},
        {"indent", [](DocumentWindow* d) { d->cdm1->ExecuteCmd(EditorCmdIndent); }},
        {"outdent", [](DocumentWindow* d) { d->cdm1->ExecuteCmd(EditorCmdOutdent); }},
        {"tab", [](DocumentWindow* d) { d->cdm1->ExecuteCmd(EditorCmdTab); }},
        {"backtab", [](DocumentWindow* d) { d->cdm1->ExecuteCmd(EditorCmdBackTab); }},
        {"delete-back", [](DocumentWindow* d) { d->cdm1->ExecuteCmd(EditorCmdDeleteBack); }},
        {"delete-word-left", [](DocumentWindow* d) { d->cdm1->ExecuteCmd(EditorCmdDeleteWordLeft); }},
        {"delete-word-right", [](DocumentWindow* d) { d->cdm1->ExecuteCmd(EditorCmdDeleteWordRight); }},
        {"new-line", [](DocumentWindow* d) { d->cdm1->ExecuteCmd(EditorCmdNewLine); }},
        {"line-delete", [](DocumentWindow* d) { d->cdm1->ExecuteCmd(EditorCmdLineDelete); }},
        {"blank-lines-unselected", [](DocumentWindow* d) {
             d->cdm1->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0L);
             d->cdm1->ExecuteCmd(EditorCmdDeleteBlankLines);
         }},
        {"list", [](DocumentWindow* d) { d->UbaciList1("<ul>", "</ul>"); }},
        {"html-to-text", [](DocumentWindow* d) { ConvertHtmlToText(d); }},
        {"wrap", [](DocumentWindow*) { WrapSelection("<b>", "</b>", 4); }},
        {"wrap-block", [](DocumentWindow*) { WrapSelectionBlock("<style>\n", "\n</style>"); }},
        {"insert-to-lines", [](DocumentWindow* d) {
             InsertCharDialog* dialog = InsertCharDialog::instance(d->window());
             dialog->txtChar->setEditText("- ");
             dialog->optStart->setChecked(true);
             dialog->cmdOK();
             dialog->close();
         }},
        {"delete", [](DocumentWindow* d) { d->cdm1->ExecuteCmd(EditorCmdDelete); }},
        {"typed-over", [](DocumentWindow*) { InsertTextAtCaret("<hr>"); }},
        // Steps that keep or build on a copy, each over the whole page selected.
        {"spelling", [](DocumentWindow* d) { vm::proofing::frmRtfSpell::showFor(d); }},
        {"spelling-check", [](DocumentWindow*) { vm::proofing::frmRtfSpell::instance()->PocniSpl(); }},
        {"spelling-apply", [](DocumentWindow*) { vm::proofing::frmRtfSpell::instance()->Command2_Click(); }},
        {"word-count", [](DocumentWindow* d) { vm::proofing::showWordCount(d); }},
        {"snippet", [](DocumentWindow* d) { d->mnuFileSnippet(); }},
        {"template", [](DocumentWindow* d) { d->mnuFileTemplate(); }},
        {"copy-out", [](DocumentWindow* d) { d->SaveTextForMail(d->cdm1); }},
        {"link-text", [](DocumentWindow*) { vm::elementdialogs::openElementDialog("frmHW3"); }},
        {"find-word", [](DocumentWindow* d) { d->cdm1->ExecuteCmd(EditorCmdFindNextWord); }},
        {"print-code", [](DocumentWindow* d) {
             QString error;
             if (!d->cdm1->PrintContents(1, &error))
                 std::fprintf(stderr, "print: %s\n", qPrintable(error));
         }},
        {"print-selection", [](DocumentWindow* d) {
             QString error;
             if (!d->cdm1->PrintContents(1 | EditorPrintSelection, &error))
                 std::fprintf(stderr, "print: %s\n", qPrintable(error));
         }},
        {"measure", [](DocumentWindow* d) { d->refreshSizePanel(); }},
        {"print", [](DocumentWindow* d) { mnuFilePrint(d); }},
        {"validate", [](DocumentWindow* d) {
             vm::proofing::frmParse* parse = vm::proofing::frmParse::showFor(d);
             while (parse && parse->isChecking())
                 QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
         }},
        {"save", [](DocumentWindow* d) {
             if (!d->mnuFileSave())
                 std::fprintf(stderr, "save: failed\n");
         }},
        {"file-replace", [](DocumentWindow* d) {
             vm::ReplaceBatch batch({});
             vm::ReplaceResult result;
             if (!batch.add(d->Caption(), "request", "query", &result))
                 std::fprintf(stderr, "replace: %s\n", qPrintable(result.error));
             batch.flush();
         }},
    };
    // What a step needs before it: the window open that its button is of.
    const std::map<QString, std::function<void(DocumentWindow*)>> windowFirst = {
        {"spelling-check", [](DocumentWindow* d) { vm::proofing::frmRtfSpell::showFor(d); }},
        {"spelling-apply", [](DocumentWindow* d) { vm::proofing::frmRtfSpell::showFor(d); }},
    };
    const auto command = commands.find(QString::fromLocal8Bit(argv[2]));
    if (command == commands.end()) {
        std::fprintf(stderr, "rewrite_peaks_driver: no command %s\n", argv[2]);
        return 2;
    }
    vm::RegistryStore::setInstance(nullptr);
    const vm::memorybudget::AvailableForTests plenty(qint64(1) << 40);
    Answers answers;
    answers.saveAs = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteDir().filePath("saved.out");
    vm::setDialogs(&answers);
    vm::programPrinter().setOutputFormat(QPrinter::PdfFormat);
    vm::programPrinter().setOutputFileName(QFileInfo(answers.saveAs).absoluteDir().filePath("printed.pdf"));
    QWidget frame;
    auto* area = new QMdiArea(&frame);
    frame.resize(900, 600);
    DocumentHost host(area, &frame);
    frame.show();
    DocumentWindow* doc = OpenFileInNewDocument(QString::fromLocal8Bit(argv[1]));
    if (!doc)
        return 1;
    doc->cdm1->SendScintilla(QsciScintillaBase::SCI_SELECTALL);
    // CHARSET: the page is saved in that character set (as if read in it).
    if (const QByteArray charset = qgetenv("CHARSET"); !charset.isEmpty()) {
        doc->cdm1->setFileFormat(vm::textfile::formatForLabel(QString::fromLatin1(charset)));
        doc->encodingFromFile = true;
    }
    settle();
    if (const auto first = windowFirst.find(command->first); first != windowFirst.end()) {
        first->second(doc);
        settle();
    }
    const double page = double(doc->cdm1->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    const long before = procStatusKb("VmRSS:");
    if (FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", clear);
        std::fclose(clear);
    }
    command->second(doc);
    settle();
    const long peak = procStatusKb("VmHWM:");
    const long after = procStatusKb("VmRSS:");
    const double file = double(QFileInfo(QString::fromLocal8Bit(argv[1])).size());
    std::printf("%s: held %.1f, +%.1f, kept %.1f (bytes a byte of %.1f MB of text; %.1f MB in the file)\n", argv[2],
                before * 1024.0 / page, (peak - before) * 1024.0 / page, (after - before) * 1024.0 / page, page / 1e6,
                file / 1e6);
    return 0;
}
