/*
 * Creates and lays out the widgets for the formatting, layout and colour pages, filled from a
 * given MenuLook. Each build function makes a page under the owner, fills grids through the small
 * helpers and returns a struct of plain pointers through which the caller reads and wires the
 * widgets. The pointers own nothing: the Qt parent tree does, and most widgets start without a
 * parent and get one when their layout joins the page. Object names follow one scheme, and
 * accessible names are derived from the visible captions or given outright. paintSwatch serves
 * both the first painting here and later changes of a colour text.
 */
#include "wizards/menu/lookpages.h"
#include "platform/windows/colourbuttonname.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vm::menu {

namespace {

// Default width of lineEdit, in pixels; the colour texts pass 80 instead.
constexpr int kNumberWidth = 56;

// A negative index gives the bare name, any other is appended: optAlign with index 2 becomes
// optAlign_2.
QString named(const char* name, int index = -1)
{
    const QString base = QString::fromLatin1(name);
    return index < 0 ? base : base + QLatin1Char('_') + QString::number(index);
}

// Accessible names drop the trailing colon that the captions carry.
QString spoken(const QString& caption)
{
    QString text = caption.trimmed();
    // One colon at most is removed, after trimming, so "Width:" is spoken as "Width".
    if (text.endsWith(u':'))
        text.chop(1);
    return text;
}

QLabel* caption(const QString& text, QWidget* buddy = nullptr)
{
    // No parent is given here; the layout that receives the label hands it to the page's widget
    // tree.
    auto* label = new QLabel(text);
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

QLabel* heading(const QString& text)
{
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLineEdit* lineEdit(const QString& name, const QString& accessible, const QString& value,
                    int width = kNumberWidth)
{
    auto* edit = new QLineEdit(value);
    edit->setObjectName(name);
    edit->setAccessibleName(accessible);
    // A width of zero or less leaves the box free to be sized by its layout.
    if (width > 0)
        edit->setFixedWidth(width);
    return edit;
}

QComboBox* listBox(const char* name, const QString& accessible, const QStringList& items,
                   const QString& value)
{
    auto* combo = new QComboBox;
    combo->setObjectName(named(name));
    combo->setAccessibleName(accessible);
    combo->setEditable(true);
    // The box is editable, and without NoInsert a text confirmed with Enter would be added to the
    // list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    // A value missing from the list is still kept: indexOf gives -1 and the value goes into the
    // edit field. Reading currentText returns the edit field's text, so both branches give back
    // the value that was passed in.
    const int index = items.indexOf(value);
    if (index >= 0)
        combo->setCurrentIndex(index);
    else
        combo->setEditText(value);
    return combo;
}

QCheckBox* checkBox(const QString& name, const QString& text, bool checked)
{
    auto* box = new QCheckBox(text);
    box->setObjectName(name);
    // remove changes the string in place, so it works on a copy and the caption keeps its shortcut
    // mark: "&Show separator " is shown as it is and spoken as "Show separator".
    box->setAccessibleName(QString(text).remove(u'&').trimmed());
    box->setChecked(checked);
    return box;
}

// Option buttons in a row, ids from 0; the group is owned by `owner`.
QButtonGroup* optionRow(QWidget* owner, const char* name, const QStringList& captions,
                        int selected, QHBoxLayout* row)
{
    auto* group = new QButtonGroup(owner);
    group->setObjectName(named(name));
    // If selected matches no index, no button is checked and the group's checkedId is -1, which a
    // reader of the group must allow for.
    for (int i = 0; i < captions.size(); ++i) {
        auto* option = new QRadioButton(captions.at(i));
        option->setObjectName(named(name, i));
        option->setAccessibleName(QString(captions.at(i)).remove(u'&').trimmed());
        option->setChecked(i == selected);
        // The id is passed explicitly because Qt would otherwise assign negative ones;
        // MenuLookControls relies on the id being the position in the captions.
        group->addButton(option, i);
        row->addWidget(option);
    }
    row->addStretch(1);
    return group;
}

// Caption and number box with what follows it (a unit), in one grid row.
QLineEdit* numberRow(QGridLayout* grid, int row, const QString& text, NumberBox box,
                     const char* name, const MenuLook& look, const QString& unit = QString())
{
    // The order must match the NumberBox values, because int(box) picks the entry. If one side is
    // reordered alone, a box starts with another setting's value.
    const QString values[] = {look.txtL,    look.txtR,      look.txtRam,  look.txtSir,
                              look.txtVSpac, look.txtOfsett, look.txtOpac, look.txtDel};
    QLineEdit* edit = lineEdit(named(name), spoken(text), values[int(box)]);
    // Making the edit the caption's buddy ties the two together for keyboard focus and assistive
    // tools.
    grid->addWidget(caption(text, edit), row, 0);
    grid->addWidget(edit, row, 1);
    if (!unit.isEmpty())
        grid->addWidget(new QLabel(unit), row, 2);
    return edit;
}

QToolButton* swatch(const QString& name, const QString& rowCaption)
{
    auto* button = new QToolButton;
    button->setObjectName(name);
    // An invalid colour is passed since none is known yet; paintSwatch names the button again once
    // it has a valid one. A swatch whose text names no colour keeps the name given here.
    nameColourButton(button, QColor(), spoken(rowCaption) + QStringLiteral(" color"));
    button->setToolTip(QStringLiteral("Click to change color"));
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(28, 20);
    return button;
}

// One group of colour rows: caption, swatch, colour text.
template <std::size_t N>
QGroupBox* colourGroup(const QString& title, const char* textName, const char* swatchName,
                       const QStringList& captions, const std::array<QString, N>& values,
                       std::array<ColourRow, N>& rows)
{
    auto* group = new QGroupBox(title);
    group->setAccessibleName(title);
    auto* grid = new QGridLayout(group);
    for (std::size_t i = 0; i < N; ++i) {
        // A group of one row gets names without a number, such as txtSBBorder, while larger groups
        // count from 0, as in txtMM_0 to txtMM_4.
        const int index = N == 1 ? -1 : int(i);
        ColourRow& row = rows[i];
        // captions needs at least N entries, as at() does not allow an index past the end.
        row.text = lineEdit(named(textName, index), spoken(captions.at(int(i))), values[i], 80);
        // The same captions, such as "Background", occur in several groups, so the group title is
        // added as a description to tell them apart.
        row.text->setAccessibleDescription(title);
        row.swatch = swatch(named(swatchName, index), captions.at(int(i)));
        row.swatch->setAccessibleDescription(title);
        // The first painting has to be done here: the text was set on creation, before any change
        // signal was connected.
        paintSwatch(row.swatch, values[i]);
        grid->addWidget(caption(captions.at(int(i)), row.text), int(i), 0);
        grid->addWidget(row.swatch, int(i), 1);
        grid->addWidget(row.text, int(i), 2);
    }
    // The empty fourth column takes the spare width, which keeps caption, swatch and text close
    // together.
    grid->setColumnStretch(3, 1);
    return group;
}

} // namespace

FormattingWidgets buildFormattingFrame(QWidget* owner, const MenuLook& look)
{
    FormattingWidgets w;
    w.frame = new QWidget(owner);
    w.frame->setObjectName(QStringLiteral("fraFormatting"));
    w.frame->setAccessibleName(QStringLiteral("Formatting"));
    auto* grid = new QGridLayout(w.frame);

    grid->addWidget(heading(QStringLiteral("Caption:")), 0, 0, 1, 4);
    auto* alignRow = new QHBoxLayout;
    // The group belongs to owner, while the buttons pass to the frame once alignRow is added to
    // its grid.
    w.optAlign = optionRow(owner, "optAlign",
                           {QStringLiteral("&Left"), QStringLiteral("&Center"), QStringLiteral("&Right")},
                           look.optAlign, alignRow);
    grid->addWidget(caption(QStringLiteral("Alignment:"), w.optAlign->button(0)), 1, 0);
    grid->addLayout(alignRow, 1, 1, 1, 3);

    w.cmbName = listBox("cmbName", QStringLiteral("Font"), kMenuFontNames, look.cmbName);
    grid->addWidget(caption(QStringLiteral("Font:"), w.cmbName), 2, 0);
    grid->addWidget(w.cmbName, 2, 1, 1, 3);
    w.cmbSize = listBox("cmbSize", QStringLiteral("Size"), kMenuFontSizes, look.cmbSize);
    grid->addWidget(caption(QStringLiteral("Size:"), w.cmbSize), 3, 0);
    grid->addWidget(w.cmbSize, 3, 1);

    grid->addWidget(heading(QStringLiteral("Top Menu:")), 4, 0, 1, 4);
    w.cmbDeco = listBox("cmbDeco", QStringLiteral("Decoration"), kMenuDecorations, look.cmbDeco);
    grid->addWidget(caption(QStringLiteral("Decoration:"), w.cmbDeco), 5, 0);
    grid->addWidget(w.cmbDeco, 5, 1);
    w.cmbFW = listBox("cmbFW", QStringLiteral("Weight"), kMenuFontWeights, look.cmbFW);
    grid->addWidget(caption(QStringLiteral("Weight:"), w.cmbFW), 5, 2);
    grid->addWidget(w.cmbFW, 5, 3);

    grid->addWidget(heading(QStringLiteral("Sub Menu:")), 6, 0, 1, 4);
    // Same order as boldItalic, which snapshot reads back by position: bold and italic of level 1,
    // then of level 2.
    const bool values[] = {look.Check5, look.Check6, look.Check7, look.Check8};
    for (int level = 0; level < 2; ++level) {
        auto* row = new QHBoxLayout;
        for (int k = 0; k < 2; ++k) {
            // Level and column fold into one index: the second level's bold box has level 1 and k
            // 0, so i is 2, its name is Check7 and it is spoken as "Level 2 Bold".
            const int i = level * 2 + k;
            QCheckBox* box = checkBox(QStringLiteral("Check%1").arg(5 + i),
                                      k == 0 ? QStringLiteral("Bold") : QStringLiteral("Italic"),
                                      values[i]);
            // Two rows of the same two boxes: each is spoken with its level.
            box->setAccessibleName(QStringLiteral("Level %1 %2").arg(level + 1).arg(box->text().remove(u'&')));
            // Stored before the row's caption is made, because that caption takes the level's bold
            // box as its buddy.
            w.boldItalic[std::size_t(i)] = box;
            row->addWidget(box);
        }
        row->addStretch(1);
        grid->addWidget(caption(QStringLiteral("Level %1:").arg(level + 1),
                                w.boldItalic[std::size_t(level * 2)]),
                        7 + level, 0);
        grid->addLayout(row, 7 + level, 1, 1, 3);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // Row 9 is the first one below the two level rows 7 and 8; it absorbs spare height so the rows
    // above stay together.
    grid->setRowStretch(9, 1);
    return w;
}

LayoutWidgets buildLayoutPage(QWidget* owner, const MenuLook& look)
{
    LayoutWidgets w;
    w.page = new QWidget(owner);
    w.page->setObjectName(QStringLiteral("fraLayoutPage"));

    auto* layoutFrame = new QGroupBox(QStringLiteral("Layout"));
    layoutFrame->setAccessibleName(QStringLiteral("Layout"));
    auto* grid = new QGridLayout(layoutFrame);
    auto* orientation = new QHBoxLayout;
    // Horizontal comes first and so has id 0, vertical id 1; snapshot depends on this order.
    w.optHorizontal = optionRow(owner, "optHorizontal",
                                {QStringLiteral("&Horizontally "), QStringLiteral("&Vertically")},
                                look.horizontal ? 0 : 1, orientation);
    grid->addWidget(caption(QStringLiteral("Top Menu display:"), w.optHorizontal->button(0)), 0, 0);
    grid->addLayout(orientation, 0, 1, 1, 2);

    auto* uniform = new QHBoxLayout;
    w.chkMwidth = checkBox(QStringLiteral("chkMwidth"),
                           QStringLiteral("&Uniform Top Menu items width (horizontal only)"),
                           look.chkMwidth);
    // txtMW is kept outside the numbers array, so the loop that connects the number check does not
    // reach it.
    w.txtMW = lineEdit(QStringLiteral("txtMW"), QStringLiteral("Uniform Top Menu items width"),
                       look.txtMW);
    uniform->addWidget(w.chkMwidth);
    uniform->addWidget(w.txtMW);
    uniform->addWidget(new QLabel(QStringLiteral("[px]")));
    uniform->addStretch(1);
    grid->addLayout(uniform, 1, 0, 1, 3);

    grid->addWidget(heading(QStringLiteral("SubMenus display:")), 2, 0, 1, 3);
    // Files each edit under its NumberBox. All eight slots have to be filled before the struct is
    // returned, as MenuLookControls connects every one without testing for null.
    auto number = [&](NumberBox box, QLineEdit* edit) { w.numbers[std::size_t(box)] = edit; };
    number(NumberBox::txtSir, numberRow(grid, 3, QStringLiteral("Width:"), NumberBox::txtSir, "txtSir",
                                        look, QStringLiteral("[px]   (150 if you are using images)")));
    number(NumberBox::txtVSpac,
           numberRow(grid, 4, QStringLiteral("Spacing:"), NumberBox::txtVSpac, "txtVSpac", look));
    number(NumberBox::txtRam,
           numberRow(grid, 5, QStringLiteral("Border:"), NumberBox::txtRam, "txtRam", look));
    number(NumberBox::txtOfsett,
           numberRow(grid, 6, QStringLiteral("Offset:"), NumberBox::txtOfsett, "txtOfsett", look));

    // The two padding boxes share one grid row, which numberRow cannot lay out, so they are made
    // directly and given full spoken names; "Left" alone would not say what it sets.
    auto* padding = new QHBoxLayout;
    QLineEdit* left = lineEdit(QStringLiteral("txtL"), QStringLiteral("Padding Left"), look.txtL);
    QLineEdit* right = lineEdit(QStringLiteral("txtR"), QStringLiteral("Padding Right"), look.txtR);
    padding->addWidget(caption(QStringLiteral("Left:"), left));
    padding->addWidget(left);
    padding->addWidget(caption(QStringLiteral("Right:"), right));
    padding->addWidget(right);
    padding->addStretch(1);
    number(NumberBox::txtL, left);
    number(NumberBox::txtR, right);
    grid->addWidget(caption(QStringLiteral("Padding:"), left), 7, 0);
    grid->addLayout(padding, 7, 1, 1, 2);
    grid->setColumnStretch(2, 1);

    auto* appearance = new QGroupBox(QStringLiteral("Appearance"));
    appearance->setAccessibleName(QStringLiteral("Appearance"));
    auto* appearanceGrid = new QGridLayout(appearance);
    number(NumberBox::txtOpac, numberRow(appearanceGrid, 0, QStringLiteral("Opacity (0-100):"),
                                         NumberBox::txtOpac, "txtOpac", look));
    // Held in a variable because the tool tip is added before the edit is filed.
    QLineEdit* delay = numberRow(appearanceGrid, 1, QStringLiteral("Close Delay (0-1000):"),
                                 NumberBox::txtDel, "txtDel", look, QStringLiteral("[ms]"));
    delay->setToolTip(QStringLiteral("PopUp menu auto close delay (max 1000 ms)"));
    number(NumberBox::txtDel, delay);
    appearanceGrid->setColumnStretch(2, 1);

    auto* visualisation = new QGroupBox(QStringLiteral("Visualisation"));
    visualisation->setAccessibleName(QStringLiteral("Visualisation"));
    auto* visualRows = new QVBoxLayout(visualisation);
    w.chkTrans = checkBox(QStringLiteral("chkTrans"), QStringLiteral("&Allow transition effect  "),
                          look.chkTrans);
    w.chkSep = checkBox(QStringLiteral("chkSep"), QStringLiteral("&Show separator "), look.chkSep);
    visualRows->addWidget(w.chkTrans);
    visualRows->addWidget(w.chkSep);

    // The group boxes were created without a parent; joining this layout places them under the
    // page, which then owns them.
    auto* columns = new QHBoxLayout(w.page);
    columns->setContentsMargins(0, 0, 0, 0);
    auto* main = new QVBoxLayout;
    main->addWidget(layoutFrame);
    main->addStretch(1);
    // The stretch factors 3 and 2 share the width: with 500 pixels to divide and no minimum size
    // in the way, the left column gets 300 and the right one 200.
    columns->addLayout(main, 3);
    auto* side = new QVBoxLayout;
    side->addWidget(appearance);
    side->addWidget(visualisation);
    side->addStretch(1);
    columns->addLayout(side, 2);
    return w;
}

ColourWidgets buildColourPage(QWidget* owner, const MenuLook& look)
{
    ColourWidgets w;
    w.page = new QWidget(owner);
    w.page->setObjectName(QStringLiteral("fraColourPage"));
    // Row order is the meaning of the colour arrays: index 0 is background, 1 highlight
    // background, 2 text, 3 highlight text. MeniItems1 and levelArray pick colours by these
    // positions, so a row moved here would change what the generated script uses.
    const QStringList submenuRows{QStringLiteral("Background:"), QStringLiteral("Highlight Background:"),
                                  QStringLiteral("Text:"), QStringLiteral("Highlight Text:")};
    // Visited is appended last, as index 4, so the first four positions mean the same in all three
    // arrays.
    const QStringList topRows = submenuRows + QStringList{QStringLiteral("Visited:")};

    // colourGroup works on arrays, so the single border row goes through an array of one and is
    // copied into the struct at the end, once its pointers are set.
    std::array<ColourRow, 1> border;
    auto* grid = new QGridLayout(w.page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(colourGroup(QStringLiteral("Top Menu Colors"), "txtMM", "lblMM", topRows,
                                look.txtMM, w.txtMM),
                    0, 0, Qt::AlignTop);
    grid->addWidget(colourGroup(QStringLiteral("Lavel 1 Submenu"), "txtSB1", "lblSB1", submenuRows,
                                look.txtSB1, w.txtSB1),
                    0, 1, Qt::AlignTop);
    grid->addWidget(colourGroup(QStringLiteral("Lavel 2 Submenu"), "txtSB2", "lblSB2", submenuRows,
                                look.txtSB2, w.txtSB2),
                    1, 1, Qt::AlignTop);
    grid->addWidget(colourGroup(QStringLiteral("All SubMenus"), "txtSBBorder", "lblSBBorder",
                                {QStringLiteral("Border:")}, std::array<QString, 1>{look.txtSBBorder},
                                border),
                    1, 0, Qt::AlignTop);
    grid->setRowStretch(2, 1);
    w.txtSBBorder = border[0];
    return w;
}

void paintSwatch(QToolButton* swatch, const QString& colourText)
{
    // Runs on each change while the user types, so incomplete text is normal. On the way to
    // "#ff0000", "#ff" is invalid and keeps the old colour, "#ff0" is a valid short form and shows
    // yellow, and the full text shows red.
    const QColor colour = QColor::fromString(colourText.trimmed());
    if (!colour.isValid())
        return;
    nameColourButton(swatch, colour);
    // The style sheet gets the parsed colour's name, not the typed text, so "red" is written as
    // #ff0000.
    swatch->setStyleSheet(
        QStringLiteral("QToolButton { background-color: %1; border: 1px solid palette(dark); }")
            .arg(colour.name()));
}

} // namespace vm::menu
