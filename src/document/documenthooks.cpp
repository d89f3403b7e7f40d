#include "document/documentwindow.h"

#include "document/insertionapply.h"
#include "editor/editorcommands.h"
#include "editor/editorcontrol.h"
#include "platform/paths.h"

#include <QDir>

vm::textfile::Format saveFormat(const DocumentWindow& window)
{
    return window.cdm1->fileFormat();
}

void DocumentWindow::Oznaka(int n)
{
    if (n >= 1 && n <= cdm1->LineCount())
        cdm1->SetCaretPos(n - 1, 0);
    cdm1->ExecuteCmd(EditorCmdSelectLine);
    cdm1->SetFocus();
}

QVariant DocumentWindow::WrapSelectionWith(const QString& prefix, const QString& suffix)
{
    applyInsertion(cdm1, planWrap(prefix, cdm1->SelText(), suffix, double(suffix.size()), lineEnd()));
    return QVariant();
}

QString DocumentWindow::SaveTextForMail(EditorControl* editor)
{
    if (!editor)
        return QString();
    const QString path = QDir(vm::paths::tempDir()).filePath(QStringLiteral("Emailtmp.html"));
    return editor->SaveFile(path) ? path : QString();
}
