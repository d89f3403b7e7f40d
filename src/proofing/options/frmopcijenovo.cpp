/*
 * An options dialog with a Spelling and a Tidy page, driven by the tables kSpellingOptions and
 * kTidyOptions. The constructor builds both pages, fills them from the stored settings and then
 * fixes the window's size. Loading and saving walk a table and its list of controls by the same
 * index, so the two must stay in the same order. Each OK button stores its own page only and
 * closes the dialog, so changes made on the other page are dropped.
 */
#include "proofing/options/frmopcijenovo.h"

#include "platform/files/paths.h"
#include "platform/store/registrystore.h"
#include "platform/system/shellopen.h"
#include "platform/windows/busycursor.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/windowframe.h"
#include "proofing/options/optiontables.h"
#include "proofing/toolwindow.h"
#include "settings/registrylayout.h"
#include "settings/regsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vm::proofing {

namespace {

QCheckBox* checkFor(const StoredOption& o)
{
    auto* box = new QCheckBox(QString::fromUtf8(o.caption));
    // An option without a tool tip has an empty text in the table, not a null pointer, which this
    // test would read through.
    if (*o.toolTip)
        box->setToolTip(QString::fromUtf8(o.toolTip));
    return box;
}

QComboBox* editableList(const QStringList& entries, const QString& name)
{
    auto* box = new QComboBox;
    box->setEditable(true);
    box->addItems(entries);
    box->setAccessibleName(name);
    return box;
}

QLineEdit* numberBox(const QString& name)
{
    auto* box = new QLineEdit;
    box->setAccessibleName(name);
    box->setMaximumWidth(60);
    return box;
}

QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    return row;
}

// Writes every value in one batch. False when the settings could not be stored; the store has
// then told the user why.
bool saveAll(const QString& section, const QList<std::pair<QString, QString>>& values)
{
    vm::RegistryStore& store = vm::RegistryStore::instance();
    vm::RegistryStore::Batch batch(store);
    // The save call stands before "&& ok", so one value that fails does not keep the later ones
    // from being tried.
    bool ok = true;
    for (const auto& [name, value] : values)
        ok = vm::SaveRegSetting(vm::reg::App, section, name, value) && ok;
    // finish() comes first for the same reason: the batch has to be ended even when a value has
    // already failed.
    return batch.finish() && ok;
}

QString stored(const QString& section, const char* name, const char* fallback)
{
    return vm::GetRegSetting(vm::reg::App, section, QString::fromLatin1(name), QString::fromLatin1(fallback)).toString();
}

} // namespace

frmOpcijeNovo::frmOpcijeNovo(int tab, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Options"));
    SSTab1 = new QTabWidget;
    SSTab1->addTab(buildSpellingTab(), QStringLiteral("Spelling"));
    SSTab1->addTab(buildTidyTab(), QStringLiteral("Tidy"));
    // A tab number other than 1 opens the Spelling page.
    SSTab1->setCurrentIndex(tab == 1 ? 1 : 0);
    (new QVBoxLayout(this))->addWidget(SSTab1);

    // Loading needs the controls of both pages, so it comes after both builders. The signal
    // connections exist by then and act on loaded values just as on the user's changes.
    LoadTidyOptions();
    LoadSpellingOptions();
    // toggled is emitted only on a change. If the stored value leaves chkDef unchecked, as it was
    // created, nobody has set the title and state of Frame15 yet, so it is done here.
    useDefaultClicked();
    vm::setFixedFrame(this, sizeHint());
}

