/*
 * Shows the program's dialogs through one replaceable service and holds its shared printer.
 * Callers ask dialogs() for the service and get the one set with setDialogs(), or else a built-in
 * QtDialogs made on first use. File requests pass through runFileDialog(), which has
 * makeFileDialog() build the dialog from a pipe-separated filter and turns the chosen filter back
 * into a number counted from 1. The printer is made at the first programPrinter() call and lasts
 * until the application object goes.
 */
#include "platform/dialogservice.h"
#include "platform/folderdialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <memory>

namespace vm {

DialogService::~DialogService() = default;

MsgAnswer DialogService::message(QWidget* parent, MsgIcon icon, MsgButtons buttons, const QString& title,
                                 const QString& text)
{
    // Fields not set here keep the defaults of MessageRequest. The call then goes to the virtual
    // overload, so a service has to implement the request form alone.
    MessageRequest request;
    request.icon = icon;
    request.buttons = buttons;
    request.title = title;
    request.text = text;
    return message(parent, request);
}

// Turns description and pattern pairs into Qt's list: "Text|*.txt; *.md|All|*" becomes "Text
// (*.txt *.md);;All (*)". A last part without a partner is dropped, and an empty input gives an
// empty string.
QString qtFilterFromPipes(const QString& pipes)
{
    const QStringList parts = pipes.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns)
            p = p.trimmed();
        // A piece of blanks survives SkipEmptyParts and is empty only after trimming, hence this
        // second pass. A pair left with no pattern is skipped and takes no number in the converted
        // list.
        patterns.removeAll(QString());
        if (patterns.isEmpty())
            continue;
        // Qt takes the patterns from the last parentheses, so they go at the end.
        filters << parts.at(i).trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

namespace {

QString titleOr(const QString& title)
{
    return title.isEmpty() ? QStringLiteral("Velmorane") : title;
}

// The n-th (from 1) filter of a converted list, to preselect it.
QString nthFilter(const QString& qtFilter, int n)
{
    // value() gives an empty string where at() would fail on a number outside the list.
    return qtFilter.split(QStringLiteral(";;")).value(n - 1);
}

} // namespace

// Builds the dialog without running it. The caller owns the result, even when a parent is given.
std::unique_ptr<QFileDialog> makeFileDialog(QWidget* parent, const FileDialogRequest& request, bool save)
{
    const QString filter = qtFilterFromPipes(request.filter);
    auto dialog = std::make_unique<QFileDialog>(parent, request.title, request.directory, filter);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // The descriptions name their patterns already; Qt's own list would repeat them.
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile lets the user type the name of a file that does not exist yet; the two modes for
    // opening accept existing files.
    if (save)
        dialog->setFileMode(QFileDialog::AnyFile);
    else
        dialog->setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (!filter.isEmpty())
        dialog->selectNameFilter(nthFilter(filter, request.filterIndex));
    if (!request.fileName.isEmpty())
        dialog->selectFile(request.fileName);
    return dialog;
}

namespace {

FileDialogResult runFileDialog(QWidget* parent, const FileDialogRequest& request, QFileDialog::AcceptMode mode)
{
    const std::unique_ptr<QFileDialog> dialog = makeFileDialog(parent, request, mode == QFileDialog::AcceptSave);
    // Converted a second time to get the same strings the dialog was given, since the answer is
    // found by comparing text.
    const QString filter = qtFilterFromPipes(request.filter);
    FileDialogResult result;
    if (dialog->exec() != QDialog::Accepted)
        return result;
    result.accepted = true;
    result.files = dialog->selectedFiles();
    // With "Text (*.txt);;All (*)", choosing the second gives index 1 and so filterIndex 2.
    // Without a match, as when the request had no filter, the requested number is handed back.
    const int index = filter.split(QStringLiteral(";;")).indexOf(dialog->selectedNameFilter());
    result.filterIndex = index >= 0 ? index + 1 : request.filterIndex;
    return result;
}

class QtDialogs final : public DialogService {
public:
    MsgAnswer message(QWidget* parent, const MessageRequest& request) override
    {
        // Indexed by the number of the MsgIcon value, so the order here must follow that enum.
        static const QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Critical, QMessageBox::Question,
                                                  QMessageBox::Warning, QMessageBox::Information};
        QMessageBox box(icons[int(request.icon)], titleOr(request.title), request.text, QMessageBox::NoButton, parent);
        // Pairs in the order the buttons are numbered for defaultButton; the same list later turns
        // the clicked button into its answer.
        QList<std::pair<QMessageBox::StandardButton, MsgAnswer>> buttons;
        switch (request.buttons) {
        case MsgButtons::OK: buttons = {{QMessageBox::Ok, MsgAnswer::OK}}; break;
        case MsgButtons::OKCancel: buttons = {{QMessageBox::Ok, MsgAnswer::OK}, {QMessageBox::Cancel, MsgAnswer::Cancel}}; break;
        case MsgButtons::AbortRetryIgnore:
            buttons = {{QMessageBox::Abort, MsgAnswer::Abort}, {QMessageBox::Retry, MsgAnswer::Retry},
                       {QMessageBox::Ignore, MsgAnswer::Ignore}};
            break;
        case MsgButtons::YesNoCancel:
            buttons = {{QMessageBox::Yes, MsgAnswer::Yes}, {QMessageBox::No, MsgAnswer::No},
                       {QMessageBox::Cancel, MsgAnswer::Cancel}};
            break;
        case MsgButtons::YesNo: buttons = {{QMessageBox::Yes, MsgAnswer::Yes}, {QMessageBox::No, MsgAnswer::No}}; break;
        case MsgButtons::RetryCancel: buttons = {{QMessageBox::Retry, MsgAnswer::Retry}, {QMessageBox::Cancel, MsgAnswer::Cancel}}; break;
        }
        for (int i = 0; i < buttons.size(); ++i) {
            box.addButton(buttons.at(i).first);
            // defaultButton counts from 1: with YesNoCancel, 2 means No. A number outside the list
            // marks none, and Qt picks the default itself.
            if (i + 1 == request.defaultButton)
                box.setDefaultButton(buttons.at(i).first);
        }
        const auto clicked = QMessageBox::StandardButton(box.exec());
        for (const auto& [button, answer] : buttons)
            if (button == clicked)
                return answer;
        // Closing the box: Cancel when there is one, else the only button (OK).
        return buttons.size() == 1 ? buttons.first().second : MsgAnswer::Cancel;
    }

