#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;
class QWidget;

namespace vm {

// A push button that Enter does not press.
QPushButton* plainButton(const QString& caption, QWidget* parent);
// The small "Browse for Folder" button beside a folder field.
QToolButton* browseButton(QWidget* parent);
// A field the user reads but does not type in (changed through a button): drawn as read-only.
QLineEdit* readOnlyField(QWidget* parent);
// A caption above a field; the field takes it as its accessible name.
QLabel* fieldCaption(const QString& text, QWidget* field, QWidget* parent);
// A status bar with the elapsed time at its right.
QStatusBar* timedStatusBar(QLabel** elapsed, QWidget* parent);

}
