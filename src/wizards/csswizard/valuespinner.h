#pragma once

#include <QAbstractSpinBox>

class QComboBox;

// A value box with up/down arrows. The arrows step a number of their own (-100..100, stopping
// at the ends) and write it into the box; the box takes any text and is never read back, so
// "25" typed and then one step up shows "1".
class ValueSpinner : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit ValueSpinner(const QString& accessibleName, QWidget* parent = nullptr);

    int value() const { return m_value; }
    void setText(const QString& text);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

protected:
    StepEnabled stepEnabled() const override;

private:
    int m_value = 0;
};

// A unit box: px pc pt cm mm in em ex %, showing "px".
QComboBox* createUnitCombo(const QString& accessibleName, QWidget* parent);
