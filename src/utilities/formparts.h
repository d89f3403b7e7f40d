#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QStatusBar;
class QToolButton;
class QWidget;

namespace vm {

// A push button that Enter does not press.
QPushButton* plainButton(const QString& caption, QWidget* parent);
// The small "Browse for Folder" button beside a folder field.
QToolButton* browseButton(QWidget* parent);
// A caption above a field; the field takes it as its accessible name.
QLabel* fieldCaption(const QString& text, QWidget* field, QWidget* parent);
// A status bar with the elapsed time at its right.
QStatusBar* timedStatusBar(QLabel** elapsed, QWidget* parent);

}
