/*
 * Collects a menu caption with its link and a table of submenu rows, and hands them to the
 * callback given at construction. The constructor builds the widgets once; showFor then sets the
 * mode, empties the input and shows the dialog without blocking, so the answer arrives later
 * through ok. There the texts are cleaned, checked and passed on, and the dialog hides, which
 * keeps the object and its list of used links for another showFor. Rejecting the dialog deletes
 * it, so a caller must not use its pointer after that.
 */
#include "wizards/menu/frmmenunaslov.h"

#include "document/markuppath.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/nestedloop.h"
#include "wizards/filelink.h"
#include "settings/listutils.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vm::menu {

namespace {
// Caption of a row added with the Enter key; the "+" button adds a blank row instead.
const QString kNewItem = QStringLiteral("New Item");
constexpr int kCaptionColumnWidth = 133; // 2000 twips
}

frmMenuNaslov::frmMenuNaslov(QWidget* wizard, Confirm confirm) : QDialog(wizard), m_confirm(std::move(confirm))
{
    setObjectName(QStringLiteral("frmMenuNaslov"));
    setWindowTitle(QStringLiteral("Add Menus"));
    setModal(false);
    build();
    // Cancel, Escape and the close box all discard the dialog; the next showing starts afresh.
    connect(this, &QDialog::rejected, this, &QObject::deleteLater);
    // Needs the widgets from build, so it comes last.
    resetInput();
}

