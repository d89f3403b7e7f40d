/*
 * Keeps one floating window that shows the findings of a Tidy run and can start the clean-up of
 * the same document. showReport creates the window or takes the open one, ties it to the reported
 * run and document, and fills in the list and totals. apply hands that pair on to runTidyCleanup
 * after closing the window. Closing deletes the window, so g_instance and m_doc are guarded
 * pointers that turn null with their objects.
 */
#include "proofing/tidy/frmwar.h"

#include "document/documents.h"
#include "document/documentwindow.h"
#include "platform/windows/windowframe.h"
#include "proofing/tidy/tidyruns.h"
#include "proofing/toolwindow.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vm::proofing {

namespace {
// Null until the first report and again once a closed window is deleted; the next report then
// builds a new one.
QPointer<frmWar> g_instance;
}

QString frmWar::captionFor(TidyRun run)
{
    switch (run) {
    case TidyRun::Xml: return QStringLiteral("Tidy XML Warnings");
    case TidyRun::Xhtml: return QStringLiteral("Tidy XHTML Warnings");
    case TidyRun::Html: break;
    }
    return QStringLiteral("Tidy HTML Warnings");
}

frmWar::frmWar()
    : QWidget(mainFrame(), Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(captionFor(TidyRun::Html));
    auto* frameBox = new QGroupBox(QStringLiteral("List"));
    frameBox->setAccessibleName(QStringLiteral("List"));
    List1 = new QPlainTextEdit;
    List1->setReadOnly(true);
    List1->setAccessibleName(QStringLiteral("List"));
    (new QVBoxLayout(frameBox))->addWidget(List1);
    Label1 = new QLabel;
    Label2 = new QLabel;
    Command2 = new QPushButton(QStringLiteral("&Apply"));
    Command2->setAccessibleName(QStringLiteral("Apply"));
    Command1 = new QPushButton(QStringLiteral("Close"));
    auto* totals = new QVBoxLayout;
    totals->addWidget(Label1);
    totals->addWidget(Label2);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(totals);
    bottom->addStretch();
    bottom->addWidget(Command2);
    bottom->addWidget(Command1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frameBox);
    layout->addLayout(bottom);
    vm::setFixedFrame(this, QSize(486, 186));
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
    connect(Command2, &QPushButton::clicked, this, &frmWar::apply);
}

frmWar* frmWar::instance() { return g_instance; }

frmWar* frmWar::showReport(TidyRun run, DocumentWindow* doc, const QString& list, int warnings, int errors,
                           WorkProgress* progress)
{
    const bool created = !g_instance;
    if (created)
        g_instance = new frmWar;
    frmWar* w = g_instance;
    // The former document's destroyed signal is cut off first: its lambda would otherwise turn
    // Apply off while the window already reports on another document, and repeated reports on one
    // document would pile up connections.
    if (w->m_doc)
        disconnect(w->m_doc, nullptr, w, nullptr);
    w->m_run = run;
    w->m_doc = doc;
    w->Command2->setEnabled(doc != nullptr);
    if (doc)
        connect(doc, &QObject::destroyed, w, [w] { w->Command2->setEnabled(false); });
    w->Label1->setText(QStringLiteral("Total Warnings: %1").arg(warnings));
    w->Label2->setText(QStringLiteral("Total Errors: %1").arg(errors));
    w->setWindowTitle(captionFor(run));
    // Only a new window is sized and placed, so one already open stays where the user moved it.
    if (created) {
        w->adjustSize();
        placeAboveMainWindowBottom(w);
    }
    if (!progress) {
        w->List1->setPlainText(list);
    } else if (!fillBox(w->List1, list, *progress)) {
        w->close();
        return w;
    }
    w->show();
    w->raise();
    // The user's command opened it: Esc, Enter and the arrow keys are meant for it now.
    w->activateWindow();
    return w;
}

void frmWar::apply()
{
    // close() leads to the deletion of this window, so both values are copied out first and no
    // member is read afterwards. The guarded copy turns null if the document goes away meanwhile,
    // and then nothing is run.
    QPointer<DocumentWindow> doc = m_doc;
    const TidyRun run = m_run;
    close();
    if (!doc)
        return;
    if (DocumentHost* host = DocumentHost::instance())
        host->activate(doc);
    runTidyCleanup(run, doc);
}

}
