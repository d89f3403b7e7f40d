/*
 * Shows the modal properties dialog of an editor and applies the result when the user accepts.
 * runEditorProperties fills a Draft from the editor and from EditorGlobals, and the dialog works
 * on its own copy. Each control writes its change into that copy at once, so OK has nothing to
 * collect and Cancel simply drops it. After OK the values go back slot by slot. Font, colours,
 * styles and options belong to the one editor, while key bindings and macros go to the shared
 * EditorGlobals instance.
 */
#include "editor/editorproperties.h"

#include "editor/editorcontrol.h"
#include "editor/slotmap.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/itemactivate.h"
#include "platform/windows/nestedloop.h"
#include "platform/windows/viewrows.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The dialog edits copies; OK hands them back.
struct Draft {
    EditorFont font;
    // Each is red in the low byte, then green, then blue, or -1 for the default colour.
    std::array<qint32, EditorControl::ColorSlots> colors{};
    std::array<qint32, EditorControl::FontStyleSlots> styles{};
    // Indexed by the EditorOption value; on/off options are held as numbers, 0 for off.
    std::array<int, EditorOptionCount> options{};
    QList<EditorHotKey> bindings;
    QList<EditorMacro> macros;
};

class PropertiesDialog : public QDialog {
public:
    // The draft is in place before the body runs, which matters because the page builders read
    // their first values from it.
    PropertiesDialog(EditorControl* editor, Draft draft) : QDialog(editor), m_draft(std::move(draft))
    {
        setWindowTitle(tr("Editor Properties"));
        auto* tabs = new QTabWidget;
        tabs->addTab(colorsPage(), tr("Colours"));
        tabs->addTab(fontPage(), tr("Font"));
        tabs->addTab(optionsPage(), tr("Options"));
        tabs->addTab(keysPage(), tr("Keys"));
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(tabs);
        layout->addWidget(buttons);
        resize(560, 460);
    }

