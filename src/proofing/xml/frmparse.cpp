#include "proofing/xml/frmparse.h"

#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorcontrol.h"
#include "platform/dialogservice.h"
#include "platform/textfile.h"
#include "platform/windowframe.h"
#include "proofing/numbertext.h"
#include "proofing/toolwindow.h"
#include "proofing/xml/cgoxml.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <new>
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

QByteArray bytesAsSaved(DocumentWindow* doc)
{
    return vm::textfile::encode(doc->cdm1->Text().toUtf8(), saveFormat(*doc));
}

QByteArray bytesAsSavedView(DocumentWindow* doc)
{
    const vm::textfile::Format format = saveFormat(*doc);
    if (format.encoding == vm::textfile::Encoding::Utf8 && !format.bom) {
        const long length = doc->cdm1->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        const auto* text = reinterpret_cast<const char*>(doc->cdm1->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
        // Text() would have turned bytes that are not UTF-8 into replacement characters.
        if (text && QByteArrayView(text, length).isValidUtf8())
            return QByteArray::fromRawData(text, length);
    }
    return bytesAsSaved(doc);
}

frmParse::frmParse()
    : QWidget(mainFrame(), Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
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
}

frmParse* frmParse::instance() { return g_parse; }

frmParse* frmParse::showFor(DocumentWindow* doc)
{
    if (g_parse) {
        g_parse->show();
        g_parse->raise();
        g_parse->activateWindow();
        return g_parse;
    }
    g_parse = new frmParse;
    placeAboveMainWindowBottom(g_parse);
    g_parse->show();
    g_parse->ValidateActiveXml(doc);
    return g_parse;
}

void frmParse::ValidateActiveXml(DocumentWindow* doc)
{
    m_markIn = nullptr;
    txtOutput->clear();
    lb1->clear();
    if (!doc)
        return;
    CGoXML wrapper;
    wrapper.Initialize(99);
    XmlOpenResult result;
    try {
        result = wrapper.CheckBytes(bytesAsSavedView(doc), doc->isUntitled() ? QString() : doc->Caption(), true);
    } catch (const std::bad_alloc&) {
        vm::dialogs().message(this, vm::MsgIcon::Critical, vm::MsgButtons::OK, QStringLiteral("Parse Error"),
                              QStringLiteral("There is not enough memory to validate the document."));
        return;
    }
    if (result.report) {
        renderReport(txtOutput, parseErrorReport(*result.report));
        lb1->setText(QString::number(result.report->line));
        // Marking a late line styles every line above it: the report is painted first.
        m_markIn = doc;
        if (!txtOutput->viewport()->isVisible())
            markFailingLine();
        return;
    }
    txtOutput->setPlainText(QStringLiteral("\nNo Errors Found"));
}

void frmParse::markFailingLine()
{
    if (DocumentWindow* doc = std::exchange(m_markIn, nullptr))
        doc->Oznaka(int(roundHalfEven(leadingNumber(lb1->text()))));
}

bool frmParse::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && m_markIn && watched == txtOutput->viewport())
        QMetaObject::invokeMethod(this, &frmParse::markFailingLine, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

}
