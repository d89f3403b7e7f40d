/*
 * Asks what to do when a transfer's target already exists and leaves the answer in the shared
 * session. The constructor presets a cancelled state and fills the controls from the session's
 * transfer fields. Overwrite and Resume both pass through answer(), which lifts the cancel, so the
 * result is read from the session and not from the dialog's return code.
 */
#include "ftp/forms/frmtransfer.h"

#include "ftp/ftprules.h"
#include "ftp/modftpglob.h"
#include "platform/windows/plaintext.h"
#include "platform/windows/windowframe.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace vm::ftp {

namespace {
// Twips at 96 dpi.
constexpr int px(int twips) { return twips / 15; }
}

frmTransfer::frmTransfer(modftpglob& session, QWidget* parent) : QDialog(parent), m_s(session)
{
    // Cancelled until a button says otherwise, so closing the window without answering counts as
    // Cancel.
    m_s.FtpCancel = true;
    m_s.XferApplyToAll = 0;
    setWindowTitle(transferPromptTitle(m_s.XferUploading));
    vm::setFixedFrame(this, QSize(px(4650), px(1350)));
    cmdTransfer = new QPushButton(QStringLiteral("Overwrite"), this);
    cmdResume = new QPushButton(QStringLiteral("Resume"), this);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    chkSelectedAll = new QCheckBox(QStringLiteral("&All"), this);
    lblMessage = new QLabel(this);
    // The message names the server's file.
    vm::keepLabelsPlain(lblMessage);
    lblMessage->setText(transferPromptMessage(m_s));
    lblMessage->setWordWrap(true);
    lblMessage->setGeometry(px(120), px(120), px(3495), px(615));
    chkSelectedAll->setGeometry(px(3840), px(360), px(615) + 20, px(255));
    cmdTransfer->setGeometry(px(60), px(960), px(1111), px(315) + 4);
    cmdResume->setGeometry(px(1500), px(960), px(1111), px(315) + 4);
    cmdCancel->setGeometry(px(3420), px(960), px(1111), px(315) + 4);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdTransfer, cmdResume, cmdCancel, chkSelectedAll})
        w->setAccessibleName(w->property("text").toString().remove(u'&'));
    lblMessage->setAccessibleName(lblMessage->text());
    cmdTransfer->setDefault(true);
    cmdResume->setEnabled(transferResumeAllowed(m_s));
    // Written as soon as the box is toggled, so the choice holds for Cancel too; ResetFtpCancel
    // relies on that pair.
    connect(chkSelectedAll, &QCheckBox::toggled, this, [this](bool on) { m_s.XferApplyToAll = on ? 1 : 0; });
    connect(cmdTransfer, &QPushButton::clicked, this, [this] { answer(true); });
    connect(cmdResume, &QPushButton::clicked, this, [this] { answer(false); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        m_s.FtpCancel = true;
        QDialog::reject();
    });
}

void frmTransfer::answer(bool overwrite)
{
    // Both fields are set before accept() closes the dialog.
    m_s.XferOverwrite = overwrite;
    m_s.FtpCancel = false;
    accept();
}

}
