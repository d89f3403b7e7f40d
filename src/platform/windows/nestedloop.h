#pragma once

#include <QPointer>
#include <QWidget>

class QDialog;
class QEventLoop;

namespace vm {

// Held while a nested event loop runs under a handler: a modal dialog's, a menu's or a drag's
// exec(), a QEventLoop, events processed by hand. Whatever the handler belongs to (a window, a
// document, its sub-window, a control) may be closed meanwhile, by a second pointer, a timer or
// an accessibility tool that still reaches File > Close; freed inside the loop, it would leave
// the handler running in freed memory. Which objects have a handler on the stack cannot be
// told, so while the loop runs no object is deleted later except those inside `loopOwner`
// (the dialog, menu or drag the loop belongs to): their deletion waits until every nested loop
// has ended and control is back in the outer loop. Closing still hides a window and takes a
// sub-window out of its area at once; a handler that finds its object closed stops. A window
// closed and shown again meanwhile is kept.
class NestedLoopGuard {
public:
    explicit NestedLoopGuard(QObject* loopOwner = nullptr);
    ~NestedLoopGuard();
    NestedLoopGuard(const NestedLoopGuard&) = delete;
    NestedLoopGuard& operator=(const NestedLoopGuard&) = delete;

private:
    class Hold;
    Hold* m_hold;
};

// The window that has the keyboard when a modal dialog opens gets it back when the dialog is
// gone: the window manager may hand it to another window, and what the user types next is
// meant for the window that asked. Nothing is taken from other programs.
class KeyboardReturn {
public:
    KeyboardReturn();
    ~KeyboardReturn();
    KeyboardReturn(const KeyboardReturn&) = delete;
    KeyboardReturn& operator=(const KeyboardReturn&) = delete;

private:
    QPointer<QWidget> m_window;
};

// exec() of a dialog under both rules above; the dialog's result code.
int runModal(QDialog& dialog);

// exec() of a plain event loop under the guard; its exit code.
int runLoop(QEventLoop& loop);

}
