/*
 * Entry points that hand a document window to the proofing tools, to mail or to the word count.
 * The HTML and XML tools first pass through endingAccepted(), which may ask the user whether to go
 * on with a file of another ending. Since a document can be closed while that question is up, a
 * true result also means the document is still open. Messages go over the main frame, not the
 * document window.
 */
#include "proofing/hooks/documenthooks.h"

#include "document/documentwindow.h"
#include "editor/editorcontrol.h"
#include "platform/system/mail.h"
#include "platform/windows/busycursor.h"
#include "platform/windows/dialogservice.h"
#include "proofing/tidy/tidyruns.h"
#include "proofing/toolwindow.h"
#include "proofing/wordcount/frmwordcountscript.h"
#include "proofing/xml/frmparse.h"

namespace vm::proofing {

namespace {

// Endings are grouped by length, since each group is compared with that many last characters of
// the caption. An entry of another length would never match.
struct Endings {
    QStringList four;
    QStringList five;
};

const Endings& endingsOf(DocumentKind kind)
{
    // Entries must be in capitals, as the caption is put in capitals before the comparison. "HTML"
    // without its dot also lets through longer endings: "page.shtml" ends in "HTML".
    static const Endings html{{".HTM", ".ASP", ".TML", ".WML", ".ASX", ".HTX", ".OTM", ".WAP", "HTML"}, {".HTML"}};
    static const Endings xml{{".XML", ".XSL", ".XSD", ".DTD", ".DCL", ".CAT"}, {".3DML", ".SGML"}};
    return kind == DocumentKind::Html ? html : xml;
}

// Untitled documents pass; others without a matching ending are asked about.
bool endingAccepted(DocumentWindow* doc, DocumentKind kind)
{
    if (doc->isUntitled() || hasDocumentEnding(doc->Caption(), kind))
        return true;
    const bool html = kind == DocumentKind::Html;
    // The message lets events run, so the document may be gone when it returns; the guarded
    // pointer notices that where a plain one would dangle.
    const QPointer<DocumentWindow> asked(doc);
    const vm::MsgAnswer answer = vm::dialogs().message(
        mainFrame(), vm::MsgIcon::Information, vm::MsgButtons::OKCancel,
        html ? QStringLiteral("Validate HTML") : QStringLiteral("Validate XML"),
        html ? QStringLiteral("Active document is not valid HTML file. Continue?")
             : QStringLiteral("Active document is not valid XML file. Continue?"));
    return answer == vm::MsgAnswer::OK && stillOpen(asked);
}

void showCritical(const QString& text)
{
    vm::dialogs().message(mainFrame(), vm::MsgIcon::Critical, vm::MsgButtons::OK, QString(), text);
}

} // namespace

bool hasDocumentEnding(const QString& caption, DocumentKind kind)
{
    const QString upper = caption.toUpper();
    const Endings& e = endingsOf(kind);
    // For "notes.sgml" the last four characters, "GML" with its S, match nothing, but the last
    // five, ".SGML", do. A caption shorter than that is compared whole.
    return e.four.contains(upper.right(4)) || e.five.contains(upper.right(5));
}

void fHTMLTidy(DocumentWindow* doc)
{
    if (!doc || !endingAccepted(doc, DocumentKind::Html))
        return;
    {
        BusyCursor busy;
        TidHTMLErr(doc);
    }
    if (doc->cdm1)
        doc->cdm1->SetLanguage(QStringLiteral("html"));
}

void CH3(DocumentWindow* doc)
{
    if (!doc || !endingAccepted(doc, DocumentKind::Xml))
        return;
    frmParse::showFor(doc);
}

void CH2(DocumentWindow* doc)
{
    if (!doc || !endingAccepted(doc, DocumentKind::Xml))
        return;
    QString error;
    {
        // The inner block ends the busy cursor before an error message waits for the user.
        BusyCursor busy;
        error = TidXMLErr(doc);
    }
    if (!error.isEmpty())
        showCritical(error);
}

void mnuFileMail(DocumentWindow* doc)
{
    if (!doc)
        return;
    if (doc->isUntitled()) {
        vm::dialogs().message(mainFrame(), vm::MsgIcon::Exclamation, vm::MsgButtons::OK, QStringLiteral("Send Email"),
                              QStringLiteral("Save document before you proceed."));
        return;
    }
    // The failure is shown over the main window even when the document was closed meanwhile.
    vm::composeMail(QStringLiteral("your_address"), QString(), {doc->Caption()}, nullptr, [](const QString& error) {
        if (!error.isEmpty())
            showCritical(error);
    });
}

void ShowWordCount(DocumentWindow* doc)
{
    if (!doc)
        return;
    // No statistics means there is nothing to show, and no dialog is made.
    const std::optional<TextStatistics> statistics = measureText(doc, true);
    if (!statistics)
        return;
    auto* dialog = new frmWordCountScript(doc, *statistics, mainFrame());
    // open() returns at once, so the dialog outlives this function and has to delete itself when
    // closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

}
