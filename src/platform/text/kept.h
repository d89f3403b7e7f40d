#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace vm::charsets {

// The bytes a text holds as kept bytes (charsets::kKeptByteBase), in the order they were read,
// and for a multi-byte charset how each was read: an invalid sequence is one U+FFFD however
// many bytes it holds, and an ISO-2022-JP byte means what it means only in its state.
struct Kept {
    QByteArray bytes;
    // One a byte, or none when not known: kBeginsSequence, or'ed with the ISO-2022-JP state
    // (0 ASCII, 1 Roman, 2 katakana, 3 JIS X 0208) the byte was read in.
    QByteArray marks;

    Kept() = default;
    Kept(QByteArray read) : bytes(std::move(read)) {}   // how they were read not known

    bool isEmpty() const { return bytes.isEmpty(); }
};

constexpr unsigned char kBeginsSequence = 0x80;
constexpr unsigned char kStateMask = 0x03;

// A byte that a single-byte charset leaves undefined, or a byte of a sequence invalid in a
// multi-byte charset, is held in the text as a private-use character of its own, U+F700 plus
// the byte, so that it is written back as that byte (browsers show U+FFFD there).
constexpr char32_t kKeptByteBase = 0xF700;

// The byte the character the UTF-8 text starts with holds, -1 when it holds none.
inline int heldByteAt(QByteArrayView utf8)
{
    if (utf8.size() < 3 || uchar(utf8[0]) != 0xEF || (uchar(utf8[1]) & 0xFC) != 0x9C || (uchar(utf8[2]) & 0xC0) != 0x80)
        return -1;
    return ((uchar(utf8[1]) & 0x03) << 6) | (uchar(utf8[2]) & 0x3F);
}

// Whether the UTF-8 text starts with these bytes, each as the character that holds it.
inline bool startsWithHeld(QByteArrayView utf8, QByteArrayView bytes)
{
    if (utf8.size() < 3 * bytes.size())
        return false;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (heldByteAt(utf8.sliced(3 * i)) != uchar(bytes[i]))
            return false;
    return true;
}

// Picks out the kept bytes of a text, walked from its start: only the characters that stand
// for the bytes read from its file (`kept`) are bytes, each of them once, whatever order the
// text has taken since (sorted, swapped, moved); one deleted since is passed over. The same
// characters typed or pasted beyond those are characters.
class KeptBytes
{
public:
    explicit KeptBytes(const Kept& kept);
    ~KeptBytes();
    KeptBytes(const KeptBytes&) = delete;
    KeptBytes& operator=(const KeptBytes&) = delete;

    // The byte the next character of the text stands for; -1 when it is a character. `after`,
    // the text that follows it, lets an invalid sequence moved whole find its own bytes.
    int byteOf(int32_t cp, QByteArrayView after = {});
    // Of the byte byteOf gave last: whether it begins an invalid sequence (it does when not
    // known, or when the byte read before it is no longer before it), and the ISO-2022-JP
    // state it was read in, -1 when not known.
    bool beginsSequence() const { return m_begins; }
    int stateRead() const { return m_state; }
    // Whether the reading found it inside a sequence begun by a byte before it.
    bool continuesRead() const { return m_continues; }
    // The bytes of the invalid sequence it was read in, from it on (itself when not known).
    QByteArrayView sequenceRead() const { return m_kept.sliced(m_last, sequenceEnd(m_last) - m_last); }

private:
    struct Index;
    struct Fit {
        int score = 0;       // 0: taken apart from its sequence; else its length, the text going on with it
        bool best = false;   // no other entry can fit better
    };

    qsizetype entryFor(char byte, QByteArrayView after);
    qsizetype bestCandidate(char byte, qsizetype ahead, QByteArrayView after);
    Fit fitOf(qsizetype entry, QByteArrayView after);
    qsizetype sequenceEnd(qsizetype entry) const;
    qsizetype longestBegunBy(uchar byte);
    Index& index();
    void take(qsizetype entry);

    QByteArrayView m_kept;
    QByteArrayView m_marks;
    std::vector<bool> m_used;
    std::unique_ptr<Index> m_index;   // made when the text first leaves the order read
    std::array<qsizetype, 256> m_longest{};   // the longest sequence each value begins
    bool m_longestKnown = false;
    qsizetype m_cursor = 0;           // every entry from here on is unused
    qsizetype m_last = -1;            // the entry byteOf gave last
    bool m_begins = true;
    bool m_continues = false;
    int m_state = -1;
};
}