    std::optional<QString> input(QWidget* parent, const QString& prompt, const QString& title,
                                 const QString& defaultText) override
    {
        // Tells an empty text that was confirmed, which is returned as an empty string, from a
        // cancelled dialog, which gives nullopt.
        bool ok = false;
        const QString text = QInputDialog::getText(parent, titleOr(title), prompt, QLineEdit::Normal, defaultText, &ok);
        return ok ? std::optional<QString>(text) : std::nullopt;
    }

    FileDialogResult openFile(QWidget* parent, const FileDialogRequest& request) override
    {
        return runFileDialog(parent, request, QFileDialog::AcceptOpen);
    }

    FileDialogResult saveFile(QWidget* parent, const FileDialogRequest& request) override
    {
        return runFileDialog(parent, request, QFileDialog::AcceptSave);
    }

    QString folder(QWidget* parent, const QString& title, const QString& directory, const QString& root) override
    {
        FolderDialog dialog(parent, title, directory, root);
        // An empty string means the user cancelled.
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFolder() : QString();
    }

    std::optional<QColor> color(QWidget* parent, const QColor& initial, const QString& title) override
    {
        // getColor() reports a cancelled dialog by an invalid colour, so no separate flag is
        // needed.
        const QColor c = QColorDialog::getColor(initial, parent, title, QColorDialog::DontUseNativeDialog);
        return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
    }

    std::optional<QFont> font(QWidget* parent, const QFont& initial, const QString& title) override
    {
        // getFont() returns the initial font when cancelled, so the flag alone tells a choice from
        // a refusal.
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, initial, parent, title, QFontDialog::DontUseNativeDialog);
        return ok ? std::optional<QFont>(f) : std::nullopt;
    }

    bool print(QWidget* parent, QPrinter& printer) override
    {
        // Asks for the settings and stores them in the caller's printer; the drawing is left to
        // the caller after a true result.
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }

    bool pageSetup(QWidget* parent, QPrinter& printer) override
    {
        QPageSetupDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }
};

// Not owned: whoever installs a service keeps it alive until another one, or null, is set.
DialogService* g_installed = nullptr;
}

DialogService& dialogs()
{
    // Made at the first call even when another service is installed, and kept so that setting null
    // brings it back.
    static QtDialogs real;
    return g_installed ? *g_installed : real;
}

void setDialogs(DialogService* service) { g_installed = service; }

namespace {
// A function rather than a local of programPrinter(), because the clean-up routine must reach the
// same slot and qAddPostRoutine() takes a plain function, which rules out a capturing lambda.
std::unique_ptr<QPrinter>& printerSlot()
{
    static std::unique_ptr<QPrinter> printer;
    return printer;
}
}

QPrinter& programPrinter()
{
    auto& printer = printerSlot();
    // Runs once per printer, so the clean-up is registered along with it; later calls return the
    // same object with the settings earlier dialogs left in it.
    if (!printer) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Gone before the application object, whose print system it uses.
        qAddPostRoutine([] { printerSlot().reset(); });
    }
    return *printer;
}

}
