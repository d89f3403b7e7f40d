/*
 * Brings a freshly built main window into a usable state and connects it to later program starts.
 * loadMainWindow() walks a table of named steps, from the menus and tool bars through the first
 * document window and the tag panel to the command-line file, and returns one result for each
 * step. Some steps share two local variables, the first document window and the stored tag panel
 * setting, so a step that reads one has to stay after the step that sets it. commandLinePath()
 * turns program arguments into one absolute path, and acceptHandOvers() gives the single-instance
 * object its busy test and its open action.
 */
#include "app/startup.h"

#include "app/completioninstall.h"
#include "app/dialogsinstall.h"
#include "app/filetoolsinstall.h"
#include "app/frmmain.h"
#include "app/ftpinstall.h"
#include "app/imagemapinstall.h"
#include "app/menus_insertformat.h"
#include "app/menus_viewtoolswindowhelp.h"
#include "app/menuskin.h"
#include "app/menuwizardinstall.h"
#include "app/proofinginstall.h"
#include "app/tagpanelinstall.h"
#include "app/wizardsinstall.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/printing.h"
#include "document/recentfiles.h"
#include "document/selectiontransforms.h"
#include "platform/files/paths.h"
#include "platform/files/runfolders.h"
#include "platform/files/savefile.h"
#include "platform/files/temporaryrecords.h"
#include "platform/system/singleinstance.h"
#include "platform/windows/busycursor.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/heldinput.h"
#include "platform/windows/windowrules.h"
#include "settings/registrylayout.h"
#include "settings/regsettings.h"

#include <QApplication>
#include <QDir>
#include <QStatusBar>
#include <QToolBar>

#include <functional>
#include <optional>