void frmMenuNaslov::build()
{
    Frame1 = new QGroupBox(QStringLiteral("Menu menu caption required"), this);
    auto* label1 = new QLabel(QStringLiteral("Caption:"), Frame1);
    txtNaslov = new QLineEdit(Frame1);
    txtNaslov->setObjectName(QStringLiteral("txtNaslov"));
    txtNaslov->setAccessibleName(QStringLiteral("Caption"));
    label1->setBuddy(txtNaslov);
    auto* label2 = new QLabel(QStringLiteral("Link:"), Frame1);
    txtLink = new QComboBox(Frame1);
    txtLink->setObjectName(QStringLiteral("txtLink"));
    txtLink->setAccessibleName(QStringLiteral("Link"));
    txtLink->setEditable(true);
    // Enter in the field must not add half-typed text to the list; ok adds the link once the input
    // has passed its check.
    txtLink->setInsertPolicy(QComboBox::NoInsert);
    // The blank entry comes first because resetInput selects index 0.
    txtLink->addItems({QString(), QStringLiteral("http://"), QStringLiteral("mailto:")});
    label2->setBuddy(txtLink);
    Check1 = new QCheckBox(QStringLiteral("&Use relative path to local files"), Frame1);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setChecked(true);
    Command5 = new QToolButton(Frame1);
    Command5->setObjectName(QStringLiteral("Command5"));
    Command5->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    Command5->setToolTip(QStringLiteral("Local File"));
    Command5->setAccessibleName(QStringLiteral("Local File"));
    auto* top = new QGridLayout(Frame1);
    top->addWidget(label1, 0, 0);
    top->addWidget(txtNaslov, 0, 1, 1, 2);
    top->addWidget(label2, 1, 0);
    top->addWidget(txtLink, 1, 1);
    top->addWidget(Command5, 1, 2);
    top->addWidget(Check1, 2, 1, 1, 2);
    top->setColumnStretch(1, 1);

    auto* frame2 = new QGroupBox(QStringLiteral("Use right mouse to open edit menu"), this);
    auto* label3 = new QLabel(QStringLiteral("Add SubMenus"), frame2);
    Command3 = new QPushButton(QStringLiteral("+"), frame2);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setToolTip(QStringLiteral("Add SubMenu"));
    Command3->setAccessibleName(QStringLiteral("Add SubMenu"));
    Command4 = new QPushButton(QStringLiteral("-"), frame2);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setToolTip(QStringLiteral("Remove SubMenu"));
    Command4->setAccessibleName(QStringLiteral("Remove SubMenu"));
    for (QPushButton* b : {Command3, Command4}) {
        // Push buttons in a dialog are auto-default and would take over Enter while focused; this
        // leaves it to OK.
        b->setAutoDefault(false);
        b->setFixedWidth(32);
    }
    MSF1 = new QTableWidget(1, 2, frame2);
    MSF1->setObjectName(QStringLiteral("MSF1"));
    MSF1->setAccessibleName(QStringLiteral("Add SubMenus"));
    MSF1->setHorizontalHeaderLabels({QStringLiteral("Caption"), QStringLiteral("Link")});
    MSF1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    MSF1->horizontalHeader()->setStretchLastSection(true);
    MSF1->verticalHeader()->hide();
    MSF1->setColumnWidth(0, kCaptionColumnWidth);
    MSF1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing goes into the current cell.
    MSF1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    MSF1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter sees keys sent to the table itself; an open cell editor is a widget of its own
    // and gets its keys first.
    MSF1->installEventFilter(this);
    auto* rowsLayout = new QGridLayout(frame2);
    rowsLayout->addWidget(label3, 0, 0);
    rowsLayout->addWidget(Command3, 0, 1);
    rowsLayout->addWidget(Command4, 0, 2);
    rowsLayout->addWidget(MSF1, 1, 0, 1, 3);
    rowsLayout->setColumnStretch(0, 1);

    auto* buttons = new QDialogButtonBox(this);
    Command1 = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    Command2->setObjectName(QStringLiteral("Command2"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(frame2, 1);
    layout->addWidget(buttons);
    resize(360, 380);

    connect(Command1, &QPushButton::clicked, this, &frmMenuNaslov::ok);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Command3, &QPushButton::clicked, this, [this] { appendRow(QString()); });
    connect(Command4, &QPushButton::clicked, this, &frmMenuNaslov::removeRow);
    connect(Command5, &QToolButton::clicked, this, &frmMenuNaslov::chooseLocalFile);
    connect(Check1, &QCheckBox::toggled, this, [this](bool relative) {
        // A link typed by hand has no path behind it and stays as it is. After a file was chosen,
        // the link is rebuilt from the kept path, replacing the text in the field.
        if (!m_localFile.isEmpty())
            txtLink->setEditText(vm::fileLink(m_localFile, relative, savedActiveDocumentPath()));
    });
    connect(MSF1, &QTableWidget::customContextMenuRequested, this, &frmMenuNaslov::showEditMenu);
    // Whatever way text reaches a cell, control characters stay out of the generated script.
    connect(MSF1, &QTableWidget::itemChanged, this, [](QTableWidgetItem* item) {
        const QString clean = withoutControlCharacters(item->text());
        // Writing the text raises itemChanged again; the nested call finds nothing left to strip
        // and ends there.
        if (clean != item->text())
            item->setText(clean);
    });
}

void frmMenuNaslov::showFor(AddMode mode)
{
    m_mode = mode;
    resetInput();
    // In the other mode the caption and link cannot be edited and stay as empty as resetInput left
    // them, so ok passes them on blank.
    Frame1->setEnabled(mode == AddMode::TopItem);
    MSF1->setEnabled(true);
    show();
    raise();
    activateWindow();
}

void frmMenuNaslov::resetInput()
{
    vm::RemoveComboDuplicates(txtLink);
    // Clearing comes in addition to the row count, because setRowCount(1) alone would keep the
    // texts of the first row.
    MSF1->clearContents();
    MSF1->setRowCount(1);
    MSF1->setCurrentCell(0, 0);
    txtLink->setCurrentIndex(0);
    txtLink->setEditText(QString());
    txtNaslov->clear();
    // Without this, toggling Check1 in the next showing would bring back the link of the file
    // chosen before. The box itself keeps its state.
    m_localFile.clear();
}

// Takes a snapshot of the table in row order. Blank rows are included, leaving menuInputError to
// judge them.
QVector<MenuRow> frmMenuNaslov::rows() const
{
    QVector<MenuRow> rows;
    const auto text = [this](int r, int c) {
        const QTableWidgetItem* item = MSF1->item(r, c);
        // A cell nobody has filled has no item at all and counts as empty text.
        return item ? withoutControlCharacters(item->text()) : QString();
    };
    for (int r = 0; r < MSF1->rowCount(); ++r)
        rows.append({text(r, 0), text(r, 1)});
    return rows;
}

// The row goes to the end and the current cell stays where it was. A row without a caption gets no
// items, which rows and setCell both allow for.
void frmMenuNaslov::appendRow(const QString& caption)
{
    const int row = MSF1->rowCount();
    MSF1->insertRow(row);
    if (!caption.isEmpty())
        MSF1->setItem(row, 0, new QTableWidgetItem(caption));
}

void frmMenuNaslov::removeRow()
{
    // The last row is emptied rather than removed, so the table keeps a row to type into.
    if (MSF1->rowCount() <= 1) {
        for (int column = 0; column < 2; ++column) {
            if (QTableWidgetItem* item = MSF1->item(0, column))
                item->setText(QString());
        }
        return;
    }
    const int row = MSF1->currentRow();
    // With no current row the index is -1 and nothing is removed.
    if (row >= 0)
        MSF1->removeRow(row);
}

void frmMenuNaslov::setCell(const QString& text)
{
    const int row = MSF1->currentRow();
    const int column = MSF1->currentColumn();
    if (row < 0 || column < 0)
        return;
    // An existing item is reused; otherwise a new one is made, and the table takes ownership of
    // it.
    if (QTableWidgetItem* item = MSF1->item(row, column))
        item->setText(text);
    else
        MSF1->setItem(row, column, new QTableWidgetItem(text));
}

// Returning true swallows the key. Enter would otherwise travel on and could press the default OK
// button while the user is still adding rows.
bool frmMenuNaslov::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MSF1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            appendRow(kNewItem);
            return true;
        }
        if (key == Qt::Key_Delete) {
            setCell(QString());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The position serves to place the menu; its commands act on the table's current cell. The
// position is relative to the viewport, below the header, so it is mapped from there.
void frmMenuNaslov::showEditMenu(const QPoint& at)
{
    QMenu menu(this);
    menu.addAction(QStringLiteral("&Copy Cell"), this, [this] {
        const QTableWidgetItem* item = MSF1->currentItem();
        // Copying a cell without an item puts empty text on the clipboard, replacing what was
        // there.
        QApplication::clipboard()->setText(item ? item->text() : QString());
    });
    menu.addAction(QStringLiteral("&Paste to Cell"), this, [this] { setCell(QApplication::clipboard()->text()); });
    menu.addSeparator();
    QAction* clear = menu.addAction(QStringLiteral("C&lear Cell"), this, [this] { setCell(QString()); });
    // Shows the key beside the command. While the menu is closed, eventFilter is what handles
    // Delete, since this action lives no longer than the menu.
    clear->setShortcut(QKeySequence::Delete);
    // Declared after the menu it points to, so it is destroyed first; it spans the event loop that
    // exec runs.
    const vm::NestedLoopGuard guard(&menu);
    menu.exec(MSF1->viewport()->mapToGlobal(at));
}

void frmMenuNaslov::chooseLocalFile()
{
    vm::FileDialogRequest request;
    request.filter = QStringLiteral("All Files (*.*)|*.*");
    const vm::FileDialogResult result = vm::dialogs().openFile(this, request);
    if (!result.accepted || result.file().isEmpty())
        return;
    // The plain path is kept beside the link so that Check1 can switch between the relative and
    // absolute forms later. A cancelled choice leaves both path and link alone.
    m_localFile = result.file();
    txtLink->setEditText(vm::fileLink(m_localFile, Check1->isChecked(), savedActiveDocumentPath()));
}

void frmMenuNaslov::ok()
{
    const QString caption = withoutControlCharacters(txtNaslov->text());
    const QString link = withoutControlCharacters(txtLink->currentText());
    const QVector<MenuRow> input = rows();
    // The check comes before the callback, and on an error the dialog stays open with its input
    // intact for correction.
    if (const auto error = menuInputError(m_mode, caption, input)) {
        vm::dialogs().message(this, vm::MsgIcon::Critical, vm::MsgButtons::OK, QStringLiteral("Add Menu Error"), *error);
        return;
    }
    if (m_confirm)
        m_confirm(m_mode, caption, link, input);
    // The link joins the list for later showings; removing duplicates keeps a repeated or blank
    // link from piling up.
    txtLink->addItem(link);
    vm::RemoveComboDuplicates(txtLink);
    // Hiding does not emit rejected, so the deletion connected in the constructor is not
    // triggered.
    hide();
}

}