QWidget* frmOpcijeNovo::buildSpellingTab()
{
    auto* page = new QWidget;
    auto* frame = new QGroupBox;
    auto* grid = new QGridLayout(frame);
    int row = 0;
    for (int i = 0; i < 14; ++i) {
        QCheckBox* box = checkFor(kSpellingOptions[i]);
        // Box 9 joins the list before it is skipped for the layout, so that Check[i] keeps
        // belonging to kSpellingOptions[i].
        Check << box;
        if (i == 9)
            continue;
        // The row number grows only for boxes placed here: box 8 is in row 8 and box 10 in row 9,
        // with no gap for box 9.
        grid->addWidget(box, row++, 0);
    }
    // "Typographical suggestions" stands beside "Auto correct" and cannot be changed.
    grid->addWidget(Check[9], 7, 1);
    Check[9]->setEnabled(false);
    // This is only the starting state. The box is closed to the user, but loading still applies a
    // stored value to it and saving writes its state back.
    Check[9]->setChecked(true);
    grid->addWidget(new QLabel(QStringLiteral("Language:")), row++, 0);
    auto* languages = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        auto* button = new QRadioButton(QString::fromUtf8(kSpellingOptions[14 + i].caption));
        // Two independent buttons: the stored pair can select neither.
        button->setAutoExclusive(false);
        connect(button, &QRadioButton::toggled, this, [this, i](bool on) { selectLanguage(i, on); });
        Check3 << button;
        languages->addWidget(button);
    }
    // Has to wait until both buttons exist, because the handler connected in the loop reaches for
    // the other one, Check3[1]. The choice remains if the stored values cannot be applied.
    Check3[0]->setChecked(true);
    grid->addLayout(languages, row++, 0, 1, 2);

    Command5 = new QPushButton(QStringLiteral("Help..."));
    Command9 = new QPushButton(QStringLiteral("OK"));
    Command10 = new QPushButton(QStringLiteral("Cancel"));
    connect(Command5, &QPushButton::clicked, this, &frmOpcijeNovo::help);
    connect(Command9, &QPushButton::clicked, this, [this] {
        SaveSpellingOptions();
    });
    connect(Command10, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(frame);
    layout->addLayout(buttonRow({Command5, Command9, Command10}));
    return page;
}

// With two buttons, 1 - index is the other one. Clearing it brings a second call with on false,
// which does nothing, so the two calls cannot chase each other.
void frmOpcijeNovo::selectLanguage(int index, bool on)
{
    // Selecting one clears the other; clearing one leaves the other as it is.
    if (on)
        Check3[1 - index]->setChecked(false);
}

