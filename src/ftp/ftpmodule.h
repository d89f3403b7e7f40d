#pragma once

// The FTP window is built into a module of its own, which the program loads on first use: the
// FTP engine brings libcurl and the libraries it needs, which have no part in starting up.
// The module takes documents, settings and dialogs from the program that loads it.

class QWidget;

namespace vm::ftp {

// The one function the module exports: a new FTP window, a tool window of `frame`; nullptr
// when it could not be made.
inline constexpr char kWindowFactory[] = "velmorane_ftp_window";
using WindowFactory = QWidget* (*)(QWidget* frame);

}
