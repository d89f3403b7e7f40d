#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QFileDialog;
class QPrinter;
class QWidget;

namespace vm {

enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
// Answers carry the classic message-box numbers.
enum class MsgAnswer { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageRequest {
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::OK;
    QString title;   // empty: the application's title, "Velmorane"
    QString text;
    int defaultButton = 1;   // 1, 2 or 3: which button is the default
};

// The answers of a box's buttons, in their order.
QList<MsgAnswer> answersOf(MsgButtons buttons);
// What the request's default button answers, as Enter gives it.
MsgAnswer defaultAnswer(const MessageRequest& request);

struct FileDialogRequest {
    QString title;
    QString filter;          // as the program holds it: "desc|p1;p2|desc|p3"
    int filterIndex = 1;     // from 1
    QString directory;
    QString fileName;
    bool multiple = false;   // open only
};

struct FileDialogResult {
    bool accepted = false;
    QStringList files;
    int filterIndex = 1;
    QString file() const { return files.value(0); }
};

// Every message box and common dialog of the program goes through this one service, so
// tests can answer them from a script (see tests/support/scripteddialogs.h).
class DialogService {
public:
    virtual ~DialogService();

    virtual MsgAnswer message(QWidget* parent, const MessageRequest& request) = 0;
    // std::nullopt when the user cancels.
    virtual std::optional<QString> input(QWidget* parent, const QString& prompt, const QString& title,
                                         const QString& defaultText) = 0;
    virtual FileDialogResult openFile(QWidget* parent, const FileDialogRequest& request) = 0;
    virtual FileDialogResult saveFile(QWidget* parent, const FileDialogRequest& request) = 0;
    // Empty when the user cancels. The tree shows only what lies below root (empty: the whole
    // file system) and opens with directory selected.
    virtual QString folder(QWidget* parent, const QString& title, const QString& directory,
                           const QString& root = QString()) = 0;
    virtual std::optional<QColor> color(QWidget* parent, const QColor& initial, const QString& title) = 0;
    virtual std::optional<QFont> font(QWidget* parent, const QFont& initial, const QString& title) = 0;
    // Both configure the given printer (normally programPrinter()); false when cancelled.
    virtual bool print(QWidget* parent, QPrinter& printer) = 0;
    virtual bool pageSetup(QWidget* parent, QPrinter& printer) = 0;

    // Shorthand for message().
    MsgAnswer message(QWidget* parent, MsgIcon icon, MsgButtons buttons, const QString& title,
                      const QString& text);
};

// The service in use: the real Qt one unless another was installed.
DialogService& dialogs();
// Installs a service (not owned); nullptr restores the real one.
void setDialogs(DialogService* service);

// The file dialog the real service shows for a request (save or open), set up but not shown.
std::unique_ptr<QFileDialog> makeFileDialog(QWidget* parent, const FileDialogRequest& request, bool save);

// The one printer of the program: the print dialogs configure it and printing uses it.
QPrinter& programPrinter();

// "HTML Files (*.htm;*.html)|*.htm;*.html|All|*.*" -> "HTML Files (*.htm;*.html) (*.htm *.html);;All (*.*)".
// The patterns always come from the pattern field.
QString qtFilterFromPipes(const QString& pipes);

// The file a save dialog offering one type of file ("Template (*.vmt)|*.vmt") gives: a name
// typed without that ending gets it, so that the file is found under the same filter. Other
// filters leave the name as typed.
QString withOnlyFilterEnding(const QString& file, const QString& pipes);

}