QWidget* frmOpcijeNovo::buildTidyTab()
{
    // Controls are gathered by their stored names first, because the order on the page differs
    // from that of the table. Switches are made from the table; the text fields and lists are
    // added by hand further down.
    QHash<QString, QWidget*> byName;
    for (const StoredOption& o : kTidyOptions)
        if (o.form == StoredForm::Switch)
            byName.insert(QString::fromLatin1(o.name), checkFor(o));
    // The casts are unchecked: t21, t9 and t10 must be switches in the table, or these pointers
    // would not be usable check boxes.
    chkDef = static_cast<QCheckBox*>(byName.value("t21"));
    chkClean = static_cast<QCheckBox*>(byName.value("t9"));
    chkSl = static_cast<QCheckBox*>(byName.value("t10"));
    // The lists are editable, so a stored value that is not among the entries can still be shown
    // and saved again.
    cmbType = editableList({"\"auto\"", "\"omit\"", "\"strict\"", "\"loose\""}, QStringLiteral("Document Type"));
    cmbEnc = editableList({"ascii", "iso2022 ", "latin1", "macroman", "raw", "utf8 "}, QStringLiteral("Character Encoding"));
    cmbInd = editableList({"auto", "blocks", "no"}, QStringLiteral("Set Indent"));
    txttab = numberBox(QStringLiteral("Tab Size"));
    txtWrap = numberBox(QStringLiteral("Wrap Lineas at"));
    txtIndSp = numberBox(QStringLiteral("Indent spaces"));
    byName.insert("t14", txttab);
    byName.insert("t15", txtWrap);
    byName.insert("t16", cmbType);
    byName.insert("t17", cmbEnc);
    byName.insert("t18", cmbInd);
    byName.insert("t23", txtIndSp);
    // From here on the controls follow the table's order, which loading and saving rely on. A new
    // table entry that is not a switch needs its own control in byName, or its place in the list
    // is null.
    for (const StoredOption& o : kTidyOptions)
        m_tidyControls << byName.value(QString::fromLatin1(o.name));
    auto* chkSplit = static_cast<QCheckBox*>(byName.value("t20"));
    chkSplit->setStyleSheet(QStringLiteral("color: red"));

    Frame15 = new QGroupBox;
    auto* grid = new QGridLayout(Frame15);
    auto labelled = [grid](int row, int column, const QString& caption, QWidget* field) {
        grid->addWidget(new QLabel(caption), row, column);
        grid->addWidget(field, row, column + 1);
    };
    labelled(0, 0, QStringLiteral("Document Type"), cmbType);
    labelled(0, 2, QStringLiteral("Tab Size"), txttab);
    labelled(1, 0, QStringLiteral("Character Encoding"), cmbEnc);
    labelled(1, 2, QStringLiteral("Wrap Lineas at"), txtWrap);
    labelled(2, 0, QStringLiteral("Set Indent"), cmbInd);
    const char* rows[][2] = {{"t1", "t2"}, {"t3", "t4"}, {"t5", "t6"}, {"t7", "t8"}, {"t9", "t10"}, {"t20", "t22"}};
    // The check boxes start in row 3, below the three labelled rows. Each pair shares the four
    // columns, two apiece, except in the first: there t2 takes one column, which leaves column 3
    // free for txtIndSp.
    for (int r = 0; r < 6; ++r) {
        grid->addWidget(byName.value(rows[r][0]), 3 + r, 0, 1, 2);
        grid->addWidget(byName.value(rows[r][1]), 3 + r, 2, 1, r == 0 ? 1 : 2);
    }
    grid->addWidget(txtIndSp, 3, 3);

    auto* xml = new QGroupBox(QStringLiteral("XML"));
    auto* xmlLayout = new QVBoxLayout(xml);
    for (const char* name : {"t11", "t12", "t13"})
        xmlLayout->addWidget(byName.value(name));

    connect(chkDef, &QCheckBox::toggled, this, &frmOpcijeNovo::useDefaultClicked);
    // This works one way only: checking chkSl checks chkClean, but clearing either leaves the
    // other as it is.
    connect(chkSl, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            chkClean->setChecked(true);
    });
    // setText() emits textChanged again, so the check runs once more on the corrected text and
    // ends when numberCheck() returns it unchanged. numberCheck() must therefore accept its own
    // results, or the calls would go on.
    connect(txttab, &QLineEdit::textChanged, this, [this](const QString& t) {
        const QString checked = numberCheck(t, QStringLiteral("0"));
        if (checked != t)
            txttab->setText(checked);
    });
    connect(txtWrap, &QLineEdit::textChanged, this, [this](const QString& t) {
        const QString checked = numberCheck(t, QStringLiteral("85"));
        if (checked != t)
            txtWrap->setText(checked);
    });

    Command13 = new QPushButton(QStringLiteral("OK"));
    Command12 = new QPushButton(QStringLiteral("Cancel"));
    connect(Command13, &QPushButton::clicked, this, &frmOpcijeNovo::SaveTidyOptions);
    connect(Command12, &QPushButton::clicked, this, &QDialog::reject);

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("General Options:")));
    layout->addWidget(chkDef);
    layout->addWidget(Frame15);
    layout->addWidget(xml);
    layout->addLayout(buttonRow({Command13, Command12}));
    return page;
}

// chkDef sits outside Frame15, otherwise checking it would disable the very box needed to undo it.
// The XML group is outside as well and stays enabled.
void frmOpcijeNovo::useDefaultClicked()
{
    const bool useDefault = chkDef->isChecked();
    Frame15->setEnabled(!useDefault);
    Frame15->setTitle(useDefault ? QStringLiteral("Uncheck \"Use Default\" to enable Advanced options.")
                                 : QStringLiteral("Advanced"));
}

