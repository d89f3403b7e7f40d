/*
 * Makes the small widgets that the tool windows share, each owned by the parent passed in.
 */
#include "utilities/formparts.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

namespace vm {

QPushButton* plainButton(const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // the focused one.
    b->setAutoDefault(false);
    return b;
}

QToolButton* browseButton(QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setIcon(QIcon::fromTheme(QStringLiteral("folder-open")));
    // The text is what a tool button shows when the icon theme has no such icon.
    b->setText(QStringLiteral("..."));
    b->setToolTip(QStringLiteral("Browse for Folder"));
    b->setAccessibleName(QStringLiteral("Browse for Folder"));
    return b;
}

QLineEdit* readOnlyField(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    // The window's colour behind the text, as the style gives a field that takes no typing.
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    edit->setPalette(palette);
    return edit;
}

QLabel* fieldCaption(const QString& text, QWidget* field, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // The buddy lets the caption's Alt shortcut move the focus to the field. The accessible name
    // drops the markers: "&Folder:" becomes "Folder".
    label->setBuddy(field);
    field->setAccessibleName(QString(text).remove(u'&').remove(u':'));
    return label;
}

QStatusBar* timedStatusBar(QLabel** elapsed, QWidget* parent)
{
    auto* bar = new QStatusBar(parent);
    bar->setSizeGripEnabled(false);
    *elapsed = new QLabel(parent);
    // A permanent widget is not covered by the bar's temporary messages.
    bar->addPermanentWidget(*elapsed);
    return bar;
}

}
