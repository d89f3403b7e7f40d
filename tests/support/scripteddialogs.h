#pragma once

// Scripted dialog service for tests: no window ever opens, nothing blocks. (A TestHome also
// installs an empty script, so an unscripted dialog fails a test instead of hanging it.)
//
//   vm::test::ScriptedDialogs dlg;                 // installs itself, restores the real one when destroyed
//   dlg.expectMessage(vm::MsgAnswer::Yes, "has changed");   // next request must be a message box
//   dlg.expectOpenFile({path});                    // next request must be an Open dialog; answer path
//   ... code under test ...
//   QCOMPARE(dlg.pending(), 0);                    // every scripted answer was used
//   QCOMPARE(dlg.requests().at(0).text, "...");    // exact texts of what was asked
//
// Expectations are consumed in order. A request that does not match the next expectation (or
// comes when none is left) fails the current test at once, quoting its text, and is answered
// with Cancel (or the nearest "no": No, an empty path, std::nullopt, false).

#include "platform/windows/dialogservice.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <QString>
#include <QStringList>
#include <functional>

namespace vm::test {

class ScriptedDialogs : public vm::DialogService {
public:
    enum class Kind { Message, Input, OpenFile, SaveFile, Folder, Color, Font, Print, PageSetup };

    // One request as it arrived.
    struct Request {
        Kind kind = Kind::Message;
        QString title;
        QString text;          // message text, input prompt
        vm::MsgIcon icon = vm::MsgIcon::None;
        vm::MsgButtons buttons = vm::MsgButtons::OK;
        vm::MsgAnswer defaultAnswer = vm::MsgAnswer::OK;   // message boxes: what Enter answers
        QString defaultText;   // input box default
        QString filter;        // file dialogs, as passed ("desc|p1;p2")
        QString directory;
        QString fileName;
        QString root;          // folder dialog
        QPointer<QWidget> parent;   // message boxes: what the box was shown over
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;   // puts back the service that was in use before

    // Installs, once, a service with an empty script, so that a test that forgot to script a
    // dialog fails at once instead of blocking on a real one. TestHome calls it.
    static void installFallback();

    // textContains: when not empty, the request's text (or title for file dialogs) must contain it.
    void expectMessage(vm::MsgAnswer answer, const QString& textContains = QString());
    // A message box answered as Enter answers it: by its default button.
    void expectDefaultAnswer(const QString& textContains = QString());
    void expectInput(std::optional<QString> answer, const QString& promptContains = QString());
    void expectOpenFile(const QStringList& files, int filterIndex = 1);   // empty list: Cancel
    void expectSaveFile(const QString& file, int filterIndex = 1);        // empty: Cancel
    void expectFolder(const QString& folder);                             // empty: Cancel
    void expectColor(std::optional<QColor> answer);
    void expectFont(std::optional<QFont> answer);
    void expectPrint(bool accept);
    void expectPageSetup(bool accept);
    // What the user does while the request scripted last is up, before answering it (close
    // the document under the question...). Requests it makes take the next expectations.
    void whileAsked(std::function<void()> action);

    const QList<Request>& requests() const { return m_requests; }
    int pending() const { return int(m_expected.size()); }
    // Texts of the message boxes shown so far.
    QStringList messageTexts() const;

    // Replaces how a mismatch is reported (default: QTest::qFail with the request's text).
    void setMismatchHandler(std::function<void(const QString&)> handler);

    vm::MsgAnswer message(QWidget* parent, const vm::MessageRequest& request) override;
    std::optional<QString> input(QWidget* parent, const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
    vm::FileDialogResult openFile(QWidget* parent, const vm::FileDialogRequest& request) override;
    vm::FileDialogResult saveFile(QWidget* parent, const vm::FileDialogRequest& request) override;
    QString folder(QWidget* parent, const QString& title, const QString& directory,
                   const QString& root) override;
    std::optional<QColor> color(QWidget* parent, const QColor& initial, const QString& title) override;
    std::optional<QFont> font(QWidget* parent, const QFont& initial, const QString& title) override;
    bool print(QWidget* parent, QPrinter& printer) override;
    bool pageSetup(QWidget* parent, QPrinter& printer) override;

private:
    struct Expectation {
        Kind kind = Kind::Message;
        QString contains;
        vm::MsgAnswer answer = vm::MsgAnswer::Cancel;
        bool byDefault = false;
        std::optional<QString> text;
        QStringList files;
        int filterIndex = 1;
        std::optional<QColor> color;
        std::optional<QFont> font;
        bool accept = false;
        std::function<void()> meanwhile;
    };
    static Expectation expectation(Kind kind, const QString& contains);
    // Records the request and returns the matching expectation, or nullopt after reporting.
    std::optional<Expectation> take(const Request& request);

    QList<Request> m_requests;
    QList<Expectation> m_expected;
    std::function<void(const QString&)> m_mismatch;
    vm::DialogService* m_previous = nullptr;
};

}
