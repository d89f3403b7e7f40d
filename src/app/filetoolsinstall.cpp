#include "app/filetoolsinstall.h"

#include "app/formtargets.h"
#include "app/frmmain.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/filetools.h"
#include "utilities/frmlistdir.h"
#include "utilities/frmmultifind.h"

#include <QPointer>

namespace vm::app {

namespace {

// Shows the one instance of a modeless tool, creating it on first use.
template <typename Form>
void showTool(QPointer<Form>& form, frmMain& window)
{
    if (!form) {
        form = new Form(&window);
        form->setAttribute(Qt::WA_DeleteOnClose);
    }
    form->show();
    form->raise();
    form->activateWindow();
}

}

bool installFileTools(frmMain& window)
{
    installFileToolHooks();
    FormTargets& targets = FormTargets::instance();
    targets.setOpener(QStringLiteral("frmMultiFind"), [&window, form = QPointer<frmMultiFind>()](const QString&) mutable {
        showTool(form, window);
    });
    targets.setOpener(QStringLiteral("frmListDir"), [&window, form = QPointer<frmListDir>()](const QString&) mutable {
        showTool(form, window);
    });
    targets.setOpener(QStringLiteral("ConvertHtmlToText"), [](const QString&) { ConvertHtmlToText(ActiveDocument()); });
    return true;
}

} // namespace vm::app
