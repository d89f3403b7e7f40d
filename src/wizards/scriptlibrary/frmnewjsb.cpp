/*
 * Collects a name for a new script and reports the outcome to the library dialog that owns it. OK
 * stores the name through the library's addName, then calls nameAdded; leaving without a stored
 * name calls namingCancelled from done. The m_ended flag keeps the two reports apart.
 */
#include "wizards/scriptlibrary/frmnewjsb.h"

#include "platform/windows/dialogservice.h"
#include "platform/windows/windowontop.h"
#include "wizards/scriptlibrary/frmjavascadd.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmNewJsb::frmNewJsb(frmJavaSCadd* library) : QDialog(library), m_library(library)
{
    setObjectName(QStringLiteral("frmNewJsb"));
    setWindowTitle(QStringLiteral("Create New Entry"));
    // The dialog deletes itself once closed; a QPointer to it, as frmJavaSCadd holds, then turns
    // null.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* label = new QLabel(QStringLiteral("Entry Name"), this);
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    txtHeadName = new QLineEdit(this);
    txtHeadName->setAccessibleName(QStringLiteral("Entry Name"));
    label->setBuddy(txtHeadName);
    cmdCreate = new QPushButton(QStringLiteral("OK"), this);
    cmdCreate->setDefault(true);
    // The field starts empty and textChanged fires on changes alone, so the initial state is set
    // by hand.
    cmdCreate->setEnabled(false);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);

    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(separator, 0, 1, 1, 2);
    layout->addWidget(txtHeadName, 1, 0, 1, 3);
    layout->setColumnStretch(0, 1);
    layout->addWidget(cmdCreate, 2, 1);
    layout->addWidget(cmdCancel, 2, 2);
    resize(320, sizeHint().height());
    vm::SetFormOnTop(this);

    connect(txtHeadName, &QLineEdit::textChanged, this,
            [this](const QString& text) { cmdCreate->setEnabled(!text.isEmpty()); });
    connect(cmdCreate, &QPushButton::clicked, this, &frmNewJsb::cmdCreate_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmNewJsb::cmdCreate_Click()
{
    const QString name = txtHeadName->text();
    if (name.isEmpty())
        return;
    qint32 id = 0;
    QString error;
    switch (m_library->library().addName(name, &id, &error)) {
    // The dialog stays open with the typed text. m_ended is still false, so a later Cancel is
    // reported.
    case ScriptLibrary::AddResult::Duplicate:
        vm::dialogs().message(this, vm::MsgIcon::Critical, vm::MsgButtons::OK, QString(),
                              QStringLiteral("The name is not unique in the collection."
                                             "Save the script under different name."));
        return;
    case ScriptLibrary::AddResult::Failed:
        m_library->reportFailure(QStringLiteral("The script cannot be added: "), error);
        return;
    case ScriptLibrary::AddResult::Added:
        break;
    }
    // Must come before accept(), which runs done(): with the flag unset, done() would call
    // namingCancelled() right after nameAdded().
    m_ended = true;
    m_library->nameAdded(name, id);
    accept();
}

void frmNewJsb::done(int result)
{
    // Leaving without a name (Cancel, Esc, the close box) ends the naming.
    if (!m_ended) {
        // Set before the call, so a done() reached from inside namingCancelled() reports nothing
        // twice.
        m_ended = true;
        m_library->namingCancelled();
    }
    QDialog::done(result);
}
