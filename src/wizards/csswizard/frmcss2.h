#pragma once

#include "wizards/csswizard/cssrule.h"

#include <QDialog>
#include <array>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class ValueSpinner;

// "CSS Wizard": builds one style rule of a category (Fonts, Color/Images, Aligment, Margins,
// Padding/Visual Effect, Border, Layer Positioning) with an ID, class or tag selector and
// inserts it at the caret, as often as wanted. A floating tool window; one instance.
// Controls carry the object names the rule reads them by (Text11, Label27, optLeft...).
class frmCSS2 : public QDialog {
    Q_OBJECT
public:
    static frmCSS2* instance(QWidget* parent);

    // Every control's value, as the rule text reads it.
    CssWizardValues values() const;
    QString category() const;
    // The rule of the selected category (what Insert inserts and the preview shows).
    QString DajTagCss() const;
    QString Lejer() const;
    // One rule from six categories, inserted at the caret.
    void PraviCSS() const;

    void Command4_Click();  // Insert
    void setPreviewShown(bool shown);
    void refreshPreview();
    void pickColor(QPushButton* label);

    QTreeWidget* TR1 = nullptr;
    QStackedWidget* pages = nullptr;
    QPlainTextEdit* rtcs = nullptr;
    QToolButton* togglePreview = nullptr;
    QToolButton* refreshButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit frmCSS2(QWidget* parent);
    QWidget* buildFontsPage();
    QWidget* buildColorPage();
    QWidget* buildAlignmentPage();
    QWidget* buildMarginsPage();
    QWidget* buildPaddingPage();
    QWidget* buildBorderPage();
    QWidget* buildLayerPage();
    void showPageOf(const QString& caption);
    void openFontChooser();
    void acceptFontChooser();
    void openFamilyList();
    void closeFontPanel(QWidget* panel);
    bool fontPanelKey(QObject* watched, const QKeyEvent* key);
    void pickImage(QLineEdit* target);
    void imageSourceChanged(const QString& text);
    void updateSample();

    // Typed access to the named controls.
    template <typename T>
    T* control(const char* name) const;
    QString text(const char* name) const;
    bool checked(const char* name) const;
    int option(const char* group) const;

    QString ColorValue = QStringLiteral("#000000");
    QString BackgroundColorValue = QStringLiteral("#FFFFFF");
    QLineEdit* txtFont = nullptr;
    QComboBox* cmbGeneric = nullptr;
    QFrame* framefont = nullptr;
    QListWidget* txtFont1 = nullptr;
    QListWidget* fntList1 = nullptr;
    std::array<QPushButton*, 2> lblcol{};
    std::array<QPushButton*, 4> lblCol2{};
    QLineEdit* txtcolor = nullptr;
};
