// One command that replaces the selection, run over the whole of a page by the program's own
// code (bench/rewrite_peaks.sh starts it once a command): its peak resident size above what the
// program held just before it, and what it still holds after, in bytes a byte of the page.
#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/filetools.h"
#include "document/insertchardialog.h"
#include "document/insertion.h"
#include "editor/editorcommands.h"
#include "editor/editorcontrol.h"
#include "platform/store/registrystore.h"
#include "platform/text/memorybudget.h"
#include "procstatus.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QRadioButton>

#include <cstdio>
#include <functional>
#include <map>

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
    };
    const auto command = commands.find(QString::fromLocal8Bit(argv[2]));
    if (command == commands.end()) {
        std::fprintf(stderr, "rewrite_peaks_driver: no command %s\n", argv[2]);
        return 2;
    }
    vm::RegistryStore::setInstance(nullptr);
    const vm::memorybudget::AvailableForTests plenty(qint64(1) << 40);
    QWidget frame;
    auto* area = new QMdiArea(&frame);
    frame.resize(900, 600);
    DocumentHost host(area, &frame);
    frame.show();
    DocumentWindow* doc = OpenFileInNewDocument(QString::fromLocal8Bit(argv[1]));
    if (!doc)
        return 1;
    doc->cdm1->SendScintilla(QsciScintillaBase::SCI_SELECTALL);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    const double page = double(QFileInfo(QString::fromLocal8Bit(argv[1])).size());
    const long before = procStatusKb("VmRSS:");
    if (FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", clear);
        std::fclose(clear);
    }
    command->second(doc);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    const long peak = procStatusKb("VmHWM:");
    const long after = procStatusKb("VmRSS:");
    std::printf("%s: held %.1f, +%.1f, kept %.1f (bytes a byte of %.0f MB)\n", argv[2], before * 1024.0 / page,
                (peak - before) * 1024.0 / page, (after - before) * 1024.0 / page, page / 1e6);
    return 0;
}
