#include "app/frmwebapp.h"

#include "document/documents.h"
#include "document/documentwindow.h"
#include "platform/files/failure.h"
#include "platform/system/shellopen.h"
#include "platform/windows/dialogservice.h"
#include "utilities/browseforfolder.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {
const QString kOwnKey = QStringLiteral("Software\\Tessaro\\webapp");
const QString kSystemKey = QStringLiteral("Software\\Microsoft\\InetStp");
const QString kRootValue = QStringLiteral("PathWWWRoot");
}

// Cuts at the first NUL, so "abc", NUL, "x" gives "abc"; text without one comes back whole. A
// stored terminator would otherwise end up in the paths built from it.
QString TrimAtNul(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

std::optional<QString> RegQueryRegString(quint32 root, const QString& keyPath, const QString& valueName)
{
    const auto value = vm::RegistryStore::instance().value(root, keyPath, valueName);
    // A value of another type counts as missing, so callers get either text or nothing.
    if (!value || value->type != vm::REG_SZ)
        return std::nullopt;
    return TrimAtNul(QString::fromUtf8(value->data));
}

std::optional<QString> ReadRegString(quint32 root, const QString& keyPath, const QString& valueName)
{
    if (!vm::RegistryStore::instance().keyExists(root, keyPath))
        return std::nullopt;
    return RegQueryRegString(root, keyPath, valueName);
}

namespace vm::app {

std::optional<QString> webRoot()
{
    // The user's key goes first, so a folder stored by findIIS() overrides the system one. An
    // empty string counts as not set and the search moves on.
    for (const auto& [root, key] : {std::pair{HKEY_CURRENT_USER, kOwnKey}, std::pair{HKEY_LOCAL_MACHINE, kSystemKey}}) {
        const auto path = ReadRegString(root, key, kRootValue);
        if (path && !path->isEmpty())
            return path;
    }
    return std::nullopt;
}

std::optional<QUrl> webAppUrl(const QString& root, const QString& page)
{
    // cleanPath() drops a trailing slash and resolves "..", and the slash put back keeps
    // "/var/www/html2" from matching "/var/www/html".
    QString base = QDir::cleanPath(root);
    if (!base.endsWith(u'/'))
        base += u'/';
    const QString clean = QDir::cleanPath(page);
    // Only a leading root counts; paths keep their case.
    if (!clean.startsWith(base))
        return std::nullopt;
    QUrl url(QStringLiteral("http://localhost"));
    // DecodedMode takes the file name literally, so a "%", "?" or "#" in it stays part of the
    // path.
    url.setPath(u'/' + clean.mid(base.size()), QUrl::DecodedMode);
    return url;
}

}

frmWebApp::frmWebApp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWebApp"));
    setWindowTitle(QStringLiteral("Start Web Application"));
    Label2 = new QLabel(QStringLiteral("Use or create an IIS Virtual root.:"), this);
    Text1 = new QLineEdit(this);
    Label2->setBuddy(Text1);
    Toolbar2 = new QToolButton(this);
    Toolbar2->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    Toolbar2->setToolTip(QStringLiteral("Browse for File"));
    Toolbar2->setAccessibleName(QStringLiteral("Browse for File"));
    Picture1 = new QLabel(this);
    Picture1->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(32, 32));
    Label1 = new QLabel(this);
    Command3 = new QPushButton(QStringLiteral("Start"), this);
    Command3->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Picture1, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(Label2, 0, 1, 1, 2);
    grid->addWidget(Text1, 1, 1);
    grid->addWidget(Toolbar2, 1, 2);
    grid->addWidget(Label1, 2, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command3);
    buttons->addWidget(Command2);
    grid->addLayout(buttons, 3, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    resize(420, 150);

    connect(Toolbar2, &QToolButton::clicked, this, &frmWebApp::browseFolder);
    connect(Command3, &QPushButton::clicked, this, &frmWebApp::start);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

void frmWebApp::openUrl(const QUrl& url)
{
    vm::ShellOpenAndReport(url.toString(QUrl::FullyEncoded), windowTitle(), this);
}

// Treats the argument like a command line: empty, a switch, or a page path in quotes. Switches are
// compared before the quotes are stripped, so a quoted page is not mistaken for one.
void frmWebApp::StartujASP(const QString& argument)
{
    using namespace vm;
    if (argument.isEmpty()) {
        if (dialogs().message(this, MsgIcon::None, MsgButtons::YesNo, QStringLiteral("No destination found"),
                              QStringLiteral("No destination page was found, load the site to the default page?"))
            == MsgAnswer::Yes)
            openUrl(QUrl(QStringLiteral("http://localhost/")));
        return;
    }
    if (argument == u"/?") {
        dialogs().message(this, MsgIcon::Information, MsgButtons::OK, QStringLiteral("Help"),
                          QStringLiteral("Welcome to the ASP Loader program\n/r forces the program not to detect "
                                         "IIS so you can reset the directory its in"));
        return;
    }
    if (argument == u"/r" || argument == u"/R") {
        findIIS();
        return;
    }
    // Guards the cut below, which drops the first and last character: a 10-character argument
    // gives an 8-character page.
    if (argument.size() < 2)
        return;
    const QString page = argument.mid(1, argument.size() - 2);
    const auto root = vm::app::webRoot();
    if (!root) {
        // Yes leads to choosing a folder but does not go on to the page, so the user has to press
        // Start again.
        if (dialogs().message(this, MsgIcon::None, MsgButtons::YesNo, QStringLiteral("IIS was not found"),
                              QStringLiteral("I'm sorry but IIS could not be found on this computer\n"
                                             "Are you sure you have it?"))
            == MsgAnswer::Yes)
            findIIS();
        return;
    }
    if (const auto url = vm::app::webAppUrl(*root, page))
        openUrl(*url);
}

void frmWebApp::findIIS()
{
    QString prompt = QStringLiteral("Please locate the wwwroot folder within IIS's folder");
    const auto root = vm::app::webRoot();
    if (root)
        prompt += QStringLiteral("\nThe current directory is: ") + QDir::cleanPath(*root) + u'/'
            + QStringLiteral("\nPress cancel to keep it that way");
    const QString folder = vm::BrowseForFolder(this, prompt);
    if (folder.isEmpty())
        return;
    // Written under the user's key, which webRoot() reads first, so the next start uses the new
    // folder. A failed write returns before the completion message.
    if (!vm::RegistryStore::instance().setValue(vm::HKEY_CURRENT_USER, kOwnKey, kRootValue,
                                                vm::RegValue::text(QDir::cleanPath(folder)))) {
        vm::dialogs().message(this, vm::MsgIcon::Critical, vm::MsgButtons::OK, windowTitle(),
                              QStringLiteral("The folder could not be stored.\n")
                                  + vm::RegistryStore::instance().lastError());
        return;
    }
    vm::dialogs().message(this, vm::MsgIcon::Information, vm::MsgButtons::OK, QStringLiteral("IIS installation complete"),
                          QStringLiteral("Assuming you set the directory correctly, IIS Should now be installed"));
}

void frmWebApp::browseFolder()
{
    const QString start = QDir(QStringLiteral("/var/www/html")).exists() ? QStringLiteral("/var/www/html") : QString();
    const QString folder = vm::BrowseForFolder(this, QStringLiteral("Select folder"), start, start);
    if (!folder.isEmpty())
        Text1->setText(folder);
}

void frmWebApp::start()
{
    DocumentWindow* doc = ActiveDocument();
    // StartujASP() strips one character from each end, hence the added quotes. With no document,
    // or an untitled one, the empty argument leads to the default-page question.
    StartujASP(doc && !doc->isUntitled() ? u'"' + doc->Caption() + u'"' : QString());
}
