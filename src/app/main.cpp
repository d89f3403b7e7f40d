#include "app/drawnbuttonsstyle.h"
#include "app/frmmain.h"
#include "app/menuskin.h"
#include "app/startup.h"
#include "platform/files/paths.h"
#include "platform/store/registrystore.h"
#include "platform/system/singleinstance.h"
#include "platform/text/memorybudget.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/paintthread.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <optional>

namespace {
constexpr int kFirstSettingsWriteDelayMs = 10000;

// With VELMORANE_DIALOG_LOG set (automated runs), message boxes are written to that file
// and answered with their default instead of being shown.
class LoggedDialogs : public vm::DialogService {
public:
    explicit LoggedDialogs(QString path) : m_path(std::move(path)) {}
    vm::MsgAnswer message(QWidget*, const vm::MessageRequest& request) override
    {
        QFile file(m_path);
        if (file.open(QIODevice::Append | QIODevice::Text))
            file.write((request.text + QLatin1Char('\n')).toUtf8());
        switch (request.buttons) {
        case vm::MsgButtons::OKCancel:
        case vm::MsgButtons::OK: return vm::MsgAnswer::OK;
        case vm::MsgButtons::YesNo:
        case vm::MsgButtons::YesNoCancel: return vm::MsgAnswer::Cancel;
        default: return vm::MsgAnswer::Cancel;
        }
    }
    std::optional<QString> input(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    vm::FileDialogResult openFile(QWidget*, const vm::FileDialogRequest&) override { return {}; }
    vm::FileDialogResult saveFile(QWidget*, const vm::FileDialogRequest&) override { return {}; }
    QString folder(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QColor> color(QWidget*, const QColor&, const QString&) override { return {}; }
    std::optional<QFont> font(QWidget*, const QFont&, const QString&) override { return {}; }
    bool print(QWidget*, QPrinter&) override { return false; }
    bool pageSetup(QWidget*, QPrinter&) override { return false; }

private:
    QString m_path;
};

QString programName() { return QFileInfo(QApplication::applicationFilePath()).completeBaseName(); }

// Why this start runs alone, said on stderr at once; the window says it too once it is up.
QString sayRunningAlone(const QString& why)
{
    const QString text = QStringLiteral("%1: %2; this start runs alone.").arg(programName(), why);
    std::fprintf(stderr, "%s\n", qPrintable(text));
    return text;
}

// A second start hands its file to the running program. The exit code when this start ends
// here; nothing when it runs alone.
std::optional<int> handToRunningProgram(SingleInstance& instance, const QString& path, QString* alone)
{
    const QString program = programName();
    if (path.isEmpty()) {
        vm::dialogs().message(nullptr, vm::MsgIcon::Information, vm::MsgButtons::OK, QString(),
                              program + QStringLiteral(" is already running."));
        return 1;
    }
    QString reason;
    switch (instance.handOver(path)) {
    case SingleInstance::HandOver::Accepted:
        return 0;
    case SingleInstance::HandOver::Untrusted:
        *alone = sayRunningAlone(instance.problem());
        return std::nullopt;
    case SingleInstance::HandOver::Refused:
        reason = QStringLiteral("The running %1 has a dialog open or is closing.").arg(program);
        break;
    case SingleInstance::HandOver::NoAnswer:
        reason = QStringLiteral("The running %1 did not answer.").arg(program);
        break;
    }
    // Started from a file manager, stderr goes nowhere: the box shows that nothing opened.
    const QString text = QStringLiteral("%1\n%2 was not opened.").arg(reason, QDir::toNativeSeparators(path));
    std::fprintf(stderr, "%s: %s\n", qPrintable(program), qPrintable(text));
    vm::dialogs().message(nullptr, vm::MsgIcon::Exclamation, vm::MsgButtons::OK, QString(), text);
    return 1;
}
}

int main(int argc, char** argv)
{
    // A save past the file-size limit then fails with its reason instead of killing the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // Under ulimit -v an arena a thread would reserve leaves a large page short at Replace All.
    vm::memorybudget::limitAllocatorArenas();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmorane"));
    vm::startPaintThread();

    std::unique_ptr<LoggedDialogs> logged;
    if (const QString log = qEnvironmentVariable("VELMORANE_DIALOG_LOG"); !log.isEmpty()) {
        logged = std::make_unique<LoggedDialogs>(log);
        vm::setDialogs(logged.get());
    }

    // Per-user folders and the settings store; without them the program runs on unsaved.
    if (const QString problem = vm::paths::prepare(); !problem.isEmpty()) {
        vm::dialogs().message(nullptr, vm::MsgIcon::Exclamation, vm::MsgButtons::OK, QString(), problem);
    } else {
        // The settings file exists from the first run on, written once start-up has settled:
        // its disk sync would hold up the first window (or at exit, if that comes sooner).
        QTimer::singleShot(kFirstSettingsWriteDelayMs, &app, [] { vm::RegistryStore::instance().flush(); });
    }
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { vm::RegistryStore::instance().flush(); });

    const QString path = vm::app::commandLinePath(app.arguments().mid(1), QDir::currentPath());
    SingleInstance instance;
    QString alone;
    if (!instance.tryBecomePrimary()) {
        if (const std::optional<int> exitCode = handToRunningProgram(instance, path, &alone))
            return *exitCode;
    } else if (!instance.problem().isEmpty()) {
        alone = sayRunningAlone(instance.problem());
    }

    QApplication::setStyle(new vm::app::DrawnButtonsStyle);
    // The menus' look before any widget exists, so that none is polished twice; the load's
    // menu-skin step then finds it in place.
    vm::app::applyMenuStyle(vm::app::storedMenuStyle());
    frmMain frame;
    vm::app::acceptHandOvers(instance, frame);
    frame.show();
    vm::app::loadMainWindow(frame, path);
    // Started from a file manager, stderr goes nowhere.
    if (!alone.isEmpty()) {
        QTimer::singleShot(0, &frame, [&frame, alone] {
            vm::dialogs().message(&frame, vm::MsgIcon::Information, vm::MsgButtons::OK, QString(), alone);
        });
    }
    return app.exec();
}
