#include "proofing/tidy/tidyruns.h"

#include "platform/windows/workprogress.h"

#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorcommands.h"
#include "editor/editorcontrol.h"
#include "platform/text/textfile.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/workprogress.h"
#include "proofing/numbertext.h"
#include "proofing/tidy/frmwar.h"
#include "proofing/tidy/slides.h"
#include "proofing/tidy/tidycharset.h"
#include "proofing/tidy/tidyengine.h"
#include "proofing/tidy/tidyreport.h"
#include "syntax/languageforfile.h"

#include <QDir>
#include <QFileInfo>

#include <iconv.h>

namespace vm::proofing {

namespace {

const QString kErrorTitle = QStringLiteral("Tidy HTML Error");

QWidget* frame() { return DocumentHost::instance() ? DocumentHost::instance()->frame() : nullptr; }

void showFailure(const QString& text)
{
    vm::dialogs().message(frame(), vm::MsgIcon::Critical, vm::MsgButtons::OK, kErrorTitle, text);
}

void inform(vm::MsgButtons buttons, const QString& title, const QString& text, vm::MsgAnswer* answer = nullptr)
{
    const vm::MsgAnswer a = vm::dialogs().message(frame(), vm::MsgIcon::Information, buttons, title, text);
    if (answer)
        *answer = a;
}

// A stored value tested against a number; the failure text when it is not a number.
std::optional<double> testedValue(const TidySettingReader& read, const char* name, const char* fallback, QString* error)
{
    const QString stored = read(QString::fromLatin1(name), QString::fromLatin1(fallback));
    const auto n = wholeNumber(stored);
    if (!n && error->isEmpty())
        *error = QStringLiteral("The Tidy setting %1 holds \"%2\", which is not a number.").arg(QString::fromLatin1(name), stored);
    return n;
}

// The HTML run's questions before a split; false when the run ends here.
bool splitQuestionsPass(DocumentWindow* doc, const TidySettingReader& read)
{
    QString error;
    const auto useDefault = testedValue(read, "t21", "1", &error);
    const auto split = testedValue(read, "t20", "0", &error);
    if (!error.isEmpty()) {
        showFailure(error);
        return false;
    }
    if (*useDefault != 0 || *split != 1)
        return true;
    const QString quoted = QStringLiteral("The \"Split HTML to slides\" in Tidy options selected.");
    if (doc->isUntitled()) {
        inform(vm::MsgButtons::OK, QString(), quoted + QStringLiteral(" Before you proceed with HTML Tidy, save current document."));
        return false;
    }
    vm::MsgAnswer answer = vm::MsgAnswer::Cancel;
    const QPointer<DocumentWindow> asked(doc);
    inform(vm::MsgButtons::OKCancel, QStringLiteral("HTML Tidy"), quoted + QStringLiteral(" Continue?"), &answer);
    return answer == vm::MsgAnswer::OK && stillOpen(asked);
}

QByteArray encodeAs(const QString& text, const QString& encoding)
{
    if (encoding == QLatin1String("latin1"))
        return text.toLatin1();
    if (encoding != QLatin1String("mac"))
        return text.toUtf8();
    QByteArray in = text.toUtf8();
    iconv_t cd = iconv_open("MACINTOSH", "UTF-8");
    if (cd == iconv_t(-1))
        return in;
    QByteArray out(in.size() + 4, Qt::Uninitialized);
    char* inp = in.data();
    size_t inLeft = size_t(in.size());
    char* outp = out.data();
    size_t outLeft = size_t(out.size());
    iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    out.truncate(out.size() - qsizetype(outLeft));
    return out;
}

QString outputEncodingOf(const TidyOptionList& options)
{
    for (const TidyOptionValue& o : options)
        if (o.name == QLatin1String("char-encoding"))
            return o.value;
    return QStringLiteral("utf8");
}

// Tidy's error lines, for a document it would not write.
QString errorLines(const TidyResult& result)
{
    QStringList lines;
    for (const TidyReportEntry& e : parseTidyReport(result.report))
        if (e.level == QLatin1String("Error"))
            lines << e.text;
    if (lines.isEmpty())
        lines << QStringLiteral("Tidy produced no output.");
    return QStringLiteral("Tidy found errors and wrote nothing; the document is unchanged.\n") + lines.join(QLatin1Char('\n'));
}

}

bool writeSlideFiles(const QString& page, const QStringList& slides, const QString& encoding, QString* failure)
{
    const QDir folder = QFileInfo(page).absoluteDir();
    for (int i = 0; i < slides.size(); ++i) {
        const QString path = folder.filePath(slideFileName(i + 1));
        QString error;
        // Names the program makes up: never another user's file, never wider than the page.
        if (!vm::textfile::writeAs(vm::writers::Writer::Slides, path, encodeAs(slides[i], encoding), page, &error)) {
            *failure = QStringLiteral("The slide %1 could not be written: %2").arg(QDir::toNativeSeparators(path), error);
            return false;
        }
    }
    return true;
}

namespace {
// Tidy parses a copy of the whole page, on a worker under the progress window: taken once the
// memory rule lets it.
vm::memorybudget::Step stepOf(TidyRun run)
{
    return run == TidyRun::Xml ? vm::memorybudget::Step::XmlTidy : vm::memorybudget::Step::Tidy;
}

const QString kReading = QStringLiteral("Tidy is reading the page...");

void writeSlides(DocumentWindow* doc, TidyRun run, const TidyRunOptions& options)
{
    TidyResult result;
    QString why;
    // Slides are files of their own: a byte kept from the page's file goes as U+FFFD.
    if (!doc->cdm1->WorkApart(stepOf(run), EditorControl::Copied::Page, kReading,
                              [&](const QByteArray& page, const std::atomic<bool>& stop) {
                                  result = TidyEngine::runUtf8(EditorControl::shownOutside(page), options.options, &stop);
                              },
                              &why)) {
        if (!why.isEmpty())
            showFailure(why);
        return;
    }
    if (!result.ok) {
        showFailure(result.error);
        return;
    }
    if (result.outputBytes.isEmpty()) {
        showFailure(errorLines(result));
        return;
    }
    QString failure;
    if (!writeSlideFiles(doc->pageFile(), splitIntoSlides(alignXmlDeclaration(result.output())), outputEncodingOf(options.options),
                         &failure)) {
        showFailure(failure);
        return;
    }
    inform(vm::MsgButtons::OK, QString(),
           QStringLiteral("Splitting successfully done. Slides (HTML) files (slide1.html, slide2.html ...) are located in the original file (or last used) directory."));
}

QString languageAfter(TidyRun run, DocumentWindow* doc)
{
    switch (run) {
    case TidyRun::Html: return QStringLiteral("html");
    case TidyRun::Xml: return QStringLiteral("xml");
    case TidyRun::Xhtml: break;
    }
    return LanguageForFile(doc->Caption());
}

// Where the user was on the page, kept over its clean-up.
struct Place {
    int caretLine = 0;
    int caretColumn = 0;
    int firstVisible = 0;
    long anchor = 0;
    long caret = 0;
};

Place placeOf(EditorControl* editor)
{
    Place place;
    editor->getCursorPosition(&place.caretLine, &place.caretColumn);
    place.firstVisible = editor->firstVisibleLine();
    place.anchor = editor->SendScintilla(QsciScintillaBase::SCI_GETANCHOR);
    place.caret = editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    return place;
}

void placeAfter(DocumentWindow* doc, TidyRun run, const Place& place)
{
    EditorControl* editor = doc->cdm1;
    const int lastLine = qMax(0, editor->LineCount() - 1);
    editor->SetCaretPos(qMin(place.caretLine, lastLine), 0);
    editor->setFirstVisibleLine(qMin(place.firstVisible, lastLine));
    const QString language = languageAfter(run, doc);
    editor->SetLanguage(language);
    if (run == TidyRun::Xhtml && DocumentHost::instance())
        DocumentHost::instance()->setPanelText(4, SyntaxPanelText(language));
}

} // namespace

void runTidyCleanup(TidyRun run, DocumentWindow* doc)
{
    if (!doc) {
        showFailure(QStringLiteral("No document is open."));
        return;
    }
    const TidySettingReader read = storedTidySettings();
    if (run == TidyRun::Html && !splitQuestionsPass(doc, read))
        return;
    const TidyRunOptions options = tidyOptionsFor(run, read, tidyNewlineName(doc->lineEnd()));
    if (!options.error.isEmpty()) {
        showFailure(options.error);
        return;
    }
    if (options.split) {
        writeSlides(doc, run, options);
        return;
    }
    // Tidy writes a character its output encoding has no byte for as a reference: a held byte
    // would come back as the private character itself. Only UTF-8 output brings it back a byte.
    const bool keepsHeld = outputEncodingOf(options.options) == QLatin1String("utf8");
    EditorControl* editor = doc->cdm1;
    const Place place = placeOf(editor);
    editor->ExecuteCmd(EditorCmdSelectAll);
    TidyResult result;
    // The page is cleaned whole or left as it was: Cancel stands until the clean text is made.
    const bool replaced = editor->ReplaceSelectionApartIfMade(
        stepOf(run), QStringLiteral("Tidy is cleaning the page..."), true,
        [&](const QByteArray& page, const std::atomic<bool>& stop) -> std::optional<QByteArray> {
            result = TidyEngine::runUtf8(keepsHeld ? page : EditorControl::shownOutside(page), options.options, &stop);
            if (!result.ok || (result.outputBytes.isEmpty() && !page.isEmpty()))
                return std::nullopt;
            QByteArray cleaned = alignXmlDeclaration(result.outputUtf8());
            result.outputBytes = QByteArray();
            return cleaned;
        });
    if (!replaced) {
        editor->SendScintilla(QsciScintillaBase::SCI_SETANCHOR, place.anchor);
        editor->SendScintilla(QsciScintillaBase::SCI_SETCURRENTPOS, place.caret);
        if (!result.ok && !result.error.isEmpty())
            showFailure(result.error);
        else if (result.ok)
            showFailure(errorLines(result));
        return;
    }
    placeAfter(doc, run, place);
    // The page is saved in the character set it declares, once, whatever Tidy rewrote.
    followDeclaredCharset(*doc);
}

namespace {

// Runs a report; the failure text, or "" (findings shown or clean-up started).
QString report(TidyRun run, DocumentWindow* doc)
{
    if (!doc)
        return QStringLiteral("No document is open.");
    QString why;
    TidyResult result;
    QString list;
    // Only the findings are kept: the copy and what Tidy made of it go before a clean-up takes its
    // own. A large page's findings run to millions of lines: listed on the worker, shown a piece
    // at a time, under one progress window.
    std::optional<vm::WorkProgress> progress(std::in_place, doc->cdm1, kReading, true);
    if (!doc->cdm1->WorkApart(stepOf(run), EditorControl::Copied::Page, kReading,
                              [&](const QByteArray& page, const std::atomic<bool>& stop) {
                                  result = TidyEngine::runUtf8(page, tidyReportOptions(run), &stop, TidyEngine::Output::Dropped);
                                  if (result.ok && !stop)
                                      list = tidyWarningList(parseTidyReport(result.report));
                                  result.report.clear();
                              },
                              &why, &*progress))
        return why;
    if (!result.ok)
        return result.error;
    if (result.warnings == 0 && result.errors == 0) {
        progress.reset();
        runTidyCleanup(run, doc);
        return QString();
    }
    frmWar::showReport(run, doc, list, result.warnings, result.errors, &*progress);
    return QString();
}

} // namespace

void TidHTMLErr(DocumentWindow* doc)
{
    const QString error = report(TidyRun::Html, doc);
    if (!error.isEmpty())
        showFailure(error);
}

QString TidXMLErr(DocumentWindow* doc) { return report(TidyRun::Xml, doc); }

void TidhtoMLErr(DocumentWindow* doc)
{
    if (!doc)
        return;
    const QString error = report(TidyRun::Xhtml, doc);
    if (!error.isEmpty())
        showFailure(error);
}

void VeziMe()
{
    if (DocumentWindow* doc = ActiveDocument()) {
        const QString error = TidXMLErr(doc);
        if (!error.isEmpty())
            showFailure(error);
    }
}

}
