// Bytes a multi-byte page's charset gives no character (a lone lead, a page cut mid-character)
// stay bytes through edits beside them: saved, the page reads as it showed, a U+FFFD where each
// box was and then what follows, never a character made of the held byte and the text after it.
#include "platform/text/textfile.h"

#include <QTest>

using namespace vm;

namespace {

QString held(uchar byte)
{
    return QChar(char16_t(charsets::kKeptByteBase + byte));
}

// The text as browsers show it: each invalid sequence one U+FFFD.
QString shown(const QByteArray& utf8, const textfile::Format& format)
{
    return QString::fromUtf8(charsets::withKeptBytesAs(utf8, format.kept, "\xEF\xBF\xBD", nullptr, format.keptFrom));
}
}

class HeldBytesTest : public QObject {
    Q_OBJECT
private slots:
    // `body` follows the page's declaration; `from` (held bytes as held(byte)) is replaced once by
    // `to` in the text read, and the text saved is `saved` after the declaration.
    void editBesideHeldBytes_data()
    {
        QTest::addColumn<QByteArray>("label");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QByteArray>("saved");

        struct Charset {
            const char* label;
            uchar lead;           // a lead byte `typed` would complete
            const char* typed;    // UTF-8, and its bytes in the charset
            const char* typedBytes;
            const char* cut;      // a character cut after its lead, ending the page
        };
        for (const Charset& c : {Charset{"shift_jis", 0x81, "AB", "AB", "\x93\x8c\x81"},
                                 Charset{"euc-jp", 0xB0, "日本", "\xC6\xFC\xCB\xDC", "\xC6\xFC\xB0"},
                                 Charset{"gbk", 0x81, "AB", "AB", "\xC4\xE3\x81"},
                                 Charset{"gb18030", 0x81, "AB", "AB", "\xC4\xE3\x81"},
                                 Charset{"big5", 0xA4, "AB", "AB", "\xA4\xA4\xA4"},
                                 Charset{"euc-kr", 0x81, "AB", "AB", "\xC7\xD1\x81"}}) {
            const QByteArray label(c.label);
            const QByteArray lead(1, char(c.lead));
            const QString box = held(c.lead);
            const QString typed = QString::fromUtf8(c.typed);
            const QByteArray bytes(c.typedBytes);
            const auto row = [&](const char* what) -> QTestData& {
                return QTest::newRow(qPrintable(label + ", " + what)) << label;
            };
            row("typed after") << "<p>" + lead + "<b>x</b>" << box + "<b>" << box + typed + "<b>"
                               << "<p>\xFF" + bytes + "<b>x</b>";
            row("deleted after") << lead + ' ' + bytes << box + ' ' << box << '\xFF' + bytes;
            row("joined lines") << lead + "\r\n" + bytes << box + "\r\n" << box << '\xFF' + bytes;
            row("at the end of the page") << QByteArray(c.cut) << box << box + typed
                                          << QByteArray(c.cut).chopped(1) + '\xFF' + bytes;
            row("two brought together") << lead + ' ' + lead << box + ' ' << box << '\xFF' + lead;
            row("typed, joining nothing") << lead + "<b>" << box + "<b>" << box + " A<b>" << lead + " A<b>";
            row("saved unchanged") << QByteArray(c.cut) + "\r\n" + lead + "<" << QString() << QString()
                                   << QByteArray(c.cut) + "\r\n" + lead + "<";
        }
        QTest::newRow("gb18030, a digit typed after") << QByteArray("gb18030") << QByteArray("\x81<") << held(0x81) + '<'
                                                      << held(0x81) + "0<" << QByteArray("\x81" "0<");
        QTest::newRow("gb18030, a four-byte start brought up") << QByteArray("gb18030") << QByteArray("\x81 0\x81")
                                                               << held(0x81) + ' ' << held(0x81) << QByteArray("\xFF" "0\x81");
        QTest::newRow("shift_jis, a two-byte sequence, typed after") << QByteArray("shift_jis") << QByteArray("\x81\xFF<")
                                                                     << held(0xFF) + '<' << held(0xFF) + "A<"
                                                                     << QByteArray("\x81\xFF" "A<");
        QTest::newRow("shift_jis, typed inside a two-byte sequence") << QByteArray("shift_jis") << QByteArray("\x81\xFF<")
                                                                     << held(0x81) << held(0x81) + 'A'
                                                                     << QByteArray("\xFF" "A\xFF<");
        const QByteArray jis("\x1B$BF\x1B(B");
        QTest::newRow("iso-2022-jp, typed after") << QByteArray("iso-2022-jp") << jis + "<b>" << held('F') + "<b>"
                                                  << held('F') + "AB<b>" << QByteArray("\x1B$BF\x1B(BAB<b>");
        QTest::newRow("iso-2022-jp, typed inside a sequence") << QByteArray("iso-2022-jp") << QByteArray("\x1B$By \x1B(B<")
                                                             << held('y') << held('y') + 'A' << QByteArray("\xFF" "A\xFF<");
        QTest::newRow("iso-2022-jp, an escape cut short") << QByteArray("iso-2022-jp") << QByteArray("a\x1B(J\x1B(Bx")
                                                          << held('B') + 'x' << QString("x") << QByteArray("a\xFFx");
        QTest::newRow("iso-2022-jp, an escape no longer after one")
            << QByteArray("iso-2022-jp") << QByteArray("a\x1B$B\x1B$B\x1B(Bx") << 'a' + held(0x1B) + held('$')
            << 'a' + held(0x1B) << QByteArray("a\xFF\xFF\xFFx");
        QTest::newRow("iso-2022-jp, deleted after") << QByteArray("iso-2022-jp") << jis + " AB" << held('F') + ' '
                                                    << held('F') << QByteArray("\x1B$BF\x1B(BAB");
    }
    void editBesideHeldBytes()
    {
        QFETCH(QByteArray, label);
        QFETCH(QByteArray, body);
        QFETCH(QString, from);
        QFETCH(QString, to);
        const QByteArray head = "<meta charset=\"" + label + "\">";
        textfile::Decoded page;
        QVERIFY(textfile::decode(head + body, &page));
        QVERIFY(!page.format.kept.isEmpty());
        QString text = QString::fromUtf8(page.utf8);
        QCOMPARE(text.count(from), from.isEmpty() ? text.size() + 1 : 1);
        if (!from.isEmpty())
            text.replace(from, to);
        const QByteArray edited = text.toUtf8();

        const QByteArray saved = textfile::encode(edited, page.format);
        QVERIFY(saved.startsWith(head));
        QTEST(saved.mid(head.size()), "saved");
        textfile::Decoded again;
        QVERIFY(textfile::decode(saved, &again));
        QCOMPARE(shown(again.utf8, again.format), shown(edited, page.format));
    }
};

QTEST_GUILESS_MAIN(HeldBytesTest)
#include "text_heldbytes.moc"
