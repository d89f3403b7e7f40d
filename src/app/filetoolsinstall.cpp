/*
 * Registers openers for the two search and listing windows and for the text conversion, which acts
 * on whatever document is active when it is called.
 */
#include "app/filetoolsinstall.h"

#include "app/formtargets.h"
#include "app/frmmain.h"
#include "app/toolwindowopener.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/filetools.h"
#include "utilities/frmlistdir.h"
#include "utilities/frmmultifind.h"

#include <QPointer>
#include <memory>

namespace vm::app {

namespace {

// Shows the one instance of a modeless tool, creating it on first use.
template <typename Form>
FormOpener toolOpener(frmMain& window)
{
    // FormTargets::open runs a copy of the opener, so the pointer is shared between copies;
    // otherwise each call would build another window. Closing deletes the form, which nulls the
    // pointer.
    auto form = std::make_shared<QPointer<Form>>();
    return [&window, form](const QString&) {
        if (!*form) {
            *form = new Form(&window);
            (*form)->setAttribute(Qt::WA_DeleteOnClose);
        }
        bringToolWindowToFront(*form);
    };
}

}

bool installFileTools(frmMain& window)
{
    installFileToolHooks();
    FormTargets& targets = FormTargets::instance();
    targets.setOpener(QStringLiteral("frmMultiFind"), toolOpener<frmMultiFind>(window));
    targets.setOpener(QStringLiteral("frmListDir"), toolOpener<frmListDir>(window));
    targets.setOpener(QStringLiteral("ConvertHtmlToText"), [](const QString&) { ConvertHtmlToText(ActiveDocument()); });
    return true;
}

} // namespace vm::app
