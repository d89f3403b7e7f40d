#include "app/tagpanelinstall.h"

#include "app/formtargets.h"
#include "app/frmmain.h"
#include "app/productinfo.h"
#include "app/tagpanel.h"
#include "app/tagpanelxml.h"

#include <QPointer>

namespace vm::app {

namespace {

// The window's panel, built into picBar the first time anything needs it: a hidden panel
// costs nothing at start-up.
TagPanel* ensureTagPanel(frmMain& window)
{
    if (auto* panel = window.picBar->findChild<TagPanel*>())
        return panel;
    auto* panel = new TagPanel;
    panel->setProductSite(productInfo().siteUrl);
    panel->setPhpLists(window.phpFunctions(), window.phpSignatures());
    window.setTagPanelWidget(panel);
    // F6 enters the side panel at the current tab's chooser.
    window.picBar->setFocusProxy(panel);
    panel->ResetTagPanelWidth();
    QObject::connect(panel, &TagPanel::closeRequested, &window, [&window] { window.setTagPanelVisible(false); });
    return panel;
}

} // namespace

bool installTagPanel(frmMain& window)
{
    TagPanel::setXmlReferenceHooks(xmlReferenceHooks());
    setTagPanelFactory([window = QPointer<frmMain>(&window)]() -> TagPanel* {
        return window ? ensureTagPanel(*window) : nullptr;
    });
    QObject::connect(&window, &frmMain::tagPanelVisibilityChanged, &window, [&window](bool visible) {
        if (visible)
            ensureTagPanel(window)->FillLanguageTree();
    });
    // The Insert menu shows the panel on a tab, given by its index, and moves the keyboard there.
    FormTargets::instance().setOpener(QStringLiteral("tagPanelTab"), [window = QPointer<frmMain>(&window)](const QString& tab) {
        if (window)
            ensureTagPanel(*window)->enterTab(tab.toInt());
    });
    if (window.tagPanelVisible())
        ensureTagPanel(window)->FillLanguageTree();
    return true;
}

} // namespace vm::app
