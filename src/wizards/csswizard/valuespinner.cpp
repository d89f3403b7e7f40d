/*
 * Provides a spin box whose text is free-form while its arrows step a separate integer, m_value,
 * plus a factory for the matching unit list. Stepping overwrites the text with the new number.
 */
#include "wizards/csswizard/valuespinner.h"

#include "wizards/csswizard/cssrule.h"

#include <QComboBox>
#include <QLineEdit>

namespace {
constexpr int kMinimum = -100;
constexpr int kMaximum = 100;
}

ValueSpinner::ValueSpinner(const QString& accessibleName, QWidget* parent) : QAbstractSpinBox(parent)
{
    setAccessibleName(accessibleName);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(false);
    lineEdit()->setText(QStringLiteral("0"));
}

void ValueSpinner::setText(const QString& text)
{
    lineEdit()->setText(text);
}

void ValueSpinner::stepBy(int steps)
{
    // Counts from m_value, not from the displayed text, and stops at the limits: 98 plus 10 steps
    // gives 100.
    m_value = qBound(kMinimum, m_value + steps, kMaximum);
    lineEdit()->setText(QString::number(m_value));
}

QValidator::State ValueSpinner::validate(QString&, int&) const
{
    // Accepts whatever is typed, even empty text, so the correction mode has nothing to revert.
    return QValidator::Acceptable;
}

QAbstractSpinBox::StepEnabled ValueSpinner::stepEnabled() const
{
    StepEnabled enabled = StepNone;
    // At 100 only the down arrow stays enabled, at -100 only the up arrow.
    if (m_value < kMaximum)
        enabled |= StepUpEnabled;
    if (m_value > kMinimum)
        enabled |= StepDownEnabled;
    return enabled;
}

QComboBox* createUnitCombo(const QString& accessibleName, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->addItems(cssLists::units);
    combo->setAccessibleName(accessibleName);
    return combo;
}
