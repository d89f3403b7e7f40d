/*
 * Runs the CSS wizard dialog: a category tree, a stack of pages with controls, a selector area and
 * a preview. The constructor builds the pages and gives their controls object names; values()
 * later finds them by the same names and copies their state into a CssWizardValues. That struct
 * goes to the free rule functions, whose text ends up in the preview or at the caret. Tree and
 * pages are linked by caption text, not by index. Colours live outside the name scheme: text and
 * background colour in two members, border colours as the text of their buttons.
 */
#include "wizards/csswizard/frmcss2.h"

#include "document/insertion.h"
#include "document/markuppath.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/itemactivate.h"
#include "platform/windows/windowframe.h"
#include "platform/windows/windowontop.h"
#include "wizards/csswizard/valuespinner.h"
#include "platform/windows/colourbuttonname.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Captions and patterns alternate, separated by bars: "GIF (*.gif)" is shown and "*.gif" is the
// pattern that belongs to it. A new file type needs both parts, and an image type also belongs in
// the caption and the pattern of the first pair.
const QString kImageFilter = QStringLiteral(
    "Images (*.jpg;*.gif;*.bmp;*.png;*.wmf;*.tif;*.eps;*.ras;*.pcx;*.pcd;*.tga)|"
    "*.jpg;*.gif;*.bmp;*.png;*.wmf;*.tif;*.eps;*.ras;*.pcx;*.pcd;*.tga|GIF (*.gif)|*.gif|JPEG (*.jpg)|*.jpg|"
    "All Files  (*.*)|*.*");

// The tree's categories in their order, with the page each brings forward.
const std::array<const QString*, 7> kTreeOrder = {&cssCategory::Alignment, &cssCategory::Border,
                                                  &cssCategory::ColorImages, &cssCategory::Fonts,
                                                  &cssCategory::Margins, &cssCategory::Padding, &cssCategory::Layer};

// The caption becomes the accessible name, since the visible label is a separate widget or absent.
// The object name is what text() and control() search for, so it has to be unique in the whole
// dialog.
QComboBox* makeCombo(QWidget* parent, const char* name, const QStringList& items, const QString& caption,
                     const QString& text = QString())
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(true);
    combo->addItems(items);
    // Adding items to an empty combo box makes Qt select the first one. Going back to -1 and then
    // setting the text leaves the box blank unless the caller gives a start text, and a blank box
    // counts as a property that is not set.
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
    combo->setAccessibleName(caption);
    return combo;
}

// The unit box gets its accessible name from the caption of the value beside it: "Left Margin"
// gives "Left Margin unit".
QComboBox* makeUnit(QWidget* parent, const char* name, const QString& caption)
{
    QComboBox* combo = createUnitCombo(caption + QStringLiteral(" unit"), parent);
    combo->setObjectName(QString::fromLatin1(name));
    return combo;
}

ValueSpinner* makeSpinner(QWidget* parent, const char* name, const QString& caption)
{
    auto* spinner = new ValueSpinner(caption, parent);
    spinner->setObjectName(QString::fromLatin1(name));
    return spinner;
}

QCheckBox* makeCheck(QWidget* parent, const char* name, const QString& caption)
{
    auto* check = new QCheckBox(caption, parent);
    check->setObjectName(QString::fromLatin1(name));
    return check;
}

// A group of option buttons with the given indexes; `selected` -1 selects none.
QButtonGroup* makeGroup(QWidget* owner, QWidget* parent, const char* name, const QStringList& captions, int selected,
                        QHBoxLayout* row)
{
    // The group belongs to the dialog while the buttons belong to the page, so control() finds the
    // group by name from the dialog. The button's position in the captions is its id, which
    // checkedId() and idClicked report; reordering captions therefore changes the option index
    // that values() stores.
    auto* group = new QButtonGroup(owner);
    group->setObjectName(QString::fromLatin1(name));
    for (int i = 0; i < captions.size(); ++i) {
        auto* button = new QRadioButton(captions.at(i), parent);
        group->addButton(button, i);
        // With -1 no button matches and checkedId() stays -1 until the user picks one. The group
        // is exclusive, so after that first pick a click cannot bring it back to none.
        button->setChecked(i == selected);
        // Without a row the buttons stay outside a layout and the caller places them, as the
        // constructor does with "optGen".
        if (row)
            row->addWidget(button);
    }
    return group;
}

// A QButtonGroup is not a widget and has no enabled state of its own, so the buttons are switched
// one by one.
void setGroupEnabled(QButtonGroup* group, bool enabled)
{
    for (QAbstractButton* button : group->buttons())
        button->setEnabled(enabled);
}

// "Absolute"/"Lenght" -> px, enabled; "Percent" -> %, disabled. Other indexes change nothing.
void connectUnitOptions(QButtonGroup* group, QComboBox* unit, int absolute, int percent)
{
    // idClicked comes from user clicks, not from setChecked(), so the start state of the unit has
    // to be set up by the caller where it matters. The unit box is the context object, which ends
    // the connection when the box is destroyed.
    QObject::connect(group, &QButtonGroup::idClicked, unit, [unit, absolute, percent](int id) {
        if (id == absolute) {
            unit->setCurrentText(QStringLiteral("px"));
            unit->setEnabled(true);
        } else if (id == percent) {
            unit->setCurrentText(QStringLiteral("%"));
            unit->setEnabled(false);
        }
    });
}

// With hideText the button's text is its stored colour value; drawing it in the colour of the fill
// keeps it available to text() and values() without showing it.
void setButtonColor(QPushButton* button, const QColor& color, bool hideText)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, color);
    palette.setColor(QPalette::Window, color);
    if (hideText)
        palette.setColor(QPalette::ButtonText, color);
    button->setPalette(palette);
    button->setAutoFillBackground(true);
    vm::nameColourButton(button, color);
    button->setStyleSheet(QStringLiteral("background-color: %1; color: %2; border: 1px solid gray;")
                              .arg(color.name(), hideText ? color.name() : color.name()));
}

// `value` must be a form that QColor can parse, such as "#FFFFFF". With hideText it is also kept
// as the button's text, which is where pickColor() and values() read a border colour; without it
// the text stays empty and the value is held in a member of the dialog.
QPushButton* makeColorLabel(QWidget* parent, const char* name, const QString& caption, const QString& value,
                            bool hideText)
{
    auto* label = new QPushButton(hideText ? value : QString(), parent);
    label->setObjectName(QString::fromLatin1(name));
    vm::nameColourButton(label, QColor(value), caption);
    label->setToolTip(QStringLiteral("Click to change color"));
    label->setCursor(Qt::PointingHandCursor);
    label->setMinimumSize(48, 20);
    setButtonColor(label, QColor(value), hideText);
    return label;
}

// The caption serves as the title that showPageOf() compares with the tree item, so both have to
// come from the same cssCategory constant. The page is created without a parent; the stacked
// widget takes ownership when the constructor adds it.
QGroupBox* makePage(const QString& caption)
{
    auto* page = new QGroupBox(caption);
    page->setObjectName(caption);
    return page;
}

} // namespace

