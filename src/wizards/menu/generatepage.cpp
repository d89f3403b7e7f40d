/*
 * Builds the wizard's last page and hands its buttons' work to a MenuGeneration object, which
 * picks folders, generates, previews and supplies the HTML. Before generating, previewing or
 * copying, stateNow() takes the wizard's state through the callback and lays this page's own
 * widgets over it. The flow object keeps the report, and showReport() copies it to the view after
 * a step that may have changed it.
 */
#include "wizards/menu/generatepage.h"

#include "wizards/menu/menugeneration.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace vm::menu {

namespace {

QToolButton* browseButton(const char* name, const QString& accessibleName, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(QStringLiteral("Browse for Folder"));
    button->setAccessibleName(accessibleName);
    // The style's own icon is the fallback where the desktop has no icon theme with that name.
    button->setIcon(QIcon::fromTheme(QStringLiteral("folder-open"),
                                     button->style()->standardIcon(QStyle::SP_DirOpenIcon)));
    return button;
}

QCheckBox* checkBox(const char* name, const QString& caption, bool checked, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(caption);
    box->setChecked(checked);
    return box;
}

QPushButton* pushButton(const char* name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // The ampersand only marks the shortcut letter, so "&Generate" is announced as "Generate".
    button->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    return button;
}

QLabel* label(const char* name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    return l;
}

// The report is kept with CR LF; the view shows plain lines.
QString viewText(const QString& report)
{
    return QString(report).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace

// The flow object is made before any widget exists, so it is ready when the signals are connected
// at the end.
MenuGeneratePage::MenuGeneratePage(std::function<MenuState()> currentState, QWidget* parent)
    : QWidget(parent), currentState_(std::move(currentState)), flow_(std::make_unique<MenuGeneration>(this))
{
    setObjectName(QStringLiteral("fmMain3"));
    // A default MenuLook supplies the starting folder name and check marks, so the defaults are
    // kept in one place.
    const MenuLook design;

    auto* Label40 = label("Label40", QStringLiteral("Basic Folder (required):"), this);
    txtBFolder_ = new QLineEdit(this);
    txtBFolder_->setObjectName(QStringLiteral("txtBFolder"));
    txtBFolder_->setAccessibleName(QStringLiteral("Basic Folder (required):"));
    Label40->setBuddy(txtBFolder_);
    Command11_ = browseButton("Command11", QStringLiteral("Browse for basic folder"), this);

    imagesFrame_ = new QGroupBox(QStringLiteral("Images Folder"), this);
    imagesFrame_->setObjectName(QStringLiteral("frmImages"));
    // The default name is set before textChanged is connected, so it doesn't reach the flow as an
    // edit.
    txtFolder_ = new QLineEdit(design.txtFolder, imagesFrame_);
    txtFolder_->setObjectName(QStringLiteral("txtFolder"));
    txtFolder_->setAccessibleName(QStringLiteral("Images Folder"));
    Command8_ = browseButton("Command8", QStringLiteral("Browse for images folder"), imagesFrame_);
    // The help text comes from outside this page; the label is kept in a field because
    // imageOptionsChanged() recolours it.
    lblImg_ = label("lblImg", imagesFolderHelpText(), imagesFrame_);
    Check2_ = checkBox("Check2", QStringLiteral("Copy menu images into selected folder"), design.Check2, imagesFrame_);
    Label34_ = label("Label34",
                     QStringLiteral("(The existing images will be overwritten. Note that arrow icons are "
                                    "copied even if you disable images in Top or Sub menus.)"),
                     imagesFrame_);

    chkMMImg_ = checkBox("chkMMImg", QStringLiteral("Enable Top Menu images"), design.chkMMImg, this);
    chkSBImg_ = checkBox("chkSBImg", QStringLiteral("Enable Sub Menu images"), design.chkSBImg, this);
    chkArrD_ = checkBox("chkArrD", QStringLiteral("Enable down arrow image in horizontal Main Menu items"),
                        design.chkArrD, this);

    auto* Label35 = label("Label35", QStringLiteral("Report:"), this);
    rtRep_ = new QPlainTextEdit(this);
    rtRep_->setObjectName(QStringLiteral("rtRep"));
    rtRep_->setAccessibleName(QStringLiteral("Report:"));
    rtRep_->setReadOnly(true);
    Label35->setBuddy(rtRep_);

    Command6_ = pushButton("Command6", QStringLiteral("&Generate"), this);
    Command9_ = pushButton("Command9", QStringLiteral("&Preview..."), this);
    Command10_ = pushButton("Command10", QStringLiteral("&Copy HTML"), this);

    auto* basicRow = new QHBoxLayout;
    basicRow->addWidget(txtBFolder_, 1);
    basicRow->addWidget(Command11_);
    auto* imagesRow = new QHBoxLayout;
    imagesRow->addWidget(txtFolder_, 1);
    imagesRow->addWidget(Command8_);
    auto* frameLayout = new QVBoxLayout(imagesFrame_);
    frameLayout->addLayout(imagesRow);
    frameLayout->addWidget(lblImg_);
    frameLayout->addWidget(Check2_);
    frameLayout->addWidget(Label34_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command6_);
    buttons->addWidget(Command9_);
    buttons->addWidget(Command10_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label40);
    layout->addLayout(basicRow);
    layout->addWidget(chkMMImg_);
    layout->addWidget(chkSBImg_);
    layout->addWidget(chkArrD_);
    layout->addWidget(imagesFrame_);
    layout->addWidget(Label35);
    layout->addWidget(rtRep_, 1);
    layout->addLayout(buttons);

    connect(Command11_, &QToolButton::clicked, this, &MenuGeneratePage::browseBasicFolder);
    connect(Command8_, &QToolButton::clicked, this, &MenuGeneratePage::browseImagesFolder);
    // textChanged also fires for setText(), so a folder picked with the browse button reaches the
    // flow just like a typed one.
    connect(txtFolder_, &QLineEdit::textChanged, this, [this](const QString& text) { flow_->imagesFolderEdited(text); });
    // clicked fires for the user's clicks and not for setChecked(), so code that sets these boxes
    // must call imageOptionsChanged() itself.
    connect(chkMMImg_, &QCheckBox::clicked, this, &MenuGeneratePage::imageOptionsChanged);
    connect(chkSBImg_, &QCheckBox::clicked, this, &MenuGeneratePage::imageOptionsChanged);
    connect(Command6_, &QPushButton::clicked, this, &MenuGeneratePage::generate);
    connect(Command9_, &QPushButton::clicked, this, &MenuGeneratePage::preview);
    connect(Command10_, &QPushButton::clicked, this, &MenuGeneratePage::copyHtml);
}

MenuGeneratePage::~MenuGeneratePage() = default;

// Writes just the five fields this page has widgets for and leaves the rest of `look` as the
// caller filled it, so it must run after the look snapshot is taken.
void MenuGeneratePage::fillLook(MenuLook& look) const
{
    look.txtFolder = txtFolder_->text();
    look.Check2 = Check2_->isChecked();
    look.chkMMImg = chkMMImg_->isChecked();
    look.chkSBImg = chkSBImg_->isChecked();
    look.chkArrD = chkArrD_->isChecked();
}

bool MenuGeneratePage::previewMode() const
{
    return flow_->previewMode();
}

QString MenuGeneratePage::reportText() const
{
    return flow_->report();
}

MenuState MenuGeneratePage::stateNow() const
{
    // Calling an empty std::function throws, so a page without a callback starts from a default
    // state.
    MenuState state = currentState_ ? currentState_() : MenuState{};
    // Repeated here even though the wizard's currentState() does the same, so the result is right
    // whatever the callback fills in.
    fillLook(state.look);
    state.previewMode = flow_->previewMode();
    return state;
}

// The view holds only a copy, so this must follow each flow call that can change the report.
void MenuGeneratePage::showReport()
{
    rtRep_->setPlainText(viewText(flow_->report()));
}

void MenuGeneratePage::browseBasicFolder()
{
    // The current text goes in and whatever comes back replaces it, so the flow decides what the
    // field holds after the dialog.
    txtBFolder_->setText(flow_->browseBasicFolder(txtBFolder_->text()));
}

void MenuGeneratePage::browseImagesFolder()
{
    // No name back means the field keeps its text.
    if (const std::optional<QString> name = flow_->browseImagesFolder())
        txtFolder_->setText(*name);
}

// With no pictures at all the images folder has nothing to hold.
void MenuGeneratePage::imageOptionsChanged()
{
    // One of the two boxes is enough to keep the frame usable; chkArrD has no part in this.
    const bool pictures = chkMMImg_->isChecked() || chkSBImg_->isChecked();
    imagesFrame_->setEnabled(pictures);
    const QString colour = pictures ? QStringLiteral("color: rgb(0, 0, 0);") : QStringLiteral("color: rgb(128, 128, 128);");
    // A style sheet colour applies to disabled labels too, so the grey has to be set here and not
    // left to setEnabled().
    lblImg_->setStyleSheet(colour);
    Label34_->setStyleSheet(colour);
    // The report is dropped only when the last picture option goes off; turning one on leaves it
    // in place.
    if (!pictures) {
        flow_->clearReport();
        showReport();
    }
}

void MenuGeneratePage::generate()
{
    // The basic folder is not among the fields fillLook() writes, so it is passed on its own. The
    // report is shown whatever the outcome.
    flow_->generate(stateNow(), txtBFolder_->text());
    showReport();
}

void MenuGeneratePage::preview()
{
    // Takes no folder, unlike generate(), so the text in txtBFolder plays no part in this call.
    flow_->preview(stateNow());
    showReport();
}

void MenuGeneratePage::copyHtml()
{
    // Without a result the clipboard keeps what it had, since it is cleared only once there is
    // text to put there. The report view is not refreshed here.
    if (const std::optional<QString> bar = flow_->copyHtml(stateNow())) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(*bar);
    }
}

} // namespace vm::menu
