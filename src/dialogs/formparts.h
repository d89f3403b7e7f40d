#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QToolButton>

#include <optional>

class QComboBox;
class QDialog;
class QGridLayout;
class QLineEdit;
class QWidget;

namespace vm::elementdialogs {

// The colour number the picker reports for "no colour".
constexpr qint32 kDefaultColour = qint32(0x8000000F);

// The main window, owner of the floating dialogs; null when there is none (tests).
QWidget* dialogOwner();

// A floating element dialog: a tool window over the main window, kept above the others,
// deleted when closed (the next opening starts afresh).
void prepareFloatingDialog(QDialog* dialog, const QString& objectName, const QString& caption, bool onTop = true);

// The full path of the file the user picks with `filter` ("text|pattern|...").
std::optional<QString> browseForFile(QWidget* parent, const QString& filter);
// The picked file as the active document's markup addresses it (markupPath).
std::optional<QString> browseForMarkupPath(QWidget* parent, const QString& filter);

// Swatch beside a colour box: shows a colour, or the Button colour for none.
class ColourSwatch : public QToolButton {
    Q_OBJECT
public:
    explicit ColourSwatch(const QString& objectName, QWidget* parent = nullptr);
    // An invalid colour paints the default colour.
    void setColour(const QColor& colour);
    QColor colour() const { return m_colour; }

private:
    QColor m_colour;
};

// A colour number (red in the low byte) as a QColor; the default colour as an invalid one.
QColor colourFromNumber(qint32 number);

// Hosts one colour picker control on a dialog: opens it under a swatch and hands each choice
// to its swatch and box. Without the picker library the boxes stay typeable.
class PickerHost : public QObject {
    Q_OBJECT
public:
    explicit PickerHost(QDialog* dialog);
    QWidget* picker() const { return m_picker; }

    // Opens the panel under `swatch`, starting from the box's colour; right-aligned swatches
    // keep the panel right-aligned with them.
    void open(ColourSwatch* swatch, QLineEdit* box, bool rightAligned = false);
    void hide();
    // A click on this frame closes the panel (as one on the dialog's background does).
    void closeOnClick(QWidget* frame);

signals:
    // After the swatch and the box took the choice.
    void taken();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onSelect(qint32 color, const QString& web);

private:
    QDialog* m_dialog;
    QPointer<QWidget> m_picker;
    QPointer<ColourSwatch> m_swatch;
    QPointer<QLineEdit> m_box;
};

// Puts a picked colour into a swatch and its box: the default colour empties the box.
void takeColour(ColourSwatch* swatch, QLineEdit* box, qint32 color, const QString& web);

// The swatch follows what is typed into the box (see typedSwatchColour).
void followTypedColour(QLineEdit* box, ColourSwatch* swatch);
// The colour dialog, starting at the box's colour: the choice goes into the box as
// "#RRGGBB" and into the swatch. Cancel changes nothing.
void pickColourInto(QWidget* parent, QLineEdit* box, ColourSwatch* swatch);

// A labelled line edit in a grid row; the label's text is its accessible name.
QLineEdit* addLine(QGridLayout* grid, int row, int column, const QString& label, const QString& objectName,
                   const QString& initial = {});
// A labelled combo box; `editable` lets the user type.
QComboBox* addCombo(QGridLayout* grid, int row, int column, const QString& label, const QString& objectName,
                    const QStringList& items, const QString& initial, bool editable = true);
// A one-button "Browse for File" tool button.
QToolButton* browseButton(const QString& objectName, QWidget* parent);

} // namespace vm::elementdialogs
