#include "platform/windows/dialogservice.h"

#include "platform/windows/folderdialog.h"
#include "platform/windows/nestedloop.h"
#include "platform/windows/plaintext.h"
#include "platform/windows/writetarget.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <memory>

namespace vm {

DialogService::~DialogService() = default;

QList<MsgAnswer> answersOf(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::OK: return {MsgAnswer::OK};
    case MsgButtons::OKCancel: return {MsgAnswer::OK, MsgAnswer::Cancel};
    case MsgButtons::AbortRetryIgnore: return {MsgAnswer::Abort, MsgAnswer::Retry, MsgAnswer::Ignore};
    case MsgButtons::YesNoCancel: return {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel};
    case MsgButtons::YesNo: return {MsgAnswer::Yes, MsgAnswer::No};
    case MsgButtons::RetryCancel: return {MsgAnswer::Retry, MsgAnswer::Cancel};
    }
    return {MsgAnswer::OK};
}

MsgAnswer defaultAnswer(const MessageRequest& request)
{
    const QList<MsgAnswer> answers = answersOf(request.buttons);
    return answers.value(request.defaultButton - 1, answers.first());
}

MsgAnswer DialogService::message(QWidget* parent, MsgIcon icon, MsgButtons buttons, const QString& title,
                                 const QString& text)
{
    MessageRequest request;
    request.icon = icon;
    request.buttons = buttons;
    request.title = title;
    request.text = text;
    return message(parent, request);
}

QString qtFilterFromPipes(const QString& pipes)
{
    const QStringList parts = pipes.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns)
            p = p.trimmed();
        patterns.removeAll(QString());
        if (patterns.isEmpty())
            continue;
        // Qt takes the patterns from the last parentheses, so they go at the end.
        filters << parts.at(i).trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

namespace {
// ".vmt" for a filter of one type with one ending ("Template (*.vmt)|*.vmt"), else "".
QString onlyFilterEnding(const QString& pipes)
{
    const QStringList parts = pipes.split(QLatin1Char('|'));
    if (parts.size() != 2)
        return QString();
    static const QRegularExpression oneEnding(QStringLiteral(R"(^\*(\.[^*?\[;/]+)$)"));
    return oneEnding.match(parts.at(1).trimmed()).captured(1);
}
}

QString withOnlyFilterEnding(const QString& file, const QString& pipes)
{
    const QString ending = onlyFilterEnding(pipes);
    if (file.isEmpty() || ending.isEmpty() || file.endsWith(ending, Qt::CaseInsensitive) || file.endsWith(QLatin1Char('/')))
        return file;
    return file + ending;
}

namespace {

// Message texts keep the CR LF line ends of the program's tables; a box shows and speaks a
// line break where they stand, never the characters.
QString shownText(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString titleOr(const QString& title)
{
    return title.isEmpty() ? QStringLiteral("Velmorane") : title;
}

// The n-th (from 1) filter of a converted list, to preselect it.
QString nthFilter(const QString& qtFilter, int n)
{
    return qtFilter.split(QStringLiteral(";;")).value(n - 1);
}

} // namespace

namespace {

// A save dialog asks about the name chosen by confirmWriteTarget, in place of its own question.
class SaveFileDialog final : public QFileDialog {
public:
    SaveFileDialog(QWidget* parent, const QString& title, const QString& directory, const QString& filter,
                   QString pipes)
        : QFileDialog(parent, title, directory, filter), m_pipes(std::move(pipes))
    {
    }

