#include "document/documentwindow.h"

#include "document/insertionapply.h"
#include "editor/editorcommands.h"
#include "editor/editorcontrol.h"
#include "platform/files/paths.h"
#include "platform/text/textfile.h"

#include <QDir>

void DocumentWindow::Oznaka(int n)
{
    if (n >= 1 && n <= cdm1->LineCount())
        cdm1->SetCaretPos(n - 1, 0);
    cdm1->ExecuteCmd(EditorCmdSelectLine);
    cdm1->SetFocus();
}

QVariant DocumentWindow::WrapSelectionWith(const QString& prefix, const QString& suffix)
{
    applyInsertion(cdm1, vm::memorybudget::Step::Rewrite,
                   [&](const AskedSelection& selection) {
                       return planWrap(prefix, selection.text(), suffix, double(suffix.size()), lineEnd());
                   });
    return QVariant();
}

QString DocumentWindow::SaveTextForMail(EditorControl* editor)
{
    if (!editor)
        return QString();
    const QString path = QDir(vm::paths::tempDir()).filePath(QStringLiteral("Emailtmp.html"));
    // The document's own text goes out as a save would write it, asking no question and leaving
    // the document's encoding as it is; nothing when the memory rule refused the copy.
    if (editor == cdm1) {
        const std::optional<QByteArray> bytes = bytesForCopy(*this);
        return bytes && vm::textfile::writeAs(vm::writers::Writer::MailCopy, path, *bytes, pageFile()) ? path : QString();
    }
    return editor->SaveFile(path, nullptr, vm::writers::Writer::MailCopy) ? path : QString();
}
