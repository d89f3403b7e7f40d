/*
 * Builds a white, fixed-width about dialog from the product data and sorts clicks by where they
 * land. Two labels are watched through an event filter, which sends a left click to openSite() or
 * Posalji() and keeps it from the form. A left click that reaches the form closes the dialog as
 * accepted, Esc closes it as rejected. Failures of the two outside calls are reported, one
 * straight after the call and one through a callback.
 */
#include "app/frmsplash.h"

#include "app/productinfo.h"
#include "platform/files/failure.h"
#include "platform/system/failurereport.h"
#include "platform/system/mail.h"
#include "platform/system/shellopen.h"
#include "platform/windows/busycursor.h"
#include "platform/windows/dialogservice.h"

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
QLabel* makeLabel(QWidget* parent, const QString& text, int points)
{
    auto* label = new QLabel(text, parent);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(points);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    return label;
}
}

frmSplash::frmSplash(QWidget* parent) : QDialog(parent)
{
    // Registers the resource data before the icon path below is looked up; Qt needs this call when
    // resources sit in a static library, and repeating it does no harm.
    Q_INIT_RESOURCE(menuicons);
    const vm::app::ProductInfo& info = vm::app::productInfo();
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("About ") + info.name);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, QColor(0x20, 0x20, 0x20));
    setPalette(white);

    Picture1 = new QLabel(this);
    Picture1->setPixmap(QIcon(QStringLiteral(":/icons/velmorane-about.svg")).pixmap(96, 96));
    Picture1->setAlignment(Qt::AlignHCenter);
    Picture1->setAccessibleName(info.name);
    auto* title = makeLabel(this, info.name, 16);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    Label1 = makeLabel(this, vm::app::versionLine(), 8);
    Label2 = makeLabel(this, info.notice, 7);
    Label22 = makeLabel(this, info.rightsLine, 7);
    Label22->setCursor(Qt::PointingHandCursor);
    Label22->setToolTip(info.siteUrl);
    Label4 = makeLabel(this, QStringLiteral("Support: ") + info.supportAddress, 7);
    Label4->setCursor(Qt::PointingHandCursor);
    Label4->setToolTip(QStringLiteral("Write to ") + info.supportAddress);
    Label4->setStyleSheet(QStringLiteral("color: #1f4e99; text-decoration: underline;"));
    // A QLabel has no clicked signal, so the dialog watches these two itself; unfiltered, their
    // releases would reach mouseReleaseEvent() and close the box.
    Label22->installEventFilter(this);
    Label4->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(6);
    layout->addWidget(Picture1);
    layout->addWidget(title);
    layout->addWidget(Label1);
    layout->addSpacing(8);
    layout->addWidget(Label2);
    layout->addWidget(Label22);
    layout->addWidget(Label4);
    setFixedWidth(360);
}

void frmSplash::keyPressEvent(QKeyEvent* event)
{
    // Keys other than Esc are swallowed here, so QDialog's own handling, such as Enter pressing a
    // default button, does not run.
    if (event->key() == Qt::Key_Escape)
        reject();
    else
        event->accept();
}

void frmSplash::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        accept();
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event)
{
    // Press and release are both consumed whichever the button, but just a left release acts: a
    // right click on Label4 does nothing and leaves the box open.
    if ((watched == Label22 || watched == Label4)
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            if (watched == Label22)
                openSite();
            else
                Posalji();
        }
        return true; // the click is the label's, not the form's
    }
    return QDialog::eventFilter(watched, event);
}

void frmSplash::openSite()
{
    bool opened;
    {
        // The inner block ends the life of the busy cursor object before ReportFailure() runs.
        BusyCursor busy;
        opened = vm::ShellExecuteWithErrors(vm::app::productInfo().siteUrl, 10, {}, {}, QStringLiteral("open"), this);
    }
    if (!opened)
        vm::ReportFailure(vm::currentError(), windowTitle(), this);
}

void frmSplash::Posalji()
{
    const vm::app::ProductInfo& info = vm::app::productInfo();
    // The mail program may outlive the About box: its failure then shows over the main window.
    vm::composeMail(info.supportAddress, info.supportSubject, {}, nullptr,
                    [about = QPointer<QWidget>(this), owner = QPointer<QWidget>(parentWidget())](const QString& error) {
                        // An empty error means there is nothing to report. Both pointers are
                        // guarded because the callback may run after the dialog or its parent is
                        // gone; with both gone the message has no parent.
                        if (!error.isEmpty())
                            vm::dialogs().message(about ? about.data() : owner.data(), vm::MsgIcon::Critical,
                                                  vm::MsgButtons::OK, QString(), error);
                    });
}
