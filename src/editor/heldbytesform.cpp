#include "editor/heldbytesform.h"

#include "platform/text/kept.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

#include <algorithm>
#include <functional>

namespace heldbytesform {
namespace {

// The form's notes, and the text itself, held as it was given (not copied).
const QString kNotesType = QStringLiteral("application/x-velmorane-held-bytes");
const QString kTextType = QStringLiteral("application/x-velmorane-held-bytes-text");
constexpr quint32 kVersion = 1;

// Of each character that could hold a byte, in order: a character of its own, a byte not known
// how it was read, else the byte's mark (charsets::Kept::marks).
constexpr char kCharacter = 0x40;
constexpr char kNotKnown = 0x20;

bool isNote(char note)
{
    return note == kCharacter || note == kNotKnown
           || (uchar(note) & ~(vm::charsets::kBeginsSequence | vm::charsets::kStateMask)) == 0;
}

// Each character of the text that could hold a byte: the byte, and the rest of the text after it.
void forEachHeld(const QByteArray& utf8, const std::function<void(int byte, QByteArrayView after)>& visit)
{
    for (qsizetype at = utf8.indexOf('\xEF'); at >= 0; at = utf8.indexOf('\xEF', at + 1)) {
        const int byte = vm::charsets::heldByteAt(QByteArrayView(utf8).sliced(at));
        if (byte >= 0)
            visit(byte, QByteArrayView(utf8).sliced(at + 3));
    }
}

// A byte begins a sequence where the page showed it begin one, so that pasted it shows as many boxes.
QByteArray notesOf(const QByteArray& utf8, const vm::charsets::Kept& kept, bool* holdsByte)
{
    vm::charsets::KeptBytes bytes(kept);
    QByteArray notes;
    *holdsByte = false;
    forEachHeld(utf8, [&](int byte, QByteArrayView after) {
        if (bytes.byteOf(int32_t(vm::charsets::kKeptByteBase) + byte, after) < 0) {
            notes += kCharacter;
            return;
        }
        *holdsByte = true;
        const int state = bytes.stateRead();
        notes += state < 0 ? kNotKnown : char((bytes.beginsSequence() ? vm::charsets::kBeginsSequence : 0) | state);
    });
    return notes;
}
}

void add(QMimeData* data, const QByteArray& utf8, const vm::textfile::Format& format, bool asked)
{
    if (!data || format.kept.isEmpty() || format.keptFrom.isEmpty() || (!asked && utf8.size() > kLargestOffered))
        return;
    bool holdsByte = false;
    const QByteArray notes = notesOf(utf8, format.kept, &holdsByte);
    if (!holdsByte)
        return;
    QByteArray form;
    QDataStream out(&form, QIODevice::WriteOnly);
    out << kVersion << format.keptFrom << notes;
    data->setData(kNotesType, form);
    data->setData(kTextType, utf8);
}

std::optional<QByteArray> take(const QMimeData* data, vm::textfile::Format& format)
{
    if (!data || format.keptFrom.isEmpty() || !data->hasFormat(kNotesType) || !data->hasFormat(kTextType))
        return std::nullopt;
    QDataStream in(data->data(kNotesType));
    quint32 version = 0;
    QByteArray charset;
    QByteArray notes;
    in >> version >> charset >> notes;
    const QByteArray utf8 = data->data(kTextType);
    if (in.status() != QDataStream::Ok || version != kVersion || charset != format.keptFrom
        || !QByteArrayView(utf8).isValidUtf8() || !std::all_of(notes.begin(), notes.end(), isNote))
        return std::nullopt;
    vm::charsets::Kept added;
    qsizetype next = 0;
    bool fits = true;
    forEachHeld(utf8, [&](int byte, QByteArrayView) {
        if (next >= notes.size()) {
            fits = false;
            return;
        }
        const char note = notes[next++];
        if (note == kCharacter)
            return;
        added.bytes += char(byte);
        added.marks += note;
    });
    if (!fits || next != notes.size())
        return std::nullopt;
    // Marks go on only while every byte before has one: a byte without is not known how it was read.
    vm::charsets::Kept& kept = format.kept;
    bool marking = kept.marks.size() == kept.bytes.size();
    for (qsizetype i = 0; i < added.bytes.size(); ++i) {
        marking = marking && added.marks[i] != kNotKnown;
        kept.bytes += added.bytes[i];
        if (marking)
            kept.marks += added.marks[i];
    }
    return utf8;
}
}