    // Refers into the dialog, so it has to be read before the dialog is destroyed.
    const Draft& draft() const { return m_draft; }

private:
    // Unpacks the low byte as red: 255 reads "#ff0000" and 16711680 (0xFF0000) reads "#0000ff".
    static QString colorText(qint32 c)
    {
        return c == -1 ? tr("Default") : QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF).name();
    }

    void showColor(int slot)
    {
        auto* item = m_colorTable->item(slot, 1);
        const qint32 c = m_draft.colors[slot];
        item->setText(colorText(c));
        const QColor color(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        // An empty brush hands the cell back to the table's own colours, which also clears what an
        // earlier choice painted.
        item->setBackground(c == -1 ? QBrush() : QBrush(color));
        // Keeps the text readable on dark colours: red 0, green 0, blue 128 has lightness 64, so
        // its text turns white.
        item->setForeground(c != -1 && color.lightness() < 128 ? QBrush(Qt::white) : QBrush());
    }

    QWidget* colorsPage()
    {
        auto* page = new QWidget;
        m_colorTable = new QTableWidget(EditorControl::ColorSlots, 2);
        m_colorTable->setHorizontalHeaderLabels({tr("Element"), tr("Colour")});
        m_colorTable->setAccessibleName(tr("Colours"));
        m_colorTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        m_colorTable->verticalHeader()->hide();
        m_colorTable->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_colorTable->setSelectionMode(QAbstractItemView::SingleSelection);
        // The cells are not typed into; a colour changes through the picker or the Default button,
        // which keep text and draft in step.
        m_colorTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
        for (int slot = 0; slot < EditorControl::ColorSlots; ++slot) {
            m_colorTable->setItem(slot, 0, new QTableWidgetItem(slotmap::colorSlotLabel(slot)));
            // The item has to be in the table before showColor, which looks it up and writes to it
            // without a null check.
            m_colorTable->setItem(slot, 1, new QTableWidgetItem);
            showColor(slot);
        }
        auto* change = new QPushButton(tr("&Change..."));
        auto* byDefault = new QPushButton(tr("&Default"));
        connect(change, &QPushButton::clicked, this, [this] { pickColor(); });
        vm::onItemActivated(m_colorTable, this, [this](const QModelIndex&) { pickColor(); });
        connect(byDefault, &QPushButton::clicked, this, [this] {
            const int slot = m_colorTable->currentRow();
            // The current row is -1 while no row is current, which would index outside the array.
            if (slot >= 0) {
                m_draft.colors[slot] = -1;
                showColor(slot);
            }
        });
        auto* row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(change);
        row->addWidget(byDefault);
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(m_colorTable);
        layout->addLayout(row);
        return page;
    }

    void pickColor()
    {
        const int slot = m_colorTable->currentRow();
        if (slot < 0)
            return;
        const qint32 c = m_draft.colors[slot];
        // A slot at its default has no colour of its own to offer, so the picker opens on white.
        const QColor initial = c == -1 ? QColor(Qt::white) : QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        // Without a choice the slot keeps its value, including -1.
        if (const auto chosen = vm::dialogs().color(this, initial, slotmap::colorSlotLabel(slot))) {
            // Packs in the order colorText unpacks: red 16, green 32, blue 48 gives 16 + 8192 +
            // 3145728 = 3153936. Alpha is dropped.
            m_draft.colors[slot] = chosen->red() | (chosen->green() << 8) | (chosen->blue() << 16);
            showColor(slot);
        }
    }

    QWidget* fontPage()
    {
        auto* page = new QWidget;
        auto* family = new QFontComboBox;
        family->setCurrentFont(QFont(m_draft.font.Name));
        // Shows the stored name itself, even where the font is not installed and the combo box
        // would settle on another family.
        family->setEditText(m_draft.font.Name);
        auto* size = new QDoubleSpinBox;
        size->setRange(4, 72);
        size->setDecimals(2);
        size->setSingleStep(0.25);
        size->setValue(m_draft.font.Size);
        // Connected after the first values are set, so filling the controls does not touch the
        // draft. A stored size of 3 would show as 4, the lowest allowed, while the draft keeps 3
        // until the user changes it.
        connect(family, &QFontComboBox::currentTextChanged, this, [this](const QString& name) { m_draft.font.Name = name; });
        connect(size, &QDoubleSpinBox::valueChanged, this, [this](double v) { m_draft.font.Size = v; });
        auto* form = new QFormLayout;
        form->addRow(tr("&Font:"), family);
        form->addRow(tr("&Size:"), size);

        auto* styles = new QTableWidget(EditorControl::FontStyleSlots, 4);
        styles->setHorizontalHeaderLabels({tr("Element"), tr("Bold"), tr("Italic"), tr("Underline")});
        styles->setAccessibleName(tr("Font styles"));
        styles->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        styles->verticalHeader()->hide();
        styles->setEditTriggers(QAbstractItemView::NoEditTriggers);
        for (int slot = 0; slot < EditorControl::FontStyleSlots; ++slot) {
            styles->setItem(slot, 0, new QTableWidgetItem(slotmap::fontStyleSlotLabel(slot)));
            // Bits 0, 1 and 2 are bold, italic and underline, in columns 1 to 3. A style of 5
            // checks Bold and Underline.
            for (int bit = 0; bit < 3; ++bit) {
                auto* item = new QTableWidgetItem;
                item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
                item->setCheckState((m_draft.styles[slot] & (1 << bit)) ? Qt::Checked : Qt::Unchecked);
                styles->setItem(slot, bit + 1, item);
            }
        }
        // Connected once the table is full, because setting up the cells would otherwise fire it
        // for each of them.
        connect(styles, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
            // Column 0 holds the label and has no bit; it would also make the shift below
            // negative.
            if (item->column() < 1)
                return;
            const int bit = 1 << (item->column() - 1);
            qint32& style = m_draft.styles[item->row()];
            // Changes the one bit and keeps the rest: checking Underline on style 1 gives 5, and
            // unchecking Bold then gives 4.
            style = item->checkState() == Qt::Checked ? (style | bit) : (style & ~bit);
        });
        auto* layout = new QVBoxLayout(page);
        layout->addLayout(form);
        layout->addWidget(styles);
        return page;
    }

    QWidget* optionsPage()
    {
        auto* page = new QWidget;
        auto* form = new QFormLayout(page);
        // The loop index is both the option's number and its place in the draft, and each handler
        // captures it by value so that it keeps its own.
        for (int i = 0; i < EditorOptionCount; ++i) {
            const auto option = EditorOption(i);
            if (slotmap::optionIsBoolean(option)) {
                auto* box = new QCheckBox(slotmap::optionLabel(option));
                box->setChecked(m_draft.options[i]);
                // The draft changes only when the box is toggled, so an untouched option goes back
                // with the exact number it came with.
                connect(box, &QCheckBox::toggled, this, [this, i](bool on) { m_draft.options[i] = on; });
                form->addRow(box);
            } else {
                auto* spin = new QSpinBox;
                // The range comes before the value, since a new spin box stops at 99 and would cut
                // a stored 120 down to that. Tab size runs from 1 to 64, the auto indent mode from
                // 0 to 2, and the other numbers from 0 to 99999.
                spin->setRange(option == EditorOption::TabSize ? 1 : 0,
                               option == EditorOption::AutoIndentMode ? 2 : option == EditorOption::TabSize ? 64 : 99999);
                spin->setValue(m_draft.options[i]);
                connect(spin, &QSpinBox::valueChanged, this, [this, i](int v) { m_draft.options[i] = v; });
                form->addRow(slotmap::optionLabel(option), spin);
            }
        }
        return page;
    }

    // Rebuilds both lists from the draft. The handlers on this page change the draft and then call
    // this, so the lists never need patching row by row.
    void fillKeys()
    {
        vm::emptyView(m_keys);
        for (const int number : editorCommandNumbers()) {
            QStringList keys;
            // A command can have several keys, shown joined by commas, or none, which leaves its
            // cell empty.
            for (const EditorHotKey& b : m_draft.bindings)
                if (b.command == number)
                    keys.append(QKeySequence(b.key).toString(QKeySequence::NativeText));
            auto* item = new QTreeWidgetItem(m_keys, {editorCommandName(number), keys.join(QStringLiteral(", "))});
            // The row carries its command number, so Add and Remove Keys need neither the row's
            // position nor its text.
            item->setData(0, Qt::UserRole, number);
        }
        vm::emptyView(m_macroList);
        // Rows follow the order of the draft's macros, so a row number is also the macro's index.
        // The names come from the position: deleting the first macro turns "Macro 2" into "Macro
        // 1".
        for (int i = 0; i < m_draft.macros.size(); ++i)
            m_macroList->addItem(tr("Macro %1 (%n step(s))", nullptr, int(m_draft.macros[i].size())).arg(i + 1));
    }

    QWidget* keysPage()
    {
        auto* page = new QWidget;
        m_keys = new QTreeWidget;
        m_keys->setHeaderLabels({tr("Command"), tr("Keys")});
        m_keys->setAccessibleName(tr("Commands and keys"));
        m_keys->setRootIsDecorated(false);
        m_keys->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        auto* keyEdit = new QKeySequenceEdit;
        auto* add = new QPushButton(tr("&Add"));
        auto* remove = new QPushButton(tr("&Remove Keys"));
        m_macroList = new QListWidget;
        m_macroList->setMaximumHeight(90);
        auto* deleteMacro = new QPushButton(tr("&Delete Macro"));
        connect(add, &QPushButton::clicked, this, [this, keyEdit] {
            const auto* item = m_keys->currentItem();
            const QKeySequence seq = keyEdit->keySequence();
            if (!item || seq.isEmpty())
                return;
            // Just the first key combination of the sequence counts: typing Ctrl+K, Ctrl+C binds
            // Ctrl+K.
            const QKeyCombination key = seq[0];
            // A key runs one command, so its earlier binding goes first, whichever command had it.
            // The command's other keys stay.
            m_draft.bindings.removeIf([key](const EditorHotKey& b) { return b.key == key; });
            m_draft.bindings.append({key, item->data(0, Qt::UserRole).toInt()});
            keyEdit->clear();
            fillKeys();
        });
        connect(remove, &QPushButton::clicked, this, [this] {
            const auto* item = m_keys->currentItem();
            if (!item)
                return;
            // Copied out of the row before fillKeys replaces the rows.
            const int number = item->data(0, Qt::UserRole).toInt();
            // Takes away all keys of the command, not a single one.
            m_draft.bindings.removeIf([number](const EditorHotKey& b) { return b.command == number; });
            fillKeys();
        });
        connect(deleteMacro, &QPushButton::clicked, this, [this] {
            const int row = m_macroList->currentRow();
            if (row >= 0) {
                m_draft.macros.removeAt(row);
                fillKeys();
            }
        });
        auto* keyRow = new QHBoxLayout;
        auto* keyLabel = new QLabel(tr("New &key:"));
        keyLabel->setBuddy(keyEdit);
        keyRow->addWidget(keyLabel);
        keyRow->addWidget(keyEdit, 1);
        keyRow->addWidget(add);
        keyRow->addWidget(remove);
        auto* macroRow = new QHBoxLayout;
        macroRow->addWidget(m_macroList, 1);
        macroRow->addWidget(deleteMacro, 0, Qt::AlignTop);
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(m_keys);
        layout->addLayout(keyRow);
        auto* macrosLabel = new QLabel(tr("Macros:"));
        macrosLabel->setBuddy(m_macroList);
        m_macroList->setAccessibleName(tr("Macros"));
        layout->addWidget(macrosLabel);
        layout->addLayout(macroRow);
        // Has to wait until both lists exist, as it fills the two of them.
        fillKeys();
        return page;
    }

    Draft m_draft;
    // These three are set by the page builders; the widgets belong to their Qt parents, so nothing
    // here deletes them.
    QTableWidget* m_colorTable = nullptr;
    QTreeWidget* m_keys = nullptr;
    QListWidget* m_macroList = nullptr;
};
}