    void accept() override
    {
        const QStringList files = selectedFiles();
        const bool folder = files.size() == 1 && QFileInfo(files.first()).isDir();
        // A folder is opened by the dialog itself. The name asked about is the name that will be
        // written, the filter's only ending included.
        if (files.size() == 1 && !folder
            && !confirmWriteTarget(this, withOnlyFilterEnding(files.first(), m_pipes), windowTitle()))
            return;
        QFileDialog::accept();
        // A folder typed and entered leaves its name in the box, as the open dialog does not;
        // the name typed next would be appended to it.
        if (folder)
            if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->clear();
    }

private:
    QString m_pipes;
};

}

std::unique_ptr<QFileDialog> makeFileDialog(QWidget* parent, const FileDialogRequest& request, bool save)
{
    const QString filter = qtFilterFromPipes(request.filter);
    std::unique_ptr<QFileDialog> dialog;
    if (save)
        dialog = std::make_unique<SaveFileDialog>(parent, request.title, request.directory, filter, request.filter);
    else
        dialog = std::make_unique<QFileDialog>(parent, request.title, request.directory, filter);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // The descriptions name their patterns already; Qt's own list would repeat them.
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (save) {
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
        // The name typed is checked with the ending it will be saved under.
        dialog->setDefaultSuffix(onlyFilterEnding(request.filter).mid(1));
    }
    else {
        dialog->setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    if (!filter.isEmpty())
        dialog->selectNameFilter(nthFilter(filter, request.filterIndex));
    if (!request.fileName.isEmpty())
        dialog->selectFile(request.fileName);
    return dialog;
}

namespace {

// A modal dialog whose parent may be deleted while it runs (the parent window closed from
// outside, e.g. through the accessibility interface) and take the dialog with it: held by a
// QPointer, deleted here only when it is still there.
template <class Dialog>
class Guarded {
public:
    explicit Guarded(Dialog* dialog) : m_dialog(dialog) {}
    ~Guarded() { delete m_dialog.data(); }
    Guarded(const Guarded&) = delete;
    Guarded& operator=(const Guarded&) = delete;

    // The dialog's result code; nullopt when it went with its parent.
    std::optional<int> exec()
    {
        const int code = runModal(*m_dialog);
        return m_dialog ? std::optional<int>(code) : std::nullopt;
    }
    Dialog* operator->() const { return m_dialog.data(); }

private:
    QPointer<Dialog> m_dialog;
};

bool accepted(const std::optional<int>& code) { return code == QDialog::Accepted; }

FileDialogResult runFileDialog(QWidget* parent, const FileDialogRequest& request, QFileDialog::AcceptMode mode)
{
    Guarded dialog(makeFileDialog(parent, request, mode == QFileDialog::AcceptSave).release());
    const QString filter = qtFilterFromPipes(request.filter);
    FileDialogResult result;
    if (!accepted(dialog.exec()))
        return result;
    result.accepted = true;
    result.files = dialog->selectedFiles();
    const int index = filter.split(QStringLiteral(";;")).indexOf(dialog->selectedNameFilter());
    result.filterIndex = index >= 0 ? index + 1 : request.filterIndex;
    return result;
}

// A message box fits itself to its text as it shows and at every new layout. One whose text is
// taller than the screen has its content put in a scroll area by the window rules
// (keepInsideAvailableScreen), as the box is mapped: fitted to that layout, it would shrink to a
// scroll area of no size.
class MessageBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest && scrolled())
            return QDialog::event(event);
        return QMessageBox::event(event);
    }
    void showEvent(QShowEvent* event) override
    {
        if (!scrolled()) {
            QMessageBox::showEvent(event);
            return;
        }
        const QSize least = minimumSize();
        const QSize most = maximumSize();
        const QSize fitted = size();
        QMessageBox::showEvent(event);
        setMinimumSize(least);
        setMaximumSize(most);
        resize(fitted);
    }

private:
    bool scrolled() const { return findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly) != nullptr; }
};