namespace vm::app {
namespace {

// Installers of the other parts of the main window (menus, tool bars), run in this order
// once the frame exists. Each part adds its own line.
using Installer = bool (*)(frmMain&);
// Fits the printing part to the Installer signature: installPrintingHandlers() wants a callback
// that registers handlers, and the lambda passes each one on to the frame. It reports success in
// any case.
bool installPrinting(frmMain& frame)
{
    installPrintingHandlers([&frame](const QString& key, std::function<void()> handler) {
        frame.setHandler(key, std::move(handler));
    });
    return true;
}
const Installer kExtensionInstallers[] = {
    installInsertFormatMenus,
    installViewToolsWindowHelp,
    installPrinting,
    installCompletion,
    installFtp,
    installDialogs,
    installFileTools,
    installProofing,
    installImageMap,
    installMenuWizard,
    installWizards,
};

// The fallback is text because it goes through the same regBool() parsing as a stored value. An
// empty result means that no boolean came out of it, and the load steps count that as a failure.
std::optional<bool> storedBool(QLatin1String name, const char* fallback)
{
    return vm::regBool(vm::GetRegSetting(vm::reg::App, vm::reg::SectionData, name, QString::fromLatin1(fallback)));
}

// Without a widget or a usable setting the visibility stays as it was and the step fails. A true
// result means that the setting was applied, not that the widget is now visible.
bool setVisibleFrom(QWidget* widget, QLatin1String name)
{
    const std::optional<bool> value = storedBool(name, "True");
    if (!widget || !value)
        return false;
    widget->setVisible(*value);
    return true;
}

// Names the copies that saves cut short by a crash left behind; the copies stay where they are.
void reportLeftCopies(QWidget* owner)
{
    const QList<vm::savefile::LeftCopy> left = vm::savefile::takeLeftCopies();
    // An ordinary start with nothing left behind shows no message.
    if (left.isEmpty())
        return;
    QStringList lines;
    // The two-argument arg() fills both places in one pass, so a %1 or %2 inside a file name is
    // not taken for a placeholder.
    for (const vm::savefile::LeftCopy& one : left)
        lines << QStringLiteral("%1\n    earlier text kept in %2").arg(QDir::toNativeSeparators(one.target), QDir::toNativeSeparators(one.copy));
    vm::dialogs().message(owner, vm::MsgIcon::Exclamation, vm::MsgButtons::OK, QString(),
                          QStringLiteral("The program stopped while it was saving these files, which may now hold only "
                                         "part of their new text. The text they held before is kept:\n\n")
                              + lines.join(QStringLiteral("\n")));
}
}

QString commandLinePath(const QStringList& arguments, const QString& workingDirectory)
{
    // An unquoted path with blanks arrives in pieces: "my" and "page.htm" become "my page.htm"
    // again.
    QString path = arguments.join(u' ');
    // The length test keeps a single quotation mark from counting as both the opening and the
    // closing one.
    if (path.size() >= 2 && path.startsWith(u'"') && path.endsWith(u'"'))
        path = path.mid(1, path.size() - 2);
    // Tested after the stripping, so a bare pair of quotation marks counts as no file too.
    // Resolving an empty name would give the working directory itself.
    if (path.isEmpty())
        return {};
    return QDir::cleanPath(QDir(workingDirectory).absoluteFilePath(path));
}

QList<StartupStep> loadMainWindow(frmMain& frame, const QString& path)
{
    BusyCursor busy;
    vm::installWindowRules();
    bool tagPanel = false;
    // Stays null when the first window cannot be created; the two steps that need the window then
    // fail instead of using it.
    DocumentWindow* first = nullptr;
    // The single-instance check runs in main(), before the frame exists; SetRtfWrap has no
    // counterpart (the PHP help pane never wraps).
    const std::pair<const char*, std::function<bool()>> steps[] = {
        {"menus and tool bars", [&] {
             const frmMain::RefreshBatch batch(frame);
             bool ok = true;
             // The installer call stands left of the &&, so the remaining installers still run
             // after one has failed.
             for (Installer install : kExtensionInstallers)
                 ok = install(frame) && ok;
             return ok;
         }},
        {"menu skin", [&] {
             applyMenuStyle(storedMenuStyle());
             return true;
         }},
        {"recent files", [&] {
             emit RecentFilesNotifier::instance().changed();
             return true;
         }},
        {"document slots", [&] {
             // The reset comes before the first document window is created, so that window meets
             // fresh slots.
             frame.documentHost()->documentSlots().reset();
             return true;
         }},
        {"document window 1", [&] { return (first = CreateFirstDocumentWindow()) != nullptr; }},
        {"window 1 not dirty", [&] {
             if (!first)
                 return false;
             first->state().Dirty = false;
             return true;
         }},
        {"show window 1", [&] {
             if (!first)
                 return false;
             frame.documentHost()->activate(first);
             return true;
         }},
        {"free the edit keys", [&] {
             frame.Unregisterdugme();
             return true;
         }},
        {"tag panel layout", [&] { return installTagPanel(frame); }},
        {"status bar", [&] { return setVisibleFrom(frame.statusBar(), vm::reg::StatusBar); }},
        {"HTML tool bar", [&] { return setVisibleFrom(frame.Toolbar2, vm::reg::BarTool); }},
        {"format tool bar", [&] { return setVisibleFrom(frame.findChild<QToolBar*>(QStringLiteral("Toolbar4")), vm::reg::BarFormat); }},
        {"tag panel setting", [&] {
             // A value that is no boolean fails this step, but the next one still runs and gets
             // false.
             const std::optional<bool> value = storedBool(vm::reg::TagPanel, "False");
             tagPanel = value.value_or(false);
             return value.has_value();
         }},
        // The panel, its View item, the "BrziB" button and the language tree follow together.
        {"tag panel", [&] {
             frame.showTagPanel(tagPanel);
             return true;
         }},
        {"command-line file", [&] { return path.isEmpty() || OpenFileInNewDocument(path) != nullptr; }},
        // What killed runs left behind: copies of files cut off mid-save, temporaries beside
        // files they were saving, temporary folders.
        {"left by earlier runs", [&] {
             vm::runfolders::removeDead(vm::paths::cacheDir());
             vm::savefile::removeLeftTemporaries();
             reportLeftCopies(&frame);
             return true;
         }},
    };
    QList<StartupStep> out;
    // Building the table ran nothing; each step runs here, just as its result is stored, and a
    // false result does not end the loop.
    for (const auto& [name, run] : steps)
        out.append({QString::fromLatin1(name), run()});
    return out;
}

// Both callbacks keep a reference to the frame, so the frame has to live as long as the instance
// may call them.
void acceptHandOvers(SingleInstance& instance, frmMain& frame)
{
    // Input being held down counts as busy too, besides an open modal dialog and a closing window.
    instance.isBusy = [&frame] {
        return QApplication::activeModalWidget() != nullptr || vm::HeldInput::holding() || frame.isClosing();
    };
    instance.openRequested = [&frame](const QString& path) { frame.openHandedOverFile(path); };
}
}
