#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class QDialog;

namespace vm {

// Held while a nested event loop runs under a handler (a modal dialog's exec()). The handler
// may belong to the asking window or to any window that deletes itself on close: if such a
// window were closed meanwhile, Qt would free it inside the loop and the handler would return
// into freed memory. So its deletion waits until the loop has ended and control is back in the
// outer loop. A window closed and shown again meanwhile is kept.
class NestedLoopGuard {
public:
    explicit NestedLoopGuard(QWidget* asker);
    ~NestedLoopGuard();
    NestedLoopGuard(const NestedLoopGuard&) = delete;
    NestedLoopGuard& operator=(const NestedLoopGuard&) = delete;

private:
    class Hold;
    std::unique_ptr<Hold> m_hold;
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

}