QMessageBox::StandardButton standardButton(MsgAnswer answer)
{
    switch (answer) {
    case MsgAnswer::OK: return QMessageBox::Ok;
    case MsgAnswer::Cancel: return QMessageBox::Cancel;
    case MsgAnswer::Abort: return QMessageBox::Abort;
    case MsgAnswer::Retry: return QMessageBox::Retry;
    case MsgAnswer::Ignore: return QMessageBox::Ignore;
    case MsgAnswer::Yes: return QMessageBox::Yes;
    case MsgAnswer::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

class QtDialogs final : public DialogService {
public:
    MsgAnswer message(QWidget* parent, const MessageRequest& request) override
    {
        static const QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Critical, QMessageBox::Question,
                                                  QMessageBox::Warning, QMessageBox::Information};
        Guarded box(new MessageBox(icons[int(request.icon)], titleOr(request.title), QString(), QMessageBox::NoButton,
                                   parent));
        keepLabelsPlain(box.operator->());
        box->setText(shownText(request.text));
        // The window rules measure the box before it fits itself to its text: measured on one
        // line, a long text would be taken for content wider than the screen and scrolled.
        for (QLabel* label : box->findChildren<QLabel*>())
            label->setWordWrap(true);
        QList<std::pair<QMessageBox::StandardButton, MsgAnswer>> buttons;
        for (const MsgAnswer answer : answersOf(request.buttons))
            buttons.append({standardButton(answer), answer});
        for (int i = 0; i < buttons.size(); ++i) {
            box->addButton(buttons.at(i).first);
            if (i + 1 == request.defaultButton)
                box->setDefaultButton(buttons.at(i).first);
        }
        // A box that went with its parent counts as closed.
        const auto clicked = QMessageBox::StandardButton(box.exec().value_or(QMessageBox::NoButton));
        for (const auto& [button, answer] : buttons)
            if (button == clicked)
                return answer;
        // Closing the box: Cancel when there is one, else the only button (OK).
        return buttons.size() == 1 ? buttons.first().second : MsgAnswer::Cancel;
    }

    std::optional<QString> input(QWidget* parent, const QString& prompt, const QString& title,
                                 const QString& defaultText) override
    {
        Guarded dialog(new QInputDialog(parent));
        dialog->setWindowTitle(titleOr(title));
        dialog->setLabelText(QString()); // makes the label, which is made plain before it gets the prompt
        keepLabelsPlain(dialog.operator->());
        dialog->setLabelText(shownText(prompt));
        dialog->setTextValue(defaultText);
        return accepted(dialog.exec()) ? std::optional<QString>(dialog->textValue()) : std::nullopt;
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
        Guarded dialog(new FolderDialog(parent, title, directory, root));
        return accepted(dialog.exec()) ? dialog->selectedFolder() : QString();
    }

    std::optional<QColor> color(QWidget* parent, const QColor& initial, const QString& title) override
    {
        Guarded dialog(new QColorDialog(initial, parent));
        dialog->setOption(QColorDialog::DontUseNativeDialog);
        if (!title.isEmpty())
            dialog->setWindowTitle(title);
        return accepted(dialog.exec()) ? std::optional<QColor>(dialog->selectedColor()) : std::nullopt;
    }

    std::optional<QFont> font(QWidget* parent, const QFont& initial, const QString& title) override
    {
        Guarded dialog(new QFontDialog(initial, parent));
        dialog->setOption(QFontDialog::DontUseNativeDialog);
        if (!title.isEmpty())
            dialog->setWindowTitle(title);
        return accepted(dialog.exec()) ? std::optional<QFont>(dialog->selectedFont()) : std::nullopt;
    }

    bool print(QWidget* parent, QPrinter& printer) override
    {
        Guarded dialog(new QPrintDialog(&printer, parent));
        checkPrintFileFirst(dialog.operator->());
        return accepted(dialog.exec());
    }

    bool pageSetup(QWidget* parent, QPrinter& printer) override
    {
        Guarded dialog(new QPageSetupDialog(&printer, parent));
        return accepted(dialog.exec());
    }
};

DialogService* g_installed = nullptr;
}

DialogService& dialogs()
{
    static QtDialogs real;
    return g_installed ? *g_installed : real;
}

void setDialogs(DialogService* service) { g_installed = service; }

namespace {
std::unique_ptr<QPrinter>& printerSlot()
{
    static std::unique_ptr<QPrinter> printer;
    return printer;
}
}

QPrinter& programPrinter()
{
    auto& printer = printerSlot();
    if (!printer) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Gone before the application object, whose print system it uses.
        qAddPostRoutine([] { printerSlot().reset(); });
    }
    return *printer;
}

}