// Searches the whole dialog, across pages, for a child of type T with this object name. The
// control must already be built, because the callers use the result without a null test; in debug
// builds the assertion reports the name that was not found.
template <typename T>
T* frmCSS2::control(const char* name) const
{
    T* found = findChild<T*>(QString::fromLatin1(name));
    Q_ASSERT_X(found, "frmCSS2", name);
    return found;
}

// Reads a control by name whatever its kind, so values() can treat combo boxes, line edits and
// spinners alike. Unlike control(), an unknown name raises no assertion and gives an empty text,
// which counts as not set: a misspelt name shows up as a property missing from the rule.
QString frmCSS2::text(const char* name) const
{
    QObject* object = findChild<QObject*>(QString::fromLatin1(name));
    if (auto* combo = qobject_cast<QComboBox*>(object))
        return combo->currentText();
    if (auto* edit = qobject_cast<QLineEdit*>(object))
        return edit->text();
    if (auto* spinner = qobject_cast<QAbstractSpinBox*>(object))
        return spinner->text();
    if (auto* button = qobject_cast<QAbstractButton*>(object))
        return button->text();
    return {};
}

bool frmCSS2::checked(const char* name) const
{
    return control<QCheckBox>(name)->isChecked();
}

// Gives the index of the chosen button as makeGroup() numbered it, or -1 when none is chosen,
// which is the same convention CssWizardValues uses.
int frmCSS2::option(const char* group) const
{
    return control<QButtonGroup>(group)->checkedId();
}

// Keeps at most one dialog alive. Closing it deletes it (WA_DeleteOnClose), which sets the
// QPointer back to null, so the next call builds a fresh dialog with the start values. `parent`
// matters just for the call that creates the dialog.
frmCSS2* frmCSS2::instance(QWidget* parent)
{
    static QPointer<frmCSS2> dialog;
    if (!dialog)
        dialog = new frmCSS2(parent);
    return dialog;
}

