/*
 * Binds four form names to openers that show the matching window, and ties the script library to
 * the frame's shut-down. The openers hold the frame by reference, so it must still exist whenever
 * one of them runs.
 */
#include "app/wizardsinstall.h"

#include "app/formtargets.h"
#include "app/frmmain.h"
#include "app/toolwindowopener.h"
#include "wizards/csswizard/frmcss2.h"
#include "wizards/csswizard/frmcssperc.h"
#include "wizards/newdocument/frmother.h"
#include "wizards/scriptlibrary/frmjavascadd.h"

namespace vm::app {
namespace {

void bringUp(QWidget* form)
{
    // A null form is skipped here because bringToolWindowToFront uses its pointer unchecked.
    if (form)
        bringToolWindowToFront(form);
}

} // namespace

bool installWizards(frmMain& frame)
{
    FormTargets& targets = FormTargets::instance();
    targets.setOpener(QStringLiteral("frmOther"), [&frame](const QString&) { bringUp(frmOther::instance(&frame)); });
    targets.setOpener(QStringLiteral("frmCSS2"), [&frame](const QString&) { bringUp(frmCSS2::instance(&frame)); });
    targets.setOpener(QStringLiteral("frmJavaSCadd"),
                      [&frame](const QString&) { bringUp(frmJavaSCadd::instance(&frame)); });
    // Unlike the other three openers, this one uses its argument, handing the unit on to the
    // dialog.
    targets.setOpener(QStringLiteral("frmCssPerc"),
                      [&frame](const QString& unit) { frmCssPerc::showFor(&frame, unit); });
    // With the frame as context object, the connection ends when the frame is destroyed.
    QObject::connect(&frame, &frmMain::closeProceeding, &frame, [] {
        if (frmJavaSCadd* library = frmJavaSCadd::existing())
            library->closeForShutdown();
    });
    return true;
}

}
