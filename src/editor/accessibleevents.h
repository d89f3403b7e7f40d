#pragma once

#include <QString>
#include <QStringView>

class QWidget;

// The way every change of the editor's text leaves for assistive technology: the text as the
// page shows it (each held byte one U+FFFD, as the editor's accessible text gives it), offsets and
// lengths in characters as AT-SPI counts them (a character past U+FFFF counts one).
namespace accessibleevents {

// `removed` went and `inserted` came at `offset` (characters before the change). A large change
// is told by its start: a text cut short is not whole. The lengths, in characters, are the
// change's own, cut short or not: a client that keeps its own copy of the text counts on them.
struct TextChange {
    long offset = 0;
    QString removed;
    QString inserted;
    bool removedWhole = true;
    bool insertedWhole = true;
    long removedLength = 0;
    long insertedLength = 0;
};

// Characters as AT-SPI counts them, whatever their length in UTF-16.
long characterCount(QStringView text);

// The change without what it left as it was at its start, and at its end when both texts are
// whole: a sorted line that stayed first is not told again.
TextChange narrowed(TextChange change);

// Tells `widget`'s change, narrowed, to the screen reader; nothing when none listens or nothing
// changed.
void tellTextChange(QWidget* widget, const TextChange& change);

}