// Builds the tree, the pages and the selector, lays them out and connects them. The signals are
// connected near the end, when the widgets their slots use exist, and the first category is
// selected last.
frmCSS2::frmCSS2(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCSS2"));
    setWindowTitle(QStringLiteral("CSS Wizard"));
    setAttribute(Qt::WA_DeleteOnClose);
    vm::SetFormOnTop(this);

    // Category tree and pages.
    TR1 = new QTreeWidget(this);
    TR1->setObjectName(QStringLiteral("TR1"));
    TR1->setHeaderHidden(true);
    TR1->setRootIsDecorated(false);
    TR1->setAccessibleName(QStringLiteral("Category:"));
    const QIcon icon = style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    // The item text is the key for the rest of the dialog: showPageOf() looks for a page with that
    // title and category() hands it to the rule function. Changing how it is written here alone
    // would break both.
    for (const QString* name : kTreeOrder)
        (new QTreeWidgetItem(TR1, QStringList{*name}))->setIcon(0, icon);
    pages = new QStackedWidget(this);
    // The stack has its own order, different from the tree's: Fonts is page 0 but tree row 3. This
    // works because showPageOf() matches captions; the start selection at the end of the
    // constructor is the one place that relies on the positions.
    pages->addWidget(buildFontsPage());
    pages->addWidget(buildColorPage());
    pages->addWidget(buildAlignmentPage());
    pages->addWidget(buildMarginsPage());
    pages->addWidget(buildPaddingPage());
    pages->addWidget(buildBorderPage());
    pages->addWidget(buildLayerPage());

    // Selector.
    auto* chkInlTag = makeCheck(this, "chkInlTag", QStringLiteral("&Include Tag Name"));
    // The ids 0 ID, 1 class and 2 tag go unchanged into selectorKind. The row is null because the
    // three buttons are placed by hand further down, the tag button next to its combo box.
    QButtonGroup* optGen =
        makeGroup(this, this, "optGen", {QStringLiteral("I&D"), QStringLiteral("&Class"), QStringLiteral("&Tag:")}, 2,
                  nullptr);
    auto* Combo1 = makeCombo(this, "Combo1", cssLists::tags, QStringLiteral("Tag"), QStringLiteral("body"));
    auto* Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAccessibleName(QStringLiteral("ID or Class"));
    Text1->setToolTip(QStringLiteral(
        "Enter a unique name for your new ID (e.g. My_ID_01) or Class (e.g. note, footnote etc.)"));
    // The tag option is selected at the start, so the name box begins disabled; the handler below
    // runs on clicks and would not set this first state.
    Text1->setEnabled(false);
    // Exactly one of the two inputs is enabled: id 2 opens the tag box, ids 0 and 1 open the name
    // box. The text in the disabled one is kept, and values() still reads it.
    connect(optGen, &QButtonGroup::idClicked, this, [Combo1, Text1](int id) {
        if (id < 0 || id > 2)
            return;
        Combo1->setEnabled(id == 2);
        Text1->setEnabled(id != 2);
    });

    auto* Command4 = new QPushButton(QStringLiteral("Insert"), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setToolTip(QStringLiteral("Insert current"));
    // As the default button, Insert reacts to Enter when the focused control leaves that key to
    // the dialog. fontPanelKey() takes Enter first in the font chooser, so that confirming fonts
    // there does not insert a rule.
    Command4->setDefault(true);
    auto* Command3 = new QPushButton(QStringLiteral("Cancel"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    togglePreview = new QToolButton(this);
    togglePreview->setCheckable(true);
    togglePreview->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    togglePreview->setToolTip(QStringLiteral("Toggle Preview"));
    togglePreview->setAccessibleName(QStringLiteral("Toggle Preview"));
    refreshButton = new QToolButton(this);
    refreshButton->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    refreshButton->setToolTip(QStringLiteral("Refresh Preview"));
    refreshButton->setAccessibleName(QStringLiteral("Refresh Preview"));
    // Refresh is usable just while the preview is shown; setPreviewShown() keeps the two in step.
    refreshButton->setEnabled(false);
    rtcs = new QPlainTextEdit(this);
    rtcs->setObjectName(QStringLiteral("rtcs"));
    rtcs->setAccessibleName(QStringLiteral("Preview"));
    rtcs->setLineWrapMode(QPlainTextEdit::NoWrap);
    rtcs->setReadOnly(true);
    // The fixed height lets setPreviewShown() know how much the window must grow before the
    // preview has been laid out for the first time.
    rtcs->setFixedHeight(80);
    rtcs->hide();

    auto* left = new QVBoxLayout;
    auto* categoryLabel = new QLabel(QStringLiteral("Category:"), this);
    categoryLabel->setBuddy(TR1);
    left->addWidget(categoryLabel);
    left->addWidget(TR1, 1);
    left->addWidget(new QLabel(QStringLiteral("DefineTag, ID or Class:"), this));
    left->addWidget(chkInlTag);
    auto* tagLine = new QHBoxLayout;
    // button() takes the id from makeGroup(): 2 is the tag option, 0 and 1 are ID and class.
    tagLine->addWidget(optGen->button(2));
    tagLine->addWidget(Combo1, 1);
    left->addLayout(tagLine);
    auto* nameKinds = new QHBoxLayout;
    nameKinds->addWidget(optGen->button(0));
    nameKinds->addWidget(optGen->button(1));
    nameKinds->addStretch();
    left->addLayout(nameKinds);
    left->addWidget(Text1);
    left->addSpacing(8);
    left->addWidget(Command4);
    left->addWidget(Command3);
    auto* previewBar = new QHBoxLayout;
    previewBar->addWidget(togglePreview);
    previewBar->addWidget(refreshButton);
    previewBar->addStretch();
    left->addLayout(previewBar);

    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(pages, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(rtcs);

    // Two signals lead to the same page change. currentItemChanged covers the keyboard and
    // selection by code, itemClicked also covers a click on the item that is already current. A
    // mouse click on another item triggers both, and the second call finds the page already in
    // front.
    connect(TR1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { showPageOf(item->text(0)); });
    connect(TR1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // The current item can be null, for example when the tree is cleared.
        if (item)
            showPageOf(item->text(0));
    });
    connect(Command4, &QPushButton::clicked, this, &frmCSS2::Command4_Click);
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
    connect(togglePreview, &QToolButton::toggled, this, &frmCSS2::setPreviewShown);
    connect(refreshButton, &QToolButton::clicked, this, &frmCSS2::refreshPreview);

    {
        // Row 3 of kTreeOrder is Fonts (0 alignment, 1 border, 2 colour, 3 fonts). The tree's
        // signals are blocked while it is selected and the matching page 0 is set directly
        // afterwards. If either order changes, both numbers have to be adjusted together.
        const QSignalBlocker block(TR1);
        TR1->setCurrentItem(TR1->topLevelItem(3));
    }
    pages->setCurrentIndex(0);
}

// The cast holds because the pages in the stack come from makePage(), which returns a QGroupBox; a
// page of another type would need a different lookup. A caption without a page leaves the current
// page in front.
void frmCSS2::showPageOf(const QString& caption)
{
    for (int i = 0; i < pages->count(); ++i) {
        if (static_cast<QGroupBox*>(pages->widget(i))->title() == caption) {
            pages->setCurrentIndex(i);
            return;
        }
    }
}

// Besides the plain fields this page holds two panels that fill the name box: the chooser for
// installed fonts and the list of ready family lists. Both start hidden, and opening one hides the
// other.
QWidget* frmCSS2::buildFontsPage()
{
    QGroupBox* page = makePage(cssCategory::Fonts);
    auto* Frame3 = new QGroupBox(QStringLiteral("Font Family"), page);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    txtFont = new QLineEdit(Frame3);
    txtFont->setObjectName(QStringLiteral("txtFont"));
    txtFont->setAccessibleName(QStringLiteral("Name"));
    cmbGeneric = makeCombo(Frame3, "cmbGeneric", cssLists::generic, QStringLiteral("Generic"));
    auto* Command2 = new QToolButton(Frame3);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    Command2->setToolTip(QStringLiteral("Fonts"));
    Command2->setAccessibleName(QStringLiteral("Fonts"));
    auto* Command5 = new QToolButton(Frame3);
    Command5->setObjectName(QStringLiteral("Command5"));
    Command5->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    Command5->setToolTip(QStringLiteral("Font families"));
    Command5->setAccessibleName(QStringLiteral("Font families"));
    auto* family = new QGridLayout(Frame3);
    family->addWidget(new QLabel(QStringLiteral("Name"), Frame3), 0, 0);
    family->addWidget(txtFont, 0, 1);
    family->addWidget(Command2, 0, 2);
    family->addWidget(new QLabel(QStringLiteral("Generic"), Frame3), 1, 0);
    family->addWidget(cmbGeneric, 1, 1);
    family->addWidget(Command5, 1, 2);

    // Font chooser and family list, shown in place of the size and style controls.
    framefont = new QFrame(page);
    framefont->setObjectName(QStringLiteral("framefont"));
    framefont->setFrameShape(QFrame::StyledPanel);
    txtFont1 = new QListWidget(framefont);
    txtFont1->setObjectName(QStringLiteral("txtFont1"));
    txtFont1->setAccessibleName(QStringLiteral("Fonts"));
    // In this mode a plain click or Space toggles a font, so several can be picked without holding
    // a modifier key.
    txtFont1->setSelectionMode(QAbstractItemView::MultiSelection);
    auto* Command7 = new QPushButton(QStringLiteral("OK"), framefont);
    auto* Command6 = new QPushButton(QStringLiteral("Cancel"), framefont);
    auto* chooser = new QGridLayout(framefont);
    chooser->addWidget(txtFont1, 0, 0, 1, 3);
    chooser->setColumnStretch(0, 1);
    chooser->addWidget(Command7, 1, 1);
    chooser->addWidget(Command6, 1, 2);
    framefont->hide();
    fntList1 = new QListWidget(page);
    fntList1->setObjectName(QStringLiteral("fntList1"));
    fntList1->setAccessibleName(QStringLiteral("Font families"));
    fntList1->addItems(cssLists::fontFamilies);
    fntList1->hide();

    auto* sizes = new QWidget(page);
    auto* form = new QGridLayout(sizes);
    form->setContentsMargins(0, 0, 0, 0);
    auto* sizeRow = new QHBoxLayout;
    // Both size boxes stay enabled whichever option is set. values() passes both texts along with
    // the option index, and that index tells which one is meant.
    makeGroup(this, sizes, "Option1", {QStringLiteral("Absolute"), QStringLiteral("Relative")}, 0, sizeRow);
    form->addLayout(sizeRow, 0, 0, 1, 2);
    form->addWidget(makeCombo(sizes, "cmbAbs", cssLists::absoluteSizes, QStringLiteral("Absolute")), 1, 0);
    form->addWidget(makeCombo(sizes, "cmbRel", cssLists::relativeSizes, QStringLiteral("Relative")), 1, 1);
    // `name` is the object name that values() reads: Combo3 to Combo7 are weight, style,
    // decoration, transform and variant. `items` is a reference to a list in cssLists, so the
    // table copies no lists.
    const struct {
        const char* name;
        const char* caption;
        const QStringList& items;
    } styles[] = {{"Combo3", "Weight", cssLists::weights},       {"Combo4", "Style", cssLists::styles},
                  {"Combo5", "Decoration", cssLists::decorations}, {"Combo6", "Transform", cssLists::transforms},
                  {"Combo7", "Variant", cssLists::variants}};
    // Rows 0 and 1 hold the size options and the size boxes, so the five entries fill rows 2 to 6.
    int row = 2;
    for (const auto& s : styles) {
        form->addWidget(new QLabel(QString::fromLatin1(s.caption), sizes), row, 0);
        form->addWidget(makeCombo(sizes, s.name, s.items, QString::fromLatin1(s.caption)), row, 1);
        ++row;
    }

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Frame3);
    layout->addWidget(framefont, 1);
    layout->addWidget(fntList1, 1);
    layout->addWidget(sizes);
    layout->addStretch();

    connect(Command2, &QToolButton::clicked, this, &frmCSS2::openFontChooser);
    connect(Command7, &QPushButton::clicked, this, &frmCSS2::acceptFontChooser);
    connect(Command6, &QPushButton::clicked, this, [this] { closeFontPanel(framefont); });
    connect(Command5, &QToolButton::clicked, this, &frmCSS2::openFamilyList);
    // Picking a family list replaces the whole name text, where the font chooser builds its text
    // from the selected fonts; both then close through closeFontPanel().
    vm::onItemActivated(fntList1, this, [this](const QModelIndex& index) {
        txtFont->setText(index.data().toString());
        closeFontPanel(fntList1);
    });
    // The filters go in after both lists exist, because eventFilter() uses them. The lists are
    // watched for keys, the name box and its group for mouse presses.
    fntList1->installEventFilter(this);
    txtFont1->installEventFilter(this);
    txtFont->installEventFilter(this);
    Frame3->installEventFilter(this);
    return page;
}

void frmCSS2::openFontChooser()
{
    // The installed fonts are read on the first opening and kept while the dialog lives, so fonts
    // installed later appear when the dialog is next created.
    if (txtFont1->count() == 0)
        txtFont1->addItems(QFontDatabase::families());
    // The chooser starts with no font selected, whatever the name box holds; the present text is
    // not carried over into the selection.
    txtFont1->clearSelection();
    fntList1->hide();
    framefont->show();
    txtFont1->setFocus();
}

// Walks the rows from top to bottom, so the names come out in list order, not in the order of the
// clicks. Selecting "Times New Roman" and then "Arial" gives Arial first if it stands higher in
// the list. The result replaces the whole text of the name box.
void frmCSS2::acceptFontChooser()
{
    QStringList names;
    for (int i = 0; i < txtFont1->count(); ++i) {
        if (txtFont1->item(i)->isSelected())
            names << txtFont1->item(i)->text();
    }
    txtFont->setText(fontChooserText(names));
    closeFontPanel(framefont);
}

void frmCSS2::openFamilyList()
{
    framefont->hide();
    // The generic name is cleared as soon as the list opens, so it stays empty even if the list is
    // then closed without a pick.
    cmbGeneric->setEditText(QString());
    fntList1->show();
    // A current row is needed for the arrow keys to start from and for Space in fontPanelKey() to
    // pick. On a later opening the row used last is kept.
    if (!fntList1->currentItem())
        fntList1->setCurrentRow(0);
    fntList1->setFocus();
}

// The font list and the font chooser close as a popup list does, back to the name they fill.
void frmCSS2::closeFontPanel(QWidget* panel)
{
    // Qt moves the focus by itself when a focused widget is hidden; setting it here makes it land
    // in the name box, whichever panel was open.
    panel->hide();
    txtFont->setFocus();
}

// Handles keys for the two font lists on behalf of eventFilter(). True means the key is used up;
// false lets the list treat it as usual, such as Space toggling a font in the chooser.
bool frmCSS2::fontPanelKey(QObject* watched, const QKeyEvent* key)
{
    // Keys with Ctrl, Alt or Shift are left alone. The keypad flag is masked out because Enter on
    // the numeric keypad carries it.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    // Taken here, Escape closes just the panel; passed on, it would reach QDialog, which rejects
    // the whole dialog on that key. `watched` is one of the two lists, so when it is not the
    // family list the chooser frame is the one to hide.
    if (key->key() == Qt::Key_Escape) {
        closeFontPanel(watched == fntList1 ? static_cast<QWidget*>(fntList1) : framefont);
        return true;
    }
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Space picks the current family list by emitting the view's own activated signal with its
    // current index.
    if (watched == fntList1 && key->key() == Qt::Key_Space && fntList1->currentItem()) {
        emit fntList1->activated(fntList1->currentIndex());
        return true;
    }
    if (watched == txtFont1 && enter) {
        acceptFontChooser();
        return true;
    }
    return false;
}

// The two colour buttons mirror ColorValue and BackgroundColorValue and carry no text, unlike the
// border buttons. The background image controls depend on the source box through
// imageSourceChanged().
QWidget* frmCSS2::buildColorPage()
{
    QGroupBox* page = makePage(cssCategory::ColorImages);
    auto* Frame1 = new QGroupBox(QStringLiteral("Color (click on area to select)"), page);
    lblcol[0] = makeColorLabel(Frame1, "lblcol0", QStringLiteral("Color (ForeColor)"), ColorValue, false);
    lblcol[1] = makeColorLabel(Frame1, "lblcol1", QStringLiteral("Background"), BackgroundColorValue, false);
    txtcolor = new QLineEdit(QStringLiteral("Sample Text"), Frame1);
    txtcolor->setObjectName(QStringLiteral("txtcolor"));
    txtcolor->setAccessibleName(QStringLiteral("Sample"));
    txtcolor->setAlignment(Qt::AlignCenter);
    txtcolor->setFont(QFont(QStringLiteral("Verdana"), 12));
    auto* colors = new QGridLayout(Frame1);
    colors->addWidget(new QLabel(QStringLiteral("Color (ForeColor)"), Frame1), 0, 0);
    colors->addWidget(lblcol[0], 0, 1);
    colors->addWidget(new QLabel(QStringLiteral("Background"), Frame1), 1, 0);
    colors->addWidget(lblcol[1], 1, 1);
    colors->addWidget(txtcolor, 2, 0, 1, 2);
    // Runs after txtcolor is created, since it changes that widget's palette.
    updateSample();

    auto* Frame4 = new QGroupBox(QStringLiteral("Background Image"), page);
    auto* txtSlika = new QLineEdit(Frame4);
    txtSlika->setObjectName(QStringLiteral("txtSlika"));
    txtSlika->setAccessibleName(QStringLiteral("Source"));
    auto* Toolbar1 = new QToolButton(Frame4);
    Toolbar1->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    Toolbar1->setAccessibleName(QStringLiteral("Browse"));
    Toolbar1->setToolTip(QStringLiteral("Browse"));
    auto* grid = new QGridLayout(Frame4);
    grid->addWidget(new QLabel(QStringLiteral("Source"), Frame4), 0, 0);
    grid->addWidget(txtSlika, 0, 1, 1, 2);
    grid->addWidget(Toolbar1, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Repeat"), Frame4), 1, 0);
    grid->addWidget(makeCombo(Frame4, "Combo8", cssLists::repeats, QStringLiteral("Repeat")), 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Attachment"), Frame4), 2, 0);
    auto* cmbAtt = makeCombo(Frame4, "cmbAtt", cssLists::attachments, QStringLiteral("Attachment"));
    cmbAtt->setEnabled(false);
    grid->addWidget(cmbAtt, 2, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Image Aligment"), Frame4), 3, 0, 1, 4);
    auto* positionRow = new QHBoxLayout;
    QButtonGroup* Option2 =
        makeGroup(this, Frame4, "Option2",
                  {QStringLiteral("Default"), QStringLiteral("Percent"), QStringLiteral("Absolute"), QStringLiteral("Keyword")},
                  0, positionRow);
    grid->addLayout(positionRow, 4, 0, 1, 4);
    auto* txtX = makeSpinner(Frame4, "txtX", QStringLiteral("X - pos"));
    auto* txtY = makeSpinner(Frame4, "txtY", QStringLiteral("Y -  pos"));
    auto* Label15 = makeUnit(Frame4, "Label15", QStringLiteral("Position"));
    grid->addWidget(new QLabel(QStringLiteral("X - pos"), Frame4), 5, 0);
    grid->addWidget(txtX, 5, 1);
    grid->addWidget(new QLabel(QStringLiteral("Y -  pos"), Frame4), 6, 0);
    grid->addWidget(txtY, 6, 1);
    grid->addWidget(Label15, 5, 2);
    grid->addWidget(makeCombo(Frame4, "Combo9", cssLists::horizontalKeywords, QStringLiteral("Horizontal position"),
                              QStringLiteral("left")),
                    7, 1);
    grid->addWidget(makeCombo(Frame4, "Combo10", cssLists::verticalKeywords, QStringLiteral("Vertical position"),
                              QStringLiteral("top")),
                    7, 2);
    // The source box is empty at the start, so the position controls begin disabled, as
    // "Attachment" does above.
    setGroupEnabled(Option2, false);
    txtX->setEnabled(false);
    txtY->setEnabled(false);
    Label15->setEnabled(false);
    // This group lists Percent (1) before Absolute (2), so the indexes differ from the other
    // pages. Default and Keyword, 0 and 3, leave the unit as it is.
    connectUnitOptions(Option2, Label15, 2, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Frame1);
    layout->addWidget(Frame4);
    layout->addStretch();

    // One slot serves both buttons; pickColor() tells them apart by the pointer it is given.
    for (QPushButton* label : lblcol)
        connect(label, &QPushButton::clicked, this, [this, label] { pickColor(label); });
    connect(Toolbar1, &QToolButton::clicked, this, [this, txtSlika] { pickImage(txtSlika); });
    connect(txtSlika, &QLineEdit::textChanged, this, &frmCSS2::imageSourceChanged);
    return page;
}

// Runs on typing and also when pickImage() fills the box. An empty source switches the image
// controls off but keeps their contents, so they come back as they were when a source is entered
// again.
void frmCSS2::imageSourceChanged(const QString& source)
{
    const bool on = !source.isEmpty();
    setGroupEnabled(control<QButtonGroup>("Option2"), on);
    // The lookup asks for QWidget because the list mixes combo boxes and spinners, and enabling
    // needs no more than that base class.
    for (const char* name : {"Combo8", "Combo9", "Combo10", "txtX", "txtY", "cmbAtt"})
        control<QWidget>(name)->setEnabled(on);
    // The unit comes back only through "Absolute".
    if (!on)
        control<QWidget>("Label15")->setEnabled(false);
}

void frmCSS2::updateSample()
{
    QPalette palette = txtcolor->palette();
    // A line edit paints its field with the Base role and its letters with Text, so these two
    // roles show the chosen pair.
    palette.setColor(QPalette::Base, QColor(BackgroundColorValue));
    palette.setColor(QPalette::Text, QColor(ColorValue));
    txtcolor->setPalette(palette);
}

// Serves the colour buttons of two pages. Where the value is stored depends on the button: the two
// of the colour page use the members, a border button keeps it in its own text. A new colour
// button elsewhere would be treated as a border button.
void frmCSS2::pickColor(QPushButton* label)
{
    const bool border = label != lblcol[0] && label != lblcol[1];
    const QString current = border ? label->text() : (label == lblcol[0] ? ColorValue : BackgroundColorValue);
    const std::optional<QColor> chosen = vm::dialogs().color(this, QColor(current), QString());
    // A cancelled dialog returns no colour, and the stored value and the button stay unchanged.
    if (!chosen)
        return;
    // Packs the colour with red in the lowest byte, the form passed to ColorText(). Red 255, green
    // 128, blue 0 gives 255 + 128 * 256 + 0 = 33023, whereas the usual RRGGBB reading of the same
    // colour would be FF8000.
    const quint32 number = quint32(chosen->red()) | quint32(chosen->green()) << 8 | quint32(chosen->blue()) << 16;
    const QString value = ColorText(number);
    if (label == lblcol[0])
        ColorValue = value;
    else if (label == lblcol[1])
        BackgroundColorValue = value;
    else
        label->setText(value);
    setButtonColor(label, QColor(value), border);
    updateSample();
}

// Shared by the background source and the bullet image. The chosen path passes through
// markupPathForActiveDocument() before it is shown; cancelling leaves the box as it was.
void frmCSS2::pickImage(QLineEdit* target)
{
    vm::FileDialogRequest request;
    request.title = QStringLiteral("Open");
    request.filter = kImageFilter;
    const vm::FileDialogResult result = vm::dialogs().openFile(this, request);
    if (result.accepted)
        target->setText(markupPathForActiveDocument(result.file()));
}

QWidget* frmCSS2::buildAlignmentPage()
{
    QGroupBox* page = makePage(cssCategory::Alignment);
    auto* grid = new QGridLayout(page);
    int row = 0;
    // Indentation and line height: Default / Lenght / Percent with value box and unit.
    const struct {
        const char* caption;
        const char* group;
        const char* box;
        const char* unit;
    } defaults[] = {{"Indentation", "optInd", "Text6", "Label19"}, {"Line Height", "optLine", "Text7", "Label20"}};
    // Each entry takes three rows: caption, options, then value and unit side by side. Indentation
    // fills rows 0 to 2 and line height rows 3 to 5; `row` is advanced after the unit, not after
    // the value, to keep those two together.
    for (const auto& d : defaults) {
        grid->addWidget(new QLabel(QString::fromLatin1(d.caption), page), row++, 0, 1, 3);
        auto* options = new QHBoxLayout;
        QButtonGroup* group = makeGroup(this, page, d.group,
                                        {QStringLiteral("Default"), QStringLiteral("Lenght"), QStringLiteral("Percent")},
                                        0, options);
        grid->addLayout(options, row++, 0, 1, 3);
        auto* box = makeSpinner(page, d.box, QString::fromLatin1(d.caption));
        auto* unit = makeUnit(page, d.unit, QString::fromLatin1(d.caption));
        box->setEnabled(false);
        grid->addWidget(box, row, 0, 1, 2);
        grid->addWidget(unit, row++, 2);
        // connectUnitOptions() is not enough here, because the value box depends on the option
        // too. Default (0) gives px and a disabled value, Lenght (1) px and an open value, Percent
        // (2) a fixed % and an open value.
        connect(group, &QButtonGroup::idClicked, this, [box, unit](int id) {
            if (id < 0 || id > 2)
                return;
            unit->setEnabled(id != 2);
            unit->setCurrentText(id == 2 ? QStringLiteral("%") : QStringLiteral("px"));
            box->setEnabled(id != 0);
        });
    }
    auto* Check1 = makeCheck(page, "Check1", QStringLiteral("Vertical"));
    grid->addWidget(Check1, row++, 0, 1, 3);
    auto* verticalOptions = new QHBoxLayout;
    // values() does not read this group. The choice reaches the rule through the unit text that
    // connectUnitOptions() writes into Label21.
    QButtonGroup* opall =
        makeGroup(this, page, "opall", {QStringLiteral("Lenght"), QStringLiteral("Percent")}, 0, verticalOptions);
    grid->addLayout(verticalOptions, row++, 0, 1, 3);
    auto* Text8 = makeSpinner(page, "Text8", QStringLiteral("Vertical"));
    auto* Label21 = makeUnit(page, "Label21", QStringLiteral("Vertical"));
    grid->addWidget(Text8, row, 0, 1, 2);
    grid->addWidget(Label21, row++, 2);
    connectUnitOptions(opall, Label21, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Horizontal"), page), row, 0);
    grid->addWidget(makeCombo(page, "cmbHoriz", cssLists::horizontalAligns, QStringLiteral("Horizontal")), row++, 1, 1, 2);
    auto* Check2 = makeCheck(page, "Check2", QStringLiteral("Word Spacing"));
    auto* Text9 = makeSpinner(page, "Text9", QStringLiteral("Word Spacing"));
    grid->addWidget(Check2, row, 0);
    grid->addWidget(Text9, row++, 1, 1, 2);
    auto* Check3 = makeCheck(page, "Check3", QStringLiteral("Letter Spacing"));
    auto* Text10 = makeSpinner(page, "Text10", QStringLiteral("Letter Spacing"));
    grid->addWidget(Check3, row, 0);
    grid->addWidget(Text10, row++, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Float"), page), row, 0);
    grid->addWidget(makeCombo(page, "Combo12", cssLists::floats, QStringLiteral("Float")), row++, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Clear"), page), row, 0);
    grid->addWidget(makeCombo(page, "Combo13", cssLists::clears, QStringLiteral("Clear")), row++, 1, 1, 2);
    // `row` is now the first unused row; stretching it takes the spare height and keeps the
    // controls together at the top.
    grid->setRowStretch(row, 1);

    // Called once for the start state and then connected to the check box. The pointers are
    // captured by value, because the local variables are gone by the time the signal fires.
    const auto vertical = [opall, Text8, Label21](bool on) {
        setGroupEnabled(opall, on);
        Text8->setEnabled(on);
        Label21->setEnabled(on);
    };
    vertical(false);
    Text9->setEnabled(false);
    Text10->setEnabled(false);
    connect(Check1, &QCheckBox::toggled, this, vertical);
    connect(Check2, &QCheckBox::toggled, Text9, &QWidget::setEnabled);
    connect(Check3, &QCheckBox::toggled, Text10, &QWidget::setEnabled);
    return page;
}

namespace {

// Rows of check box, "Absolute"/"Percent", value box and unit.
struct BoxRow {
    // `check`, `group`, `box` and `unit` are object names that values() repeats, so a rename has
    // to be made in both places. `selected` is the option chosen at the start, -1 for none.
    const char* check;
    const char* caption;
    const char* group;
    const char* box;
    const char* unit;
    int selected;
};

} // namespace

// Lays out one grid row per entry for the margin and padding pages. `row` is a reference, so the
// caller goes on below the last row added. `owner` is the dialog, to which the button groups
// belong.
static void addBoxRows(QWidget* owner, QWidget* page, QGridLayout* grid, int& row, std::initializer_list<BoxRow> rows)
{
    for (const BoxRow& r : rows) {
        const QString caption = QString::fromLatin1(r.caption);
        grid->addWidget(makeCheck(page, r.check, caption), row, 0);
        auto* options = new QHBoxLayout;
        QButtonGroup* group =
            makeGroup(owner, page, r.group, {QStringLiteral("Absolute"), QStringLiteral("Percent")}, r.selected, options);
        grid->addLayout(options, row, 1);
        // The padding captions end in a space ("Left "); trimming keeps it out of the accessible
        // names.
        grid->addWidget(makeSpinner(page, r.box, caption.trimmed()), row, 2);
        auto* unit = makeUnit(page, r.unit, caption.trimmed());
        grid->addWidget(unit, row, 3);
        connectUnitOptions(group, unit, 0, 1);
        ++row;
    }
}

// The rows follow the order of the margins array, but values() assembles that array by object
// name, so moving a row here changes just the layout.
QWidget* frmCSS2::buildMarginsPage()
{
    QGroupBox* page = makePage(cssCategory::Margins);
    auto* grid = new QGridLayout(page);
    int row = 0;
    addBoxRows(this, page, grid, row,
               {{"Check4", "Left Margin", "optLeft", "Text11", "Label27", 0},
                {"Check5", "Right Margin", "optRight", "Text12", "Label28", 0},
                {"Check6", "Top Margin", "optTop", "Text13", "Label29", 0},
                {"Check7", "Bottom Margin", "optBottom", "Text14", "Label30", 0},
                {"Check8", "Width", "optWidth", "Text15", "Label31", 0},
                {"Check9", "Height", "optheight", "Text16", "Label32", 0}});
    grid->setRowStretch(row, 1);
    return page;
}

// Left and right padding start with no option chosen and so yield option -1 until one is clicked;
// top and bottom start with Absolute.
QWidget* frmCSS2::buildPaddingPage()
{
    QGroupBox* page = makePage(cssCategory::Padding);
    auto* grid = new QGridLayout(page);
    int row = 0;
    addBoxRows(this, page, grid, row,
               {{"Check10", "Left ", "padleft", "Text17", "Label33", -1},
                {"Check11", "Right ", "padright", "Text18", "Label34", -1},
                {"Check12", "Top ", "padtop", "Text19", "Label35", 0},
                {"Check13", "Bottom ", "padbot", "Text20", "Label36", 0}});
    grid->addWidget(new QLabel(QStringLiteral("Cursor:"), page), row, 0);
    grid->addWidget(makeCombo(page, "cmbCurr", cssLists::cursors, QStringLiteral("Cursor:")), row++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Filter:"), page), row, 0);
    auto* filter = makeCombo(page, "cmbFilter", cssLists::filters, QStringLiteral("Filter:"));
    filter->setMinimumContentsLength(16);
    // Sizes the box by the 16 characters set above instead of by its longest entry, so that long
    // filter texts do not widen the page.
    filter->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    grid->addWidget(filter, row++, 1, 1, 3);
    auto* Frame25 = new QGroupBox(QStringLiteral("List"), page);
    auto* list = new QGridLayout(Frame25);
    list->addWidget(new QLabel(QStringLiteral("Position:"), Frame25), 0, 0);
    list->addWidget(makeCombo(Frame25, "Combo21", cssLists::listPositions, QStringLiteral("Position:")), 0, 1, 1, 2);
    list->addWidget(new QLabel(QStringLiteral("Type:"), Frame25), 1, 0);
    list->addWidget(makeCombo(Frame25, "Combo20", cssLists::listTypes, QStringLiteral("Type:")), 1, 1, 1, 2);
    list->addWidget(new QLabel(QStringLiteral("Bullet Image:"), Frame25), 2, 0);
    auto* txtBull = new QLineEdit(Frame25);
    txtBull->setObjectName(QStringLiteral("txtBull"));
    txtBull->setAccessibleName(QStringLiteral("Bullet Image:"));
    auto* Toolbar3 = new QToolButton(Frame25);
    Toolbar3->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    Toolbar3->setAccessibleName(QStringLiteral("Browse"));
    Toolbar3->setToolTip(QStringLiteral("Browse"));
    list->addWidget(txtBull, 2, 1);
    list->addWidget(Toolbar3, 2, 2);
    grid->addWidget(Frame25, row++, 0, 1, 4);
    grid->setRowStretch(row, 1);
    connect(Toolbar3, &QToolButton::clicked, this, [this, txtBull] { pickImage(txtBull); });
    return page;
}

// Each side takes two rows: check box and options, then width keyword, value, unit, style, colour
// check box and colour button. At the start Bottom has Fixed chosen and the other three have no
// option.
QWidget* frmCSS2::buildBorderPage()
{
    QGroupBox* page = makePage(cssCategory::Border);
    auto* grid = new QGridLayout(page);
    const struct {
        const char* check;
        const char* caption;
        const char* group;
        const char* keyword;
        const char* box;
        const char* unit;
        const char* style;
        const char* color;
        int selected;
    } sides[] = {{"Check14", "Left", "bordleft", "Combo2", "Text21", "lbl1", "Combo14", "col1", -1},
                 {"Check15", "Right", "bordright", "Combo11", "Text22", "lbl2", "Combo15", "col2", -1},
                 {"Check16", "Top", "bordtop", "Combo18", "Text23", "lbl3", "Combo16", "col3", -1},
                 {"Check17", "Bottom", "bordbot", "Combo19", "Text24", "lbl4", "Combo17", "col4", 0}};
    int row = 0;
    // The index is also the position in lblCol2, which values() reads as left, right, top, bottom.
    // Reordering `sides` without changing values() would therefore swap the border colours.
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& s = sides[i];
        const QString caption = QString::fromLatin1(s.caption);
        grid->addWidget(makeCheck(page, s.check, caption), row, 0);
        auto* options = new QHBoxLayout;
        QButtonGroup* group = makeGroup(this, page, s.group,
                                        {QStringLiteral("Fixed"), QStringLiteral("Absolute"), QStringLiteral("Percent")},
                                        s.selected, options);
        grid->addLayout(options, row++, 1, 1, 4);
        grid->addWidget(makeCombo(page, s.keyword, cssLists::borderWidths, caption + QStringLiteral(" width")), row, 1);
        grid->addWidget(makeSpinner(page, s.box, caption + QStringLiteral(" width")), row, 2);
        auto* unit = makeUnit(page, s.unit, caption);
        grid->addWidget(unit, row, 3);
        // Fixed is index 0 here, so Absolute and Percent are 1 and 2. Choosing Fixed leaves the
        // unit as it was.
        connectUnitOptions(group, unit, 1, 2);
        grid->addWidget(makeCombo(page, s.style, cssLists::borderStyles, caption + QStringLiteral(" style")), row, 4);
        grid->addWidget(makeCheck(page, s.color, QStringLiteral("Color")), row, 5);
        // The names run from lblCol20 to lblCol23. The temporary byte array behind constData()
        // lives until the end of this statement, and makeColorLabel() has turned it into a QString
        // by then.
        lblCol2[i] = makeColorLabel(page, QStringLiteral("lblCol2%1").arg(i).toLatin1().constData(),
                                    caption + QStringLiteral(" border color"), QStringLiteral("#FFFFFF"), true);
        grid->addWidget(lblCol2[i], row++, 6);
        connect(lblCol2[i], &QPushButton::clicked, this, [this, i] { pickColor(lblCol2[i]); });
    }
    grid->setRowStretch(row, 1);
    return page;
}

QWidget* frmCSS2::buildLayerPage()
{
    QGroupBox* page = makePage(cssCategory::Layer);
    auto* grid = new QGridLayout(page);
    int row = 0;
    // Adds a caption, its value box and, where given, a unit, then moves to the next row. Z-index,
    // type, visibility and overflow have no unit, so their third column stays empty.
    const auto addRow = [&](const char* caption, QWidget* value, QWidget* unit = nullptr) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), page), row, 0);
        grid->addWidget(value, row, 1);
        if (unit)
            grid->addWidget(unit, row, 2);
        ++row;
    };
    addRow("Type:", makeCombo(page, "cmbLayTyp", cssLists::layerTypes, QStringLiteral("Type:")));
    addRow("Visibilty:", makeCombo(page, "cmbLayVis", cssLists::visibilities, QStringLiteral("Visibilty:")));
    addRow("Width:", makeCombo(page, "cmbLayW", cssLists::layerValues, QStringLiteral("Width:")),
           makeUnit(page, "cmbLayWun", QStringLiteral("Width")));
    addRow("Height:", makeCombo(page, "cmbLayH", cssLists::layerValues, QStringLiteral("Height:")),
           makeUnit(page, "cmbLayHun", QStringLiteral("Height")));
    addRow("Overflow:", makeCombo(page, "cmpOvwerf", cssLists::overflows, QStringLiteral("Overflow:")));
    addRow("Z-Index:", makeCombo(page, "cmpZind", cssLists::layerValues, QStringLiteral("Z-Index:")));

    const QStringList edges = {QStringLiteral("Left:"), QStringLiteral("Right:"), QStringLiteral("Top:"),
                               QStringLiteral("Bottom:")};
    // Builds a check box and below it a frame with four pairs of value and unit. Their names are
    // the base plus the edge index, 0 left to 3 bottom: the top edge of the placement is
    // "cmbPlac2" with "cmbPlacun2". values() puts the same names together.
    const auto edgeFrame = [&](const char* check, const char* caption, const char* frame, const char* value,
                               const char* unit) {
        auto* box = makeCheck(page, check, QString::fromLatin1(caption));
        grid->addWidget(box, row++, 0, 1, 3);
        auto* values = new QFrame(page);
        values->setObjectName(QString::fromLatin1(frame));
        auto* layout = new QGridLayout(values);
        for (int i = 0; i < 4; ++i) {
            const QString name = QString::fromLatin1(caption) + QLatin1Char(' ') + edges.at(i);
            layout->addWidget(new QLabel(edges.at(i), values), i, 0);
            layout->addWidget(makeCombo(values, QStringLiteral("%1%2").arg(QLatin1String(value)).arg(i).toLatin1().constData(),
                                        cssLists::layerValues, name),
                              i, 1);
            layout->addWidget(makeUnit(values, QStringLiteral("%1%2").arg(QLatin1String(unit)).arg(i).toLatin1().constData(), name),
                              i, 2);
        }
        // Disabling the frame disables the eight boxes inside it at once, so the check box needs
        // to drive just this one widget.
        values->setEnabled(false);
        grid->addWidget(values, row++, 0, 1, 3);
        connect(box, &QCheckBox::toggled, values, &QWidget::setEnabled);
    };
    edgeFrame("Check18", "Placement", "Frame26", "cmbPlac", "cmbPlacun");
    edgeFrame("Check19", "Clip", "Frame27", "cmbClip", "cmpClipun");
    grid->setRowStretch(row, 1);
    return page;
}

// A mouse press is not used up: after the list is hidden the event goes on, and the click still
// places the cursor in the name box. A key press stops here when fontPanelKey() has handled it.
bool frmCSS2::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the name box or its group puts the family list away.
    if (event->type() == QEvent::MouseButtonPress && (watched == txtFont || watched->objectName() == u"Frame3"))
        fntList1->hide();
    if (event->type() == QEvent::KeyPress && (watched == fntList1 || watched == txtFont1)
        && fontPanelKey(watched, static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

// The caption of the current tree item, or an empty text when there is none.
QString frmCSS2::category() const
{
    const QTreeWidgetItem* item = TR1->currentItem();
    return item ? item->text(0) : QString();
}

// Takes a fresh snapshot of the controls on all pages, not just the visible one. Disabled controls
// are read as well, so a value typed before its check box was cleared is still in the result; the
// flags and option indexes go along with it for the rule functions to decide by. A new control
// needs its object name here as well as in its build method.
CssWizardValues frmCSS2::values() const
{
    CssWizardValues v;
    v.selectorKind = option("optGen");
    v.name = text("Text1");
    v.tag = text("Combo1");
    v.includeTag = checked("chkInlTag");

    v.fontName = txtFont->text();
    v.genericFamily = cmbGeneric->currentText();
    v.sizeOption = option("Option1");
    v.absoluteSize = text("cmbAbs");
    v.relativeSize = text("cmbRel");
    v.weight = text("Combo3");
    v.fontStyle = text("Combo4");
    v.decoration = text("Combo5");
    v.transform = text("Combo6");
    v.variant = text("Combo7");

    // The colour page's buttons have no text, so these two come from the members that pickColor()
    // updates.
    v.color = ColorValue;
    v.background = BackgroundColorValue;
    v.image = text("txtSlika");
    v.repeat = text("Combo8");
    v.attachment = text("cmbAtt");
    v.positionOption = option("Option2");
    v.x = text("txtX");
    v.y = text("txtY");
    v.positionUnit = text("Label15");
    v.horizontalKeyword = text("Combo9");
    v.verticalKeyword = text("Combo10");

    v.indentOption = option("optInd");
    v.indent = text("Text6");
    v.indentUnit = text("Label19");
    v.lineOption = option("optLine");
    v.lineHeight = text("Text7");
    v.lineUnit = text("Label20");
    v.vertical = checked("Check1");
    v.verticalValue = text("Text8");
    v.verticalUnit = text("Label21");
    v.horizontalAlign = text("cmbHoriz");
    v.wordSpacing = checked("Check2");
    v.wordSpacingValue = text("Text9");
    v.letterSpacing = checked("Check3");
    v.letterSpacingValue = text("Text10");
    v.floatValue = text("Combo12");
    v.clear = text("Combo13");

    // The braces fill CssBoxValue by position: checked, option, value, unit. Changing the field
    // order in the struct means changing it here too.
    const auto box = [this](const char* check, const char* group, const char* value, const char* unit) {
        return CssBoxValue{checked(check), option(group), text(value), text(unit)};
    };
    // The position in the array carries the meaning: left, right, top, bottom, width, height. The
    // padding below uses the first four in the same order.
    v.margins = {box("Check4", "optLeft", "Text11", "Label27"),   box("Check5", "optRight", "Text12", "Label28"),
                 box("Check6", "optTop", "Text13", "Label29"),    box("Check7", "optBottom", "Text14", "Label30"),
                 box("Check8", "optWidth", "Text15", "Label31"),  box("Check9", "optheight", "Text16", "Label32")};
    v.padding = {box("Check10", "padleft", "Text17", "Label33"), box("Check11", "padright", "Text18", "Label34"),
                 box("Check12", "padtop", "Text19", "Label35"), box("Check13", "padbot", "Text20", "Label36")};
    v.cursor = text("cmbCurr");
    v.filter = text("cmbFilter");
    v.listPosition = text("Combo21");
    v.listType = text("Combo20");
    v.bulletImage = text("txtBull");

    // The colour is passed as a button, not a name, because its text is the stored value. As with
    // the boxes, the order of the arguments follows the fields of CssBorderValue.
    const auto side = [this](const char* check, const char* group, const char* keyword, const char* value,
                             const char* unit, const char* style, const char* colorCheck, const QPushButton* color) {
        return CssBorderValue{checked(check), option(group), text(keyword), text(value), text(unit), text(style),
                              checked(colorCheck), color->text()};
    };
    v.borders = {side("Check14", "bordleft", "Combo2", "Text21", "lbl1", "Combo14", "col1", lblCol2[0]),
                 side("Check15", "bordright", "Combo11", "Text22", "lbl2", "Combo15", "col2", lblCol2[1]),
                 side("Check16", "bordtop", "Combo18", "Text23", "lbl3", "Combo16", "col3", lblCol2[2]),
                 side("Check17", "bordbot", "Combo19", "Text24", "lbl4", "Combo17", "col4", lblCol2[3])};

    v.layerType = text("cmbLayTyp");
    v.visibility = text("cmbLayVis");
    v.width = text("cmbLayW");
    v.widthUnit = text("cmbLayWun");
    v.height = text("cmbLayH");
    v.heightUnit = text("cmbLayHun");
    v.overflow = text("cmpOvwerf");
    v.zIndex = text("cmpZind");
    v.placement = checked("Check18");
    v.clip = checked("Check19");
    for (int i = 0; i < 4; ++i) {
        // Returns the byte array itself, so the temporary lives until the end of the statement in
        // which constData() is used; returning the pointer instead would leave it dangling.
        const auto name = [i](const char* base) { return QStringLiteral("%1%2").arg(QLatin1String(base)).arg(i).toLatin1(); };
        v.place[std::size_t(i)] = {text(name("cmbPlac").constData()), text(name("cmbPlacun").constData())};
        v.clipEdges[std::size_t(i)] = {text(name("cmbClip").constData()), text(name("cmpClipun").constData())};
    }
    return v;
}

// The leading :: selects the free function; without it the name would resolve to this member,
// which takes no arguments. The current tree item decides which category the rule covers.
QString frmCSS2::DajTagCss() const
{
    return ::DajTagCss(values(), category());
}

// Gives the layer lines whatever category is selected in the tree.
QString frmCSS2::Lejer() const
{
    return ::Lejer(values());
}

// Inserts one rule for the six inline categories together, independent of the tree selection.
void frmCSS2::PraviCSS() const
{
    InsertTextAtCaret(praviCssText(values()));
}

// Reads the controls at the moment of the click, so the preview need not be open or refreshed. The
// dialog is not closed here, which lets the user insert several rules in a row.
void frmCSS2::Command4_Click()
{
    if (category() == cssCategory::StyleHolder)
        WrapSelectionBlock(styleBlockPrefix(), styleBlockSuffix());
    else
        InsertTextAtCaret(DajTagCss());
}

void frmCSS2::setPreviewShown(bool shown)
{
    // Without this test, a call for the state already shown would change the window height a
    // second time.
    if (shown == rtcs->isVisible())
        return;
    // Showing the preview adds its height and one layout gap: with a spacing of 6 that is 80 + 6 =
    // 86 pixels. Hiding takes the same amount off again, so the pages keep their height.
    const int change = rtcs->height() + layout()->spacing();
    rtcs->setVisible(shown);
    refreshButton->setEnabled(shown);
    // Recalculates the minimum size before the resize. When the preview is hidden, the old, larger
    // minimum would otherwise keep the window from shrinking.
    layout()->activate();
    resize(width(), height() + (shown ? change : -change));
    // The grown window stays on the screen, its content scrolled where it is too tall.
    if (shown)
        vm::keepInsideAvailableScreen(this);
}

// Shows the text DajTagCss() gives for the current category. The preview does not follow changes
// by itself, nor does opening it fill it, so it keeps its earlier text until this runs.
void frmCSS2::refreshPreview()
{
    rtcs->setPlainText(DajTagCss());
}
