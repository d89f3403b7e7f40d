#include "app/tagpanelinstall.h"

#include "app/formtargets.h"
#include "app/frmmain.h"
#include "app/productinfo.h"
#include "app/tagpanel.h"
#include "app/tagpanelxml.h"

#include <QPointer>

namespace vm::app {

bool installTagPanel(frmMain& window)
{
    TagPanel::setXmlReferenceHooks(xmlReferenceHooks());
    auto* panel = new TagPanel;
    panel->setProductSite(productInfo().siteUrl);
    panel->setPhpLists(window.phpFunctions(), window.phpSignatures());
    window.setTagPanelWidget(panel);
    panel->ResetTagPanelWidth();

    QObject::connect(panel, &TagPanel::closeRequested, &window, [&window] { window.setTagPanelVisible(false); });
    QObject::connect(&window, &frmMain::tagPanelVisibilityChanged, panel, [panel](bool visible) {
        if (visible)
            panel->FillLanguageTree();
    });
    // The Insert menu shows the panel on a tab, given by its index.
    FormTargets::instance().setOpener(QStringLiteral("tagPanelTab"), [panel = QPointer<TagPanel>(panel)](const QString& tab) {
        if (panel)
            panel->showTab(tab.toInt());
    });
    if (window.tagPanelVisible())
        panel->FillLanguageTree();
    return true;
}

} // namespace vm::app
