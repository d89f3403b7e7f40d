#include "proofing/xml/frmparse.h"

#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorcontrol.h"
#include "editor/textcopy.h"
#include "platform/system/threadstart.h"
#include "platform/text/pagetext.h"
#include "platform/text/textfile.h"
#include "platform/windows/busycursor.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/windowframe.h"
#include "proofing/numbertext.h"
#include "proofing/toolwindow.h"
#include "proofing/xml/cgoxml.h"
#include "proofing/xml/xmlworker.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>
#include <optional>
#include <utility>

namespace vm::proofing {

namespace {
QPointer<frmParse> g_parse;
}

void renderReport(QTextEdit* box, const QList<ReportRun>& runs)
{
    box->clear();
    QTextCursor cursor(box->document());
    for (const ReportRun& run : runs) {
        QTextCharFormat format;
        format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
        if (run.color.isValid())
            format.setForeground(run.color);
        QString text = run.text;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        cursor.insertText(text, format);
    }
}

// A check running on the XML worker, and whether its window still waits for it.
struct ParseCheck {
    std::mutex mutex;
    frmParse* window = nullptr; // null once the verdict is no longer wanted
    std::atomic<bool> dropped{false};
    std::optional<vm::memorybudget::Reservation> pending; // what the copy and its check still take
};

namespace {

// A copy of the editor's text, and the format Save writes it in: the bytes Save would write are
// made from it on the worker while the user goes on editing.
struct TextToSave {
    QByteArray editorBytes;
    vm::textfile::Format format;
};

QByteArray bytesOf(TextToSave text)
{
    // Held bytes are written as Save writes them, from the copy itself: the copy and the bytes
    // are all it holds at once, in any character set.
    if (text.format.encoding == vm::textfile::Encoding::Utf8 && !text.format.bom && text.editorBytes.isValidUtf8()
        && !vm::charsets::holdsHeld(text.editorBytes))
        return std::move(text.editorBytes);
    return vm::textfile::encode(text.editorBytes, text.format);
}

// A slice of copying or styling takes about this long; the window answers between slices.
constexpr qint64 kStyleSliceNs = 15'000'000;
// Lines styled past the marked one: what the editor shows around it.
constexpr int kLinesShownPastMark = 200;

} // namespace

frmParse::frmParse()
    : QWidget(mainFrame(), Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_copy(std::make_unique<TextCopyInPieces>())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("XML Parser"));
    vm::setCloseOnlyFrame(this);
    txtOutput = new QTextEdit;
    txtOutput->setReadOnly(true);
    txtOutput->setAccessibleName(QStringLiteral("Parser report"));
    txtOutput->viewport()->installEventFilter(this);
    Command1 = new QPushButton(QStringLiteral("Validate"));
    Command2 = new QPushButton(QStringLiteral("Cancel"));
    lb1 = new QLabel;
    lb1->hide();
    auto* row = new QHBoxLayout;
    row->addWidget(lb1);
    row->addStretch();
    row->addWidget(Command1);
    row->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtOutput);
    layout->addLayout(row);
    resize(480, 260);
    connect(Command1, &QPushButton::clicked, this, [this] { ValidateActiveXml(ActiveDocument()); });
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    m_styling.setInterval(0);
    connect(&m_styling, &QTimer::timeout, this, [this] {
        if (m_check && !m_posted)
            copySlice();
        else
            styleSlice();
    });
}

frmParse::~frmParse() { dropCheck(); }

frmParse* frmParse::instance() { return g_parse; }

frmParse* frmParse::showFor(DocumentWindow* doc)
{
    if (g_parse) {
        g_parse->show();
        g_parse->raise();
        g_parse->activateWindow();
        return g_parse;
    }
    // Refused, no window opens.
    if (doc && !doc->cdm1->RoomToCopy(vm::memorybudget::Step::Validate, EditorControl::Copied::Page))
        return nullptr;
    g_parse = new frmParse;
    placeAboveMainWindowBottom(g_parse);
    g_parse->show();
    g_parse->ValidateActiveXml(doc);
    return g_parse;
}

void frmParse::ValidateActiveXml(DocumentWindow* doc)
{
    dropCheck();
    m_markIn = nullptr;
    m_markLine = 0;
    m_styling.stop();
    txtOutput->clear();
    lb1->clear();
    if (!doc)
        return;
    // The text is copied and parsed whole: asked first, and what it takes kept from other steps
    // until the check is over.
    const qint64 length = doc->cdm1->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    if (const QString why = doc->cdm1->refusalFor(vm::memorybudget::Step::Validate, length); !why.isEmpty()) {
        vm::dialogs().message(this, vm::MsgIcon::Critical, vm::MsgButtons::OK, QStringLiteral("Parse Error"), why);
        return;
    }
    m_check = std::make_shared<ParseCheck>();
    m_check->pending.emplace(
        vm::memorybudget::stepBytes(vm::memorybudget::Step::Validate, length, 0, doc->cdm1->LongestLineBytes()));
    m_check->window = this;
    m_checked = doc;
    m_busy = std::make_unique<BusyCursor>();
    // The text is copied a slice at a time, again from the start after an edit; then it is
    // checked on the worker and styled here meanwhile, ready for the mark.
    m_posted = false;
    m_copy->reset();
    m_styling.start();
}

