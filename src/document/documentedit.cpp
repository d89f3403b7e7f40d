#include "document/documentwindow.h"

#include "document/documents.h"
#include "document/insertion.h"
#include "document/insertionapply.h"
#include "document/linesort.h"
#include "document/selectiontransforms.h"
#include "editor/editorcontrol.h"
#include "platform/text/lettercase.h"
#include "platform/windows/busycursor.h"
#include "platform/windows/dialogservice.h"

#include <QApplication>
#include <QCursor>

namespace {
QWidget* frame()
{
    DocumentHost* host = DocumentHost::instance();
    return host ? host->frame() : nullptr;
}
}

void DocumentWindow::Sortiraj(int index)
{
    if (!cdm1->hasSelectedText()) {
        vm::dialogs().message(frame(), vm::MsgIcon::Information, vm::MsgButtons::OK, QString(),
                              QStringLiteral("Select text you want to sort."));
        return;
    }
    if (index != 1 && index != 2)
        return;
    BusyCursor busy;
    const bool caseSensitive = index == 1;
    const QByteArray eol = lineEnd().toUtf8();
    const QLocale collation = QLocale::system();
    cdm1->ReplaceSelectionApart(vm::memorybudget::Step::Sort, QStringLiteral("Sorting the selected lines..."),
                                [=](const QByteArray& selection) { return sortLines(selection, caseSensitive, eol, collation); });
}

void DocumentWindow::SlovoCap()
{
    if (!cdm1->hasSelectedText())
        return;
    applyInsertion(cdm1, vm::memorybudget::Step::Rewrite, [](const AskedSelection& selection) {
        const QString text = vm::lettercase::capitalized(selection.text());
        return InsertionPlan{text, int(text.size())};
    });
}

void DocumentWindow::UbaciList1(const QString& open, const QString& close)
{
    BusyCursor busy;
    applyInsertion(cdm1, vm::memorybudget::Step::Lines,
                   [&](const AskedSelection& selection) {
                       return planInsertion(listFromLines(selection.text(), open, close), lineEnd());
                   });
}
