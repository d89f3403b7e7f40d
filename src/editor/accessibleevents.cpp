#include "editor/accessibleevents.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QWidget>

#include <algorithm>

namespace accessibleevents {

long characterCount(QStringView text)
{
    long count = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()))
            ++count;
    return count;
}

TextChange narrowed(TextChange change)
{
    const qsizetype shorter = std::min(change.removed.size(), change.inserted.size());
    qsizetype head = 0;
    while (head < shorter && change.removed[head] == change.inserted[head])
        ++head;
    // A text cut short is told from its start when all that is shown of it stayed: what changed
    // lies past what is told.
    if ((!change.removedWhole && head == change.removed.size()) || (!change.insertedWhole && head == change.inserted.size()))
        head = 0;
    // A character is kept or told whole.
    if (head > 0 && change.removed[head - 1].isHighSurrogate())
        --head;
    qsizetype tail = 0;
    if (change.removedWhole && change.insertedWhole) {
        while (tail < shorter - head
               && change.removed[change.removed.size() - 1 - tail] == change.inserted[change.inserted.size() - 1 - tail])
            ++tail;
        if (tail > 0 && change.removed[change.removed.size() - tail].isLowSurrogate())
            --tail;
    }
    const long kept = characterCount(QStringView(change.removed).first(head))
                      + characterCount(QStringView(change.removed).last(tail));
    change.offset += characterCount(QStringView(change.removed).first(head));
    change.removed = change.removed.sliced(head, change.removed.size() - head - tail);
    change.inserted = change.inserted.sliced(head, change.inserted.size() - head - tail);
    change.removedLength -= kept;
    change.insertedLength -= kept;
    return change;
}

namespace {

// Qt's bridge to AT-SPI gives a change's length in UTF-16 units, two for a character past U+FFFF
// where AT-SPI counts one: the change is sent as the bridge sends it, on its own connection to
// the accessibility bus and for the path it gives the widget, with the length in characters.
// Nothing when the bridge has no connection: no screen reader hears the program.
void sendOverAtSpi(QWidget* widget, const TextChange& change)
{
    QDBusConnection bus(QStringLiteral("a11y"));
    QAccessibleInterface* iface = bus.isConnected() ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    if (!iface)
        return;
    const QString path = QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(QAccessible::uniqueId(iface));
    const auto send = [&](const QString& kind, const QString& text, long length) {
        if (length <= 0)
            return;
        QDBusArgument application;
        application.beginStructure();
        application << bus.baseService() << QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"));
        application.endStructure();
        QDBusMessage signal =
            QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("TextChanged"));
        signal << kind << int(change.offset) << int(length) << QVariant::fromValue(QDBusVariant(text))
               << QVariant::fromValue(application);
        bus.send(signal);
    };
    send(QStringLiteral("delete"), change.removed, change.removedLength);
    send(QStringLiteral("insert"), change.inserted, change.insertedLength);
}

}

void tellTextChange(QWidget* widget, const TextChange& change)
{
    if (!QAccessible::isActive())
        return;
    const TextChange told = narrowed(change);
    if (told.removedLength <= 0 && told.insertedLength <= 0)
        return;
    sendOverAtSpi(widget, told);
}

}
