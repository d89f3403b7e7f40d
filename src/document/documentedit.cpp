#include "document/documentwindow.h"

#include "document/documents.h"
#include "document/insertion.h"
#include "document/insertionapply.h"
#include "document/selectiontransforms.h"
#include "editor/editorcontrol.h"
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
    const QString selection = cdm1->SelText();
    if (selection.isEmpty()) {
        vm::dialogs().message(frame(), vm::MsgIcon::Information, vm::MsgButtons::OK, QString(),
                              QStringLiteral("Select text you want to sort."));
        return;
    }
    if (index != 1 && index != 2)
        return;
    BusyCursor busy;
    cdm1->SetSelText(sortSelection(selection, index == 1, lineEnd()));
}

void DocumentWindow::SlovoCap()
{
    const QString selection = cdm1->SelText();
    if (selection.isEmpty())
        return;
    const QString text = properCase(selection);
    applyInsertion(cdm1, InsertionPlan{text, int(text.size())});
}

void DocumentWindow::UbaciList1(const QString& open, const QString& close)
{
    BusyCursor busy;
    applyInsertion(cdm1, planInsertion(listFromLines(cdm1->SelText(), open, close), lineEnd()));
}