void frmParse::copySlice()
{
    DocumentWindow* doc = m_checked;
    if (!doc) {
        dropCheck();
        m_styling.stop();
        return;
    }
    bool whole = false;
    try {
        whole = m_copy->step(*doc->cdm1, kStyleSliceNs);
    } catch (const std::bad_alloc&) {
        dropCheck();
        m_styling.stop();
        vm::dialogs().message(this, vm::MsgIcon::Critical, vm::MsgButtons::OK, QStringLiteral("Parse Error"),
                              QStringLiteral("There is not enough memory to validate the document."));
        return;
    }
    if (!whole)
        return;
    m_posted = true;
    m_checkedVersion = m_copy->version();
    TextToSave text{m_copy->take(), saveFormat(*doc)};
    const std::shared_ptr<ParseCheck> check = m_check;
    const QString baseUrl = doc->isUntitled() ? QString() : doc->Caption();
    QString refusal;
    const bool started = runOnXmlWorker([check, baseUrl, text = std::move(text)]() mutable {
        XmlOpenResult result;
        bool outOfMemory = false;
        try {
            const QByteArray bytes = bytesOf(std::exchange(text, {}));
            CGoXML wrapper;
            wrapper.Initialize(99);
            result = wrapper.CheckBytes(bytes, baseUrl, true, [check] { return check->dropped || xmlWorkerStopping(); });
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        }
        const std::lock_guard lock(check->mutex);
        if (frmParse* window = check->window)
            QMetaObject::invokeMethod(
                window, [window, check, result, outOfMemory] { window->showVerdict(check, result, outOfMemory); },
                Qt::QueuedConnection);
    }, &refusal);
    if (!started) {
        dropCheck();
        m_styling.stop();
        vm::dialogs().message(this, vm::MsgIcon::Critical, vm::MsgButtons::OK, QStringLiteral("Parse Error"),
                              vm::cannotStartText(QStringLiteral("Validate XML"), refusal));
    }
}

void frmParse::dropCheck()
{
    if (m_check) {
        const std::lock_guard lock(m_check->mutex);
        m_check->window = nullptr;
        m_check->dropped = true;
    }
    m_check.reset();
    m_checked = nullptr;
    m_busy.reset();
    m_copy->reset();
}

void frmParse::showVerdict(const std::shared_ptr<ParseCheck>& check, const XmlOpenResult& result, bool outOfMemory)
{
    if (check != m_check)
        return;
    QPointer<DocumentWindow> doc = m_checked;
    // The verdict is of the text as it was copied: after an edit it says nothing of the text
    // there is now, whose line it would mark. The check starts again.
    if (doc && doc->cdm1->textVersion() != m_checkedVersion) {
        ValidateActiveXml(doc);
        return;
    }
    m_check.reset();
    m_checked = nullptr;
    m_busy.reset();
    if (outOfMemory) {
        m_styling.stop();
        vm::dialogs().message(this, vm::MsgIcon::Critical, vm::MsgButtons::OK, QStringLiteral("Parse Error"),
                              QStringLiteral("There is not enough memory to validate the document."));
        return;
    }
    if (result.report) {
        renderReport(txtOutput, failedCheckReport(*result.report, result.unreadGrammars));
        if (!result.report->file.isEmpty()) { // the line is in the DTD or schema, not in the page
            m_styling.stop();
            return;
        }
        lb1->setText(QString::number(result.report->line));
        // The report is painted first, then the line is marked once the text up to it is styled.
        m_markIn = doc;
        m_markLine = int(roundHalfEven(leadingNumber(lb1->text())));
        m_painted = !txtOutput->viewport()->isVisible();
        if (m_markIn)
            m_styling.start();
        return;
    }
    m_styling.stop();
    txtOutput->setPlainText(passedCheckVerdict(result.unreadGrammars));
}

void frmParse::styleSlice()
{
    DocumentWindow* doc = m_check ? m_checked.data() : m_markIn.data();
    if (!doc) {
        m_styling.stop();
        return;
    }
    EditorControl* editor = doc->cdm1;
    const long length = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    long target = length;
    if (!m_check) {
        const long past = editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, long(m_markLine) + kLinesShownPastMark);
        if (past >= 0)
            target = past;
    }
    QElapsedTimer clock;
    clock.start();
    long chunk = 64 << 10;
    for (;;) {
        const long styled = editor->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED);
        if (styled >= target) {
            m_styling.stop();
            if (!m_check)
                markFailingLine();
            return;
        }
        const qint64 before = clock.nsecsElapsed();
        if (before >= kStyleSliceNs)
            return;
        editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, styled, std::min(target, styled + chunk));
        if (editor->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED) <= styled)
            target = styled; // nothing styles this text
        const qint64 took = std::max<qint64>(clock.nsecsElapsed() - before, 1);
        // The next piece fills what is left of the slice, at the speed this one went.
        chunk = std::clamp<long>(long(double(chunk) * double(kStyleSliceNs - clock.nsecsElapsed()) / double(took)), 4 << 10, 16 << 20);
    }
}

void frmParse::markFailingLine()
{
    if (!m_markIn || !m_painted || m_styling.isActive())
        return;
    // An edit since the check has moved the lines; the report stays, no line is marked.
    if (DocumentWindow* doc = std::exchange(m_markIn, nullptr); doc && doc->cdm1->textVersion() == m_checkedVersion)
        doc->Oznaka(m_markLine);
}

bool frmParse::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && m_markIn && watched == txtOutput->viewport()) {
        m_painted = true;
        QMetaObject::invokeMethod(this, &frmParse::markFailingLine, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

}
