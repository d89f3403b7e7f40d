#pragma once

// The FTP window is built into a module of its own, which the program loads on first use: the
// FTP engine brings libcurl and the libraries it needs, which have no part in starting up.
// The module takes documents, settings and dialogs from the program that loads it.

class QString;
class QWidget;

namespace vm::ftp {

// The program's editor: opens `path`, or brings forward the window already on it.
using EditorOpener = void (*)(const QString& path);

// The one function the module exports: a new FTP window, a tool window of `frame`, that opens
// files in the editor through `openInEditor`; nullptr when it could not be made.
inline constexpr char kWindowFactory[] = "velmorane_ftp_window";
using WindowFactory = QWidget* (*)(QWidget* frame, EditorOpener openInEditor);

}