void frmOpcijeNovo::LoadTidyOptions()
{
    // The count has to agree with kTidyOptions and m_tidyControls; a table that grows needs it
    // raised here and in SaveTidyOptions().
    for (int i = 0; i < 22; ++i) {
        const StoredOption& o = kTidyOptions[i];
        const QString text = stored(vm::reg::SectionTidy, o.name, o.fallback);
        QWidget* control = m_tidyControls[i];
        // An unreadable stored value falls back to the table's default. That default is read on
        // each pass, needed or not, so the fallback of a switch must itself be a valid switch
        // text.
        if (auto* box = qobject_cast<QCheckBox*>(control))
            box->setChecked(storedSwitch(text).value_or(*storedSwitch(QString::fromLatin1(o.fallback))));
        else if (auto* line = qobject_cast<QLineEdit*>(control))
            line->setText(text);
        else if (auto* combo = qobject_cast<QComboBox*>(control))
            combo->setEditText(text);
    }
}

void frmOpcijeNovo::SaveTidyOptions()
{
    QList<std::pair<QString, QString>> values;
    // Fields in a disabled Frame15 are saved too, so the advanced choices are still there when
    // "Use Default" is unchecked later.
    for (int i = 0; i < 22; ++i) {
        QWidget* control = m_tidyControls[i];
        QString value;
        if (auto* box = qobject_cast<QCheckBox*>(control))
            value = box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        else if (auto* line = qobject_cast<QLineEdit*>(control))
            value = line->text();
        else if (auto* combo = qobject_cast<QComboBox*>(control))
            value = combo->currentText();
        values.append({QString::fromLatin1(kTidyOptions[i].name), value});
    }
    // A failed write keeps the dialog open with the user's choices.
    if (saveAll(vm::reg::SectionTidy, values))
        accept();
}

void frmOpcijeNovo::LoadSpellingOptions()
{
    for (int i = 0; i < 16; ++i) {
        const StoredOption& o = kSpellingOptions[i];
        const QString text = stored(vm::reg::SectionSpelling, o.name, o.fallback);
        // A value that cannot be applied leaves its control as it is.
        if (i < 14) {
            if (const auto on = storedSwitch(text))
                Check[i]->setChecked(*on);
        } else if (const auto on = storedTruth(text)) {
            // The buttons are set in turn through selectLanguage(): with both stored as on, the
            // second clears the first and wins; with both stored as off, neither stays selected.
            Check3[i - 14]->setChecked(*on);
        }
    }
}

void frmOpcijeNovo::SaveSpellingOptions()
{
    QList<std::pair<QString, QString>> values;
    for (int i = 0; i < 14; ++i)
        values.append({QString::fromLatin1(kSpellingOptions[i].name), Check[i]->isChecked() ? "1" : "0"});
    // The two languages are stored in another form than the switches above, by regBoolText(), and
    // read back by storedTruth() instead of storedSwitch().
    for (int i = 0; i < 2; ++i)
        values.append({QString::fromLatin1(kSpellingOptions[14 + i].name), vm::regBoolText(Check3[i]->isChecked())});
    // A failed write keeps the dialog open with the user's choices.
    if (saveAll(vm::reg::SectionSpelling, values))
        accept();
}

void frmOpcijeNovo::help()
{
    const QString file = QDir(vm::paths::programDataDir()).filePath(QStringLiteral("help/spelling.html"));
    // Checked before opening, so that the message can name the path that was expected. A folder of
    // that name does not count as the file.
    if (!QFileInfo(file).isFile()) {
        vm::dialogs().message(this, vm::MsgIcon::Exclamation, vm::MsgButtons::OK, QString(),
                              QStringLiteral("The help file %1 was not found.").arg(QDir::toNativeSeparators(file)));
        return;
    }
    BusyCursor busy;
    vm::ShellOpenAndReport(file, QStringLiteral("Options"), this);
}

void openOptions(const QString& tab)
{
    // Text that is not a number converts to 0 and so opens the Spelling page; "1" opens Tidy.
    auto* dialog = new frmOpcijeNovo(tab.toInt(), mainFrame());
    // The dialog is still open when this function returns, so it deletes itself once closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->open();
}

}
