/*
 * Declares three element dialogs, for a horizontal rule, a background sound and a marquee, all
 * built without arguments and inserting through a public insert(). Their input widgets are kept as
 * member pointers so that code outside the constructors can read them. Qt's widget classes are
 * only forward declared, so code that uses them must include their headers.
 */
#pragma once

#include "dialogs/elementdialog.h"
#include "dialogs/markup.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace vm::elementdialogs {

class ColourSwatch;
class RulePreview;

// frmHW6: a horizontal rule.
class RuleDialog : public ElementDialog {
    Q_OBJECT
public:
    RuleDialog();
    void insert();

private:
    RuleOptions options() const;

    QCheckBox* m_solid;
    QLineEdit *m_colour, *m_width, *m_height;
    QComboBox *m_unit, *m_align;
    ColourSwatch* m_swatch;
    RulePreview* m_preview;
};

// frmHW7: a background sound.
class SoundDialog : public ElementDialog {
    Q_OBJECT
public:
    SoundDialog();
    void insert();

private:
    QLineEdit* m_source;
    QCheckBox *m_autostart, *m_loop, *m_showControl;
};

// frmHW8: a marquee.
class MarqueeDialog : public ElementDialog {
    Q_OBJECT
public:
    MarqueeDialog();
    void insert();

private:
    QPlainTextEdit* m_text;
    QComboBox *m_direction, *m_behavior, *m_align;
    QLineEdit *m_delay, *m_amount, *m_colour, *m_repeat;
    QCheckBox* m_loop;
    QLabel* m_times;
    ColourSwatch* m_swatch;
};

} // namespace vm::elementdialogs
