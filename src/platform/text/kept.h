#pragma once

#include <QByteArray>

#include <utility>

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
}
