#pragma once

// "Add Menus": the caption and link of a new top item and the rows of its submenu, or the
// rows of a level-2 submenu. Modeless and owned by the wizard; OK hands the checked input to
// the wizard and hides the dialog, Cancel and the close box discard it.

#include "wizards/menu/menuinput.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace vm::menu {

class frmMenuNaslov : public QDialog {
    Q_OBJECT
public:
    using Confirm = std::function<void(AddMode mode, const QString& caption, const QString& link,
                                       const QVector<MenuRow>& rows)>;

    frmMenuNaslov(QWidget* wizard, Confirm confirm);

    // Shows the dialog with an empty caption, link and one empty submenu row.
    void showFor(AddMode mode);
    AddMode mode() const { return m_mode; }
    QVector<MenuRow> rows() const;

    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtNaslov = nullptr;
    QComboBox* txtLink = nullptr;
    QCheckBox* Check1 = nullptr;
    QToolButton* Command5 = nullptr; // Local File
    QPushButton* Command3 = nullptr; // +
    QPushButton* Command4 = nullptr; // -
    QTableWidget* MSF1 = nullptr;
    QPushButton* Command1 = nullptr; // OK
    QPushButton* Command2 = nullptr; // Cancel

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void resetInput();
    void appendRow(const QString& caption);
    void removeRow();
    void setCell(const QString& text);
    void showEditMenu(const QPoint& at);
    void chooseLocalFile();
    void ok();

    Confirm m_confirm;
    AddMode m_mode = AddMode::TopItem;
    QString m_localFile; // chosen through this dialog's Local File, so Check1 can re-form it
};

}
