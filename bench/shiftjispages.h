#pragma once

// Shift_JIS pages for the benches, made from the reader's own table: plain kanji, and the same
// with every other character one that several codes read as (NEC's row 13, IBM's rows and
// NEC's copy of them), written in its default code or taking its codes in turn.
#include "platform/text/multibyte.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

namespace vm::bench {

enum class Twins { None, DefaultCode, Mixed };

struct ShiftJisCodes {
    QList<QByteArray> kanji;              // characters one code reads as
    QList<QList<QByteArray>> twins;       // per character its codes, the default first
};

inline const ShiftJisCodes& shiftJisCodes()
{
    static const ShiftJisCodes codes = [] {
        QMap<char32_t, QList<QByteArray>> byCharacter;
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (lead > 0x9F && lead < 0xE0)
                continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (trail == 0x7F)
                    continue;
                const QByteArray code = QByteArray(1, char(lead)) + char(trail);
                const charsets::multibyte::Reading read = charsets::multibyte::read("Shift_JIS", code);
                const QList<uint> points = QString::fromUtf8(read.utf8).toUcs4();
                if (read.held == 0 && points.size() == 1)
                    byCharacter[points.front()].append(code);
            }
        }
        ShiftJisCodes out;
        for (auto it = byCharacter.cbegin(); it != byCharacter.cend(); ++it) {
            const QList<QByteArray>& codes = it.value();
            if (codes.size() == 1) {
                if (uchar(codes.front()[0]) >= 0x88 && uchar(codes.front()[0]) <= 0x9F)
                    out.kanji.append(codes.front());
                continue;
            }
            const char32_t cp = it.key();
            const QByteArray written = charsets::multibyte::write("Shift_JIS", QString::fromUcs4(&cp, 1).toUtf8(), {}, {});
            QList<QByteArray> ordered{written};
            for (const QByteArray& code : codes)
                if (code != written)
                    ordered.append(code);
            out.twins.append(ordered);
        }
        return out;
    }();
    return codes;
}

// About `size` bytes of HTML declaring Shift_JIS, lines of 39 two-byte characters.
inline QByteArray shiftJisPage(qsizetype size, Twins twins)
{
    const ShiftJisCodes& codes = shiftJisCodes();
    QList<qsizetype> turns(codes.twins.size());
    QByteArray page = "<!DOCTYPE html>\n<meta charset=\"shift_jis\">\n";
    page.reserve(size + 100);
    qsizetype kanji = 0, twin = 0;
    while (page.size() < size) {
        for (int column = 0; column < 39; ++column) {
            if (twins == Twins::None || column % 2 == 0) {
                page += codes.kanji[kanji++ % codes.kanji.size()];
                continue;
            }
            const qsizetype which = twin++ % codes.twins.size();
            const QList<QByteArray>& forms = codes.twins[which];
            page += twins == Twins::Mixed ? forms[turns[which]++ % forms.size()] : forms.front();
        }
        page += '\n';
    }
    return page;
}
}