// Returns true only after OK; on Cancel neither the editor nor the globals have been written to.
bool runEditorProperties(EditorControl* editor)
{
    Draft draft;
    draft.font = editor->Font();
    for (int i = 0; i < EditorControl::ColorSlots; ++i)
        draft.colors[i] = editor->GetColor(i);
    for (int i = 0; i < EditorControl::FontStyleSlots; ++i)
        draft.styles[i] = editor->GetFontStyle(i);
    for (int i = 0; i < EditorOptionCount; ++i)
        draft.options[i] = editor->GetOption(EditorOption(i));
    EditorGlobals& globals = EditorGlobals::instance();
    // These are shared by the whole program, so accepting the dialog changes them for the other
    // editors too.
    draft.bindings = globals.bindings();
    draft.macros = globals.macros();

    PropertiesDialog dialog(editor, draft);
    if (vm::runModal(dialog) != QDialog::Accepted)
        return false;
    // A reference into the dialog, which lives until this function returns.
    const Draft& result = dialog.draft();
    editor->SetFont(result.font);
    // Writes every slot back, changed or not, with -1 passed on for those at their default.
    for (int i = 0; i < EditorControl::ColorSlots; ++i)
        editor->SetColor(i, result.colors[i]);
    for (int i = 0; i < EditorControl::FontStyleSlots; ++i)
        editor->SetFontStyle(i, result.styles[i]);
    for (int i = 0; i < EditorOptionCount; ++i)
        editor->SetOption(EditorOption(i), result.options[i]);
    // Replaces the whole list, so bindings removed in the dialog disappear here as well.
    globals.setBindings(result.bindings);
    globals.setMacros(result.macros);
    return true;
}
