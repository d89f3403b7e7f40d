/*
 * Registers the proofing tools as named form targets and the mail command as a main window
 * handler. Installing only stores callbacks; those that work on a document ask ActiveDocument when
 * they run, so they get the document current at that moment.
 */
#include "app/proofinginstall.h"

#include "app/formtargets.h"
#include "app/frmmain.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "proofing/hooks/documenthooks.h"
#include "proofing/tidy/tidyruns.h"
#include "proofing/options/frmopcijenovo.h"
#include "proofing/spelling/frmrtfspell.h"
#include "proofing/wordcount/frmwordcountscript.h"
#include "proofing/xml/frmxmlgrana.h"

namespace vm::app {

namespace {
// An opener that hands the current document to a tool.
FormOpener onActive(void (*tool)(DocumentWindow*))
{
    // The target's argument is dropped, and the tool itself has to cope with null when no document
    // is open.
    return [tool](const QString&) { tool(ActiveDocument()); };
}
}

bool installProofing(frmMain& window)
{
    FormTargets& targets = FormTargets::instance();
    targets.setOpener(QStringLiteral("TidhtoMLErr"), onActive(vm::proofing::TidhtoMLErr));
    targets.setOpener(QStringLiteral("fHTMLTidy"), onActive(vm::proofing::fHTMLTidy));
    targets.setOpener(QStringLiteral("CH3"), onActive(vm::proofing::CH3));
    targets.setOpener(QStringLiteral("CH2"), onActive(vm::proofing::CH2));
    targets.setOpener(QStringLiteral("frmWordCountScript"), onActive(vm::proofing::showWordCount));
    targets.setOpener(QStringLiteral("frmRtfSpell"), [](const QString&) { vm::proofing::frmRtfSpell::showFor(ActiveDocument()); });
    targets.setOpener(QStringLiteral("frmOpcijeNovo"), vm::proofing::openOptions);
    // Null is stopped here before showFor. Only the exact argument "modal" passes true.
    targets.setOpener(QStringLiteral("frmXmlGrana"), [](const QString& argument) {
        if (DocumentWindow* doc = ActiveDocument())
            vm::proofing::frmXmlGrana::showFor(doc, argument == QLatin1String("modal"));
    });
    window.setHandler(QStringLiteral("mnuFile_Mail"), [] { vm::proofing::mnuFileMail(ActiveDocument()); });
    return true;
}

}
