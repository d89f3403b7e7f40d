#pragma once

#include "utilities/printcodeflags.h"

#include <QDialog>

#include <array>
#include <functional>

class EditorControl;
class QCheckBox;
class QPushButton;
class QRadioButton;

namespace vm {

// "Print Code Options": prints the editor's coloured code on the program's printer
// with header, footer and border choices. Nothing is remembered between openings.
class frmPrnCode : public QDialog {
    Q_OBJECT
public:
    // `stillWanted` as for printWithDialog: once the editor's document is gone, Print prints nothing.
    explicit frmPrnCode(EditorControl* editor, QWidget* parent = nullptr, std::function<bool()> stillWanted = {});

    PrintCodeOptions options() const;
    QCheckBox* formatBox(int index) const { return m_formatting[index]; }
    QRadioButton* borderButton(int index) const { return m_borders[index]; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* printerButton() const { return m_printer; }

    // The page's file, of which a print to a file is a copy.
    void setSourceFile(const QString& path) { m_source = path; }

    // Prints with the chosen options; closes on success, else shows why and stays open.
    void PrintActiveCode();

private:
    void choosePrinter();

    EditorControl* m_editor;
    std::function<bool()> m_stillWanted;
    QString m_source;
    std::array<QCheckBox*, 4> m_formatting{};
    std::array<QRadioButton*, 4> m_borders{};
    QPushButton* m_print = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_printer = nullptr;
};

}
