/*
 * Builds a button's accessible name from a caption, kept as a dynamic property between calls, and
 * the colour's hex name or "default".
 */
#include "platform/windows/colourbuttonname.h"

#include <QAbstractButton>
#include <QColor>
#include <QVariant>

namespace vm {

namespace {
constexpr char kCaption[] = "vmColourCaption";

QString withoutColon(QString text)
{
    // "&Background: " becomes "Background"; trimming comes first so that the colon is the last
    // character.
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text;
}
}

void nameColourButton(QAbstractButton* button, const QColor& colour, const QString& caption)
{
    if (!caption.isEmpty())
        button->setProperty(kCaption, withoutColon(caption));
    const QString shown = colour.isValid() ? colour.name().toUpper() : QStringLiteral("default");
    button->setAccessibleName(button->property(kCaption).toString() + QStringLiteral(": ") + shown);
}

}
