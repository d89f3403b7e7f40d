#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "New Document": a tree of document types, a preview of the starting text (editable), and
// OK to open it as a new untitled document in that type's language. Modeless; built afresh
// at every showing.
class frmOther : public QDialog {
    Q_OBJECT
public:
    explicit frmOther(QWidget* parent = nullptr);

    // The one instance, created when none is shown.
    static frmOther* instance(QWidget* parent);

    QTreeWidget* TreeView1 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QCheckBox* Check1 = nullptr;  // "Set &XHTML Compliant"
    QPushButton* Command1 = nullptr;  // OK
    QPushButton* Command2 = nullptr;  // Cancel
    QString NewDocumentLanguage;

    // The text procedures: each replaces the preview.
    void NoviCSS();
    void NoviJS();
    void NoviXML();
    void dXSL3();
    void dXSL1();
    void dXSL2();
    void NoviWML();
    void NoviCPlus();
    void NoviPerl();
    void NoviTex();

    // Acts on the selected node; `chosen` is a click or Enter (the two special rows act
    // only then, never while the selection is moved over them).
    void TreeView1_Click(bool chosen = true);
    void Command1_Click();

    // The index (from 1) of the selected row, 0 for none.
    int selectedRow() const;
    // Selects row `index` (from 1) as the user would, by a click.
    void chooseRow(int index);

private:
    void BuildDocumentTypeTree();
    void OpenTemplateFile();
    bool xhtml() const;
};
