// Bytes a multi-byte page's charset gives no character (a lone lead, a page cut mid-character)
// stay bytes through edits beside them: saved, the page reads as it showed, a U+FFFD where each
// box was and then what follows, never a character made of the held byte and the text after it.
// They stay bytes, each sequence one box, whatever order the text takes.
#include "platform/text/textfile.h"
#include "platform/text/utf8held.h"
#include "support/heldrows.h"

#include <QTest>

#include <algorithm>
#include <string>

using namespace vm;

namespace {

using test::held;

// The text as the rows write it: each held character as held(byte).
std::u32string rowForm(const std::u32string& text)
{
    std::u32string out = text;
    for (char32_t& cp : out)
        if (charsets::isHeld(cp))
            cp = 0xF700 + charsets::heldOf(cp).byte;
    return out;
}

// The text with `from` (in the rows' form) replaced by `to`; the held characters of `to` are
// those of `from` in turn, so that each keeps its sequence and state. -1 when `from` is not
// there once.
qsizetype replaceOnce(QString& text, const QString& from, const QString& to)
{
    std::u32string real = text.toStdU32String();
    const std::u32string key = rowForm(real);
    const std::u32string f = from.toStdU32String();
    const size_t at = key.find(f);
    if (at == std::u32string::npos || key.find(f, at + 1) != std::u32string::npos)
        return -1;
    std::u32string with = to.toStdU32String();
    size_t next = at;
    for (char32_t& cp : with)
        if (cp >= 0xF700 && cp <= 0xF7FF) {
            while (!charsets::isHeld(real[next]))
                ++next;
            cp = real[next++];
        }
    real.replace(at, f.size(), with);
    text = QString::fromStdU32String(real);
    return qsizetype(at);
}

// A text as tokens: a character, or a box (the held characters of one invalid sequence).
using Tokens = QList<std::u32string>;

bool isBox(const std::u32string& token)
{
    return charsets::isHeld(token.front());
}

Tokens tokensOf(const QByteArray& utf8)
{
    Tokens tokens;
    for (const char32_t cp : QString::fromUtf8(utf8).toStdU32String()) {
        if (charsets::isHeld(cp) && charsets::heldOf(cp).continues && !tokens.isEmpty() && isBox(tokens.back()))
            tokens.back() += cp;
        else
            tokens.append(std::u32string(1, cp));
    }
    return tokens;
}

QByteArray textOf(const Tokens& tokens)
{
    std::u32string text;
    for (const std::u32string& token : tokens)
        text += token;
    return QString::fromStdU32String(text).toUtf8();
}

// What a reader of the tokens sees: each box one U+FFFD.
QString seen(const Tokens& tokens)
{
    QString text;
    for (const std::u32string& token : tokens)
        text += isBox(token) ? QString(QChar(0xFFFD)) : QString::fromStdU32String(token);
    return text;
}

// What browsers read in bytes of `encoding`: each invalid sequence one U+FFFD.
QString readingOf(const QByteArray& bytes, const QByteArray& encoding)
{
    if (encoding.isEmpty())
        return QString::fromUtf8(charsets::withHeldAs(charsets::utf8held::read(bytes), "\xEF\xBF\xBD"));
    QByteArray utf8;
    qsizetype held = 0;
    if (!charsets::toUtf8(encoding, bytes, &utf8, &held))
        return QStringLiteral("(not %1)").arg(QString::fromLatin1(encoding));
    return QString::fromUtf8(charsets::withHeldAs(utf8, "\xEF\xBF\xBD"));
}

QList<Tokens> split(const Tokens& tokens, char32_t at)
{
    QList<Tokens> parts(1);
    for (const std::u32string& token : tokens) {
        if (token == std::u32string(1, at))
            parts.append(Tokens());
        else
            parts.back().append(token);
    }
    return parts;
}

Tokens joined(const QList<Tokens>& parts, char32_t with)
{
    Tokens tokens;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            tokens.append(std::u32string(1, with));
        tokens += parts[i];
    }
    return tokens;
}

// The edits of the rows below, made to the tokens.
Tokens edited(const Tokens& read, const QString& edit)
{
    Tokens tokens = read;
    const auto firstBox = std::find_if(tokens.begin(), tokens.end(), isBox) - tokens.begin();
    if (edit == u"delete the first box") {
        tokens.remove(firstBox);
    } else if (edit == u"sort the lines") {
        QList<Tokens> lines = split(tokens, U'\n');
        std::sort(lines.begin(), lines.end(), [](const Tokens& a, const Tokens& b) { return textOf(a) < textOf(b); });
        tokens = joined(lines, U'\n');
    } else if (edit == u"repeat the first word") {
        QList<Tokens> words = split(tokens, U' ');
        words.front() += Tokens(words.front());
        tokens = joined(words, U' ');
    } else if (edit == u"B . A . B") {
        const QList<Tokens> parts = split(tokens, U'.');
        tokens = joined({parts[1], parts[0], parts[1]}, U'.');
    } else if (edit == u"paste into a page with none") {
        tokens = split(tokens, U'\n').front();
        tokens.prepend(std::u32string(U"q\n"));
    } else if (edit == u"a private-use character for the box") {
        tokens[firstBox] = std::u32string(1, char32_t(0xF700 + charsets::heldOf(tokens[firstBox].front()).byte));
    }
    return tokens;
}

// The text as browsers show it: each invalid sequence one U+FFFD.
QString shown(const QByteArray& utf8, const textfile::Format& = {})
{
    return QString::fromUtf8(charsets::withHeldAs(utf8, "\xEF\xBF\xBD"));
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
        QTest::newRow("euc-jp, a two-byte sequence, typed after") << QByteArray("euc-jp") << QByteArray("\x8F\xA1<")
                                                                  << held(0xA1) + '<' << held(0xA1) + QString::fromUtf8("日<")
                                                                  << QByteArray("\xFF\xC6\xFC<");
        QTest::newRow("shift_jis, typed inside a two-byte sequence") << QByteArray("shift_jis") << QByteArray("\x81\xFF<")
                                                                     << held(0x81) << held(0x81) + 'A'
                                                                     << QByteArray("\xFF" "A\xFF<");
        const QByteArray jis("\x1B$BF\x1B(B");
        QTest::newRow("iso-2022-jp, typed after") << QByteArray("iso-2022-jp") << jis + "<b>" << held('F') + "<b>"
                                                  << held('F') + "AB<b>" << QByteArray("\x1B$BF\x1B(BAB<b>");
        QTest::newRow("iso-2022-jp, typed inside a sequence") << QByteArray("iso-2022-jp") << QByteArray("\x1B$By \x1B(B<")
                                                             << held('y') << held('y') + 'A' << QByteArray("\x1B$By\x1B(BA\xFF<");
        QTest::newRow("iso-2022-jp, an escape cut short") << QByteArray("iso-2022-jp") << QByteArray("a\x1B(J\x1B(Bx")
                                                          << held('B') + 'x' << QString("x") << QByteArray("a\xFFx");
        QTest::newRow("iso-2022-jp, an escape no longer after one")
            << QByteArray("iso-2022-jp") << QByteArray("a\x1B$B\x1B$B\x1B(Bx") << 'a' + held(0x1B) + held('$')
            << 'a' + held(0x1B) << QByteArray("a\xFF\xFFx");
        QTest::newRow("iso-2022-jp, deleted after") << QByteArray("iso-2022-jp") << jis + " AB" << held('F') + ' '
                                                    << held('F') << QByteArray("\x1B$BF\x1B(BAB");
        // In UTF-8 what is typed never continues a box; only a box brought up beside another may.
        const QByteArray utf8("utf-8");
        const QString zhong = QString(QChar(0x4E2D));
        QTest::newRow("utf-8, typed after a lead") << utf8 << QByteArray("<p>\xE4<b>") << held(0xE4) + "<b>"
                                                   << held(0xE4) + zhong + "<b>" << QByteArray("<p>\xE4\xE4\xB8\xAD<b>");
        QTest::newRow("utf-8, typed after a character cut short at the end")
            << utf8 << QByteArray("\xE6\x96\x87\xE4\xB8") << held(0xE4) + held(0xB8) << held(0xE4) + held(0xB8) + zhong
            << QByteArray("\xE6\x96\x87\xE4\xB8\xE4\xB8\xAD");
        QTest::newRow("utf-8, deleted between boxes that would join") << utf8 << QByteArray("\xE4\xB8 \xAD")
                                                                     << held(0xE4) + held(0xB8) + ' ' << held(0xE4) + held(0xB8)
                                                                     << QByteArray("\xFF\xAD");
        QTest::newRow("utf-8, lines joined that would make an emoji") << utf8 << QByteArray("\xF0\x9F\r\n\x98\x80")
                                                                      << held(0xF0) + held(0x9F) + "\r\n" << held(0xF0) + held(0x9F)
                                                                      << QByteArray("\xFF\x98\x80");
        QTest::newRow("utf-8, saved unchanged")
            << utf8 << QByteArray("\x80\xBF\xC3 \xE4\xB8 \xF0\x9F\x98 \xC0\x80\xE0\x80\x80\xED\xA0\x80\xF4\x90\x80\x80\xF5\xFF"
                                  "\xE4\xE4\xB8\xAD\xA9")
            << QString() << QString()
            << QByteArray("\x80\xBF\xC3 \xE4\xB8 \xF0\x9F\x98 \xC0\x80\xE0\x80\x80\xED\xA0\x80\xF4\x90\x80\x80\xF5\xFF"
                          "\xE4\xE4\xB8\xAD\xA9");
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
        QVERIFY(!page.format.keptFrom.isEmpty());
        QString text = QString::fromUtf8(page.utf8);
        if (!from.isEmpty())
            QVERIFY(replaceOnce(text, from, to) >= 0);
        const QByteArray edited = text.toUtf8();

        const QByteArray saved = textfile::encode(edited, page.format);
        QVERIFY(saved.startsWith(head));
        QTEST(saved.mid(head.size()), "saved");
        textfile::Decoded again;
        QVERIFY(textfile::decode(saved, &again));
        QCOMPARE(shown(again.utf8, again.format), shown(edited, page.format));
    }

    // What is left of a box whose first byte was deleted, or a second half of one repeated, is a
    // box of its own, right after another box too: saved, the page reads a U+FFFD for each box
    // the editor shows, and each byte no edit touched stays where it reads the same. `edited` is
    // the body after the edit in the rows' form, each held(byte) the page's held character of
    // that byte.
    void aBoxPartedInside_data()
    {
        QTest::addColumn<QByteArray>("label");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QByteArray>("saved");

        struct Charset {
            const char* label;
            const char* lone;       // a sequence of one byte that no lead byte can begin
            const char* sequence;   // a longer one, as the page holds it
            const char* held;       // its bytes
            const char* half;       // its second half
            // Saved: its first byte deleted right after the lone box, the same with text between
            // them deleted, its second half repeated.
            const char* saved[3];
        };
        for (const Charset& c :
             {Charset{"shift_jis", "\xA0", "\x81\xFF", "\x81\xFF", "\xFF",
                      {"x\xA0\xFFy", "a\xA0\xFF.", "x\x81\xFF\xFFy"}},
              Charset{"euc-jp", "\x80", "\x8E\xFF", "\x8E\xFF", "\xFF", {"x\x80\xFFy", "a\x80\xFF.", "x\x8E\xFF\xFFy"}},
              Charset{"gbk", "\xFF", "\x84\x31\xA5\x30", "\x84\x31\xA5\x30", "\xA5\x30",
                      {"x\xFF\xFFy", "a\xFF\xFF.", "x\x84\x31\xA5\x30\xFFy"}},
              Charset{"gb18030", "\xFF", "\x84\x31\xA5\x30", "\x84\x31\xA5\x30", "\xA5\x30",
                      {"x\xFF\xFFy", "a\xFF\xFF.", "x\x84\x31\xA5\x30\xFFy"}},
              Charset{"big5", "\x80", "\x81\xFF", "\x81\xFF", "\xFF", {"x\x80\xFFy", "a\x80\xFF.", "x\x81\xFF\xFFy"}},
              Charset{"euc-kr", "\x80", "\x81\xFF", "\x81\xFF", "\xFF", {"x\x80\xFFy", "a\x80\xFF.", "x\x81\xFF\xFFy"}},
              Charset{"iso-2022-jp", "\x80", "\x1B$B!\x7F\x1B(B", "!\x7F", "\x7F",
                      {"x\x80\xFFy", "a\x80\xFF.", "x\x1B$B!\x7F\xFF\x1B(By"}},
              Charset{"utf-8", "\x80", "\xF0\x9F\x98", "\xF0\x9F\x98", "\x9F\x98",
                      {"x\x80\xFFy", "a\x80\xFF.", "x\xF0\x9F\x98\xFFy"}}}) {
            const QByteArray label(c.label);
            const auto boxes = [](QByteArrayView bytes) {
                QString text;
                for (const char byte : bytes)
                    text += held(uchar(byte));
                return text;
            };
            const QString lone = boxes(c.lone);
            const QString rest = boxes(QByteArrayView(c.held).sliced(1));
            const auto row = [&](const char* what) -> QTestData& {
                return QTest::newRow(qPrintable(label + ", " + what)) << label;
            };
            row("its first byte deleted, right after another box")
                << "x" + QByteArray(c.lone) + c.sequence + "y" << 'x' + lone + rest + 'y' << QByteArray(c.saved[0]);
            row("text and its first byte deleted, after another box")
                << "a" + QByteArray(c.lone) + "x" + c.sequence + "." << 'a' + lone + rest + '.' << QByteArray(c.saved[1]);
            row("its second half repeated") << "x" + QByteArray(c.sequence) + "y" << 'x' + boxes(c.held) + boxes(c.half) + 'y'
                                            << QByteArray(c.saved[2]);
        }
    }
    void aBoxPartedInside()
    {
        QFETCH(QByteArray, label);
        QFETCH(QByteArray, body);
        QFETCH(QString, edited);
        const QByteArray head = "<meta charset=\"" + label + "\">";
        textfile::Decoded page;
        QVERIFY(textfile::decode(head + body, &page));
        QVERIFY(!page.format.keptFrom.isEmpty());
        const std::optional<QByteArray> text = test::withHeldOf(page.utf8, QString::fromLatin1(head) + edited);
        QVERIFY(text);
        const QByteArray saved = textfile::encode(*text, page.format);
        QVERIFY(saved.startsWith(head));
        QTEST(saved.mid(head.size()), "saved");
    }

    // Pieces of a page, each holding a held sequence, are put in another order (lines sorted, a
    // line moved, words swapped): saved, each piece keeps its bytes as read; saved as UTF-8 or
    // copied out, each sequence is one U+FFFD, as browsers show the reordered page.
    void heldBytesKeepTheirValueInAnyOrder_data()
    {
        QTest::addColumn<QByteArray>("label");
        QTest::addColumn<QByteArrayList>("pieces");
        QTest::addColumn<QByteArray>("separator");
        QTest::addColumn<QList<int>>("order");

        struct Charset {
            const char* label;
            const char* longer;   // a sequence of two bytes or more
            const char* lone;     // a sequence of one byte, the first byte of `longer`
            const char* pair;     // a sequence of two bytes
            const char* last;     // a sequence of one byte, the last byte of `pair`
            const char* other;    // a sequence of one other byte
        };
        for (const Charset& c : {Charset{"shift_jis", "\x81\xFF", "\x81", "\x81\xFF", "\xFF", "\xA0"},
                                 Charset{"euc-jp", "\x8F\xA1", "\x8F", "\x8F\xA1", "\xA1", "\x80"},
                                 Charset{"iso-2022-jp", "\x1B$B!\x7F\x1B(B", "\x1B$B!\x1B(B", "\x1B$B!\x7F\x1B(B",
                                         "\x1B$B\x7F\x1B(B", "\x1B(I`\x1B(B"},
                                 Charset{"gbk", "\x84\x31\xA5\x30", "\x84", "\x81\xFF", "\xFF", "\xA0"},
                                 Charset{"gb18030", "\x84\x31\xA5\x30", "\x84", "\x81\xFF", "\xFF", "\xA0"},
                                 Charset{"big5", "\x81\x80", "\x81", "\x81\x80", "\x80", "\xFF"},
                                 Charset{"euc-kr", "\x81\xFF", "\x81", "\x81\xFF", "\xFF", "\x80"},
                                 Charset{"windows-1253", "\xAA", "\xAA", "\xAA", "\xAA", "\xD2"},
                                 Charset{"utf-8", "\xE4\xB8", "\xE4", "\xE4\xB8", "\xB8", "\xA9"}}) {
            const QByteArray label(c.label);
            const auto piece = [](const char* name, const char* held) { return name + QByteArray(held) + '.'; };
            const auto row = [&](const char* what) -> QTestData& {
                return QTest::newRow(qPrintable(label + ", " + what)) << label;
            };
            row("lines sorted, two different bytes") << QByteArrayList{piece("b", c.longer), piece("a", c.other)}
                                                     << QByteArray("\n") << QList<int>{1, 0};
            row("lines sorted, two equal bytes") << QByteArrayList{piece("c", c.pair), piece("b", c.last), piece("a", c.other)}
                                                 << QByteArray("\n") << QList<int>{2, 1, 0};
            if (QByteArrayView(c.longer) != c.lone)
                row("lines sorted, one byte beginning two sequences")
                    << QByteArrayList{piece("b", c.lone), piece("a", c.longer)} << QByteArray("\n") << QList<int>{1, 0};
            row("words swapped") << QByteArrayList{piece("x", c.longer), piece("y", c.other)} << QByteArray(" ")
                                 << QList<int>{1, 0};
            row("a line moved up") << QByteArrayList{piece("a", c.other), piece("b", c.longer), piece("c", c.lone)}
                                   << QByteArray("\r\n") << QList<int>{2, 0, 1};
            row("a line moved down") << QByteArrayList{piece("a", c.longer), piece("b", c.lone), piece("c", c.other)}
                                     << QByteArray("\n") << QList<int>{1, 2, 0};
        }
    }
    void heldBytesKeepTheirValueInAnyOrder()
    {
        QFETCH(QByteArray, label);
        QFETCH(QByteArrayList, pieces);
        QFETCH(QByteArray, separator);
        QFETCH(QList<int>, order);
        const QByteArray head = "<meta charset=\"" + label + "\">\n";
        QByteArrayList reordered;
        for (const int at : order)
            reordered << pieces[at];
        const QByteArray expected = head + reordered.join(separator);
        textfile::Decoded page;
        QVERIFY(textfile::decode(head + pieces.join(separator), &page));
        QVERIFY(!page.format.keptFrom.isEmpty());

        const QString text = QString::fromUtf8(page.utf8);
        const qsizetype bodyAt = text.indexOf(u'\n') + 1;
        const QStringList read = text.mid(bodyAt).split(QString::fromUtf8(separator));
        QCOMPARE(read.size(), pieces.size());
        QStringList edited;
        for (const int at : order)
            edited << read[at];
        const QByteArray utf8 = (text.left(bodyAt) + edited.join(QString::fromUtf8(separator))).toUtf8();

        QVERIFY(textfile::canEncode(utf8, page.format));
        QCOMPARE(textfile::encode(utf8, page.format).toHex(' '), expected.toHex(' '));
        textfile::Decoded browsers;
        QVERIFY(textfile::decode(expected, &browsers));
        const QString shownReordered = shown(browsers.utf8, browsers.format);
        QCOMPARE(shown(utf8, page.format), shownReordered);
        textfile::Decoded asUtf8;
        QVERIFY(textfile::decode(textfile::encode(utf8, textfile::utf8Instead(page.format)), &asUtf8));
        QCOMPARE(shown(asUtf8.utf8), shownReordered);
        QCOMPARE(textfile::keptBytesReplaced(utf8, textfile::utf8Instead(page.format)),
                 textfile::keptBytesReplaced(page.utf8, textfile::utf8Instead(page.format)));
    }

    // A box stays what it is whatever else is edited, and every box saves as one: deleted beside,
    // sorted, repeated, moved before one more of a value, pasted into a page with no byte of its
    // own; a private-use character where a box was stays a character. The edits are made to a
    // list of tokens (a character, or a box and its bytes); the page saved in its charset, as
    // UTF-8 and in another charset must read as the tokens do. `own`: the bytes saved in the
    // page's charset, where they are known.
    void everyBoxSavesAsABox_data()
    {
        QTest::addColumn<QByteArray>("label");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QByteArray>("own");
        QTest::addColumn<QByteArray>("other");   // another charset

        struct Charset {
            const char* label;
            const char* lone;     // a sequence of one byte: a lead before '.'
            const char* longer;   // a longer sequence, begun by the same byte
            const char* other;    // another sequence
            const char* other2;   // another charset's label
            bool exact;           // the saved bytes are known
        };
        for (const Charset& c : {Charset{"shift_jis", "\x81", "\x81\xFF", "\xA0", "gbk", true},
                                 Charset{"euc-jp", "\x8E", "\x8E\xFF", "\x80", "gbk", true},
                                 Charset{"iso-2022-jp", "\x1B$B!\x1B(B", "\x1B$B!\x7F\x1B(B", "\x1B(I`\x1B(B", "gbk", false},
                                 Charset{"gbk", "\x84", "\x84\x31\xA5\x30", "\xFF", "shift_jis", true},
                                 Charset{"gb18030", "\x84", "\x84\x31\xA5\x30", "\xFF", "shift_jis", true},
                                 Charset{"big5", "\x81", "\x81\x80", "\xFF", "euc-kr", true},
                                 Charset{"euc-kr", "\x81", "\x81\xFF", "\x80", "big5", true},
                                 Charset{"windows-1253", "\xAA", "\xD2", "\xFF", "euc-kr", true},
                                 Charset{"utf-8", "\xE4", "\xE4\xB8", "\xA9", "gbk", true}}) {
            const QByteArray label(c.label);
            const QByteArray lone(c.lone);
            const QByteArray longer(c.longer);
            const QByteArray other(c.other);
            const auto row = [&](const char* what) -> QTestData& {
                return QTest::newRow(qPrintable(label + ", " + what)) << label;
            };
            const auto exact = [&](const QByteArray& bytes) { return c.exact ? bytes : QByteArray(); };
            const QByteArray two = "x" + lone + ".\nb" + lone + ".\nc" + longer + ".";
            row("(a) a box deleted before a longer sequence of its byte")
                << two << "delete the first box" << exact("x.\nb" + lone + ".\nc" + longer + ".") << QByteArray(c.other2);
            row("(a) lines sorted") << "c" + lone + ".\nb" + lone + ".\na" + longer + "." << "sort the lines"
                                    << exact("a" + longer + ".\nb" + lone + ".\nc" + lone + ".") << QByteArray(c.other2);
            row("(b) a box repeated") << "x" + lone + " y" + other << "repeat the first word" << QByteArray()
                                      << QByteArray(c.other2);
            row("B . A . B") << other + "." + longer << "B . A . B" << exact(longer + "." + other + "." + longer)
                             << QByteArray(c.other2);
            row("(c) pasted into a page with none of its own") << "a" + lone + ".\nb" + other << "paste into a page with none"
                                                               << exact("q\na" + lone + ".") << QByteArray(c.other2);
            row("(d) a private-use character where the box was") << two << "a private-use character for the box"
                                                                  << QByteArray() << QByteArray(c.other2);
        }
    }
    void everyBoxSavesAsABox()
    {
        QFETCH(QByteArray, label);
        QFETCH(QByteArray, body);
        QFETCH(QString, edit);
        QFETCH(QByteArray, own);
        QFETCH(QByteArray, other);
        const QByteArray head = "<meta charset=\"" + label + "\">\n";
        textfile::Decoded page;
        QVERIFY(textfile::decode(head + body, &page));
        QVERIFY(!page.format.keptFrom.isEmpty());
        // The edits are made to the body, after the declaration's line.
        const Tokens read = tokensOf(page.utf8);
        const qsizetype bodyAt = read.indexOf(std::u32string(U"\n")) + 1;
        const Tokens tokens = read.first(bodyAt) + edited(read.sliced(bodyAt), edit);
        const QByteArray text = textOf(tokens);
        const QString expected = seen(tokens);
        QVERIFY(expected != seen(read));

        textfile::Format utf8 = textfile::utf8Instead(page.format);
        textfile::Format another;
        another.encoding = textfile::Encoding::Named;
        another.charset = textfile::formatForLabel(QString::fromLatin1(other)).charset;
        const QList<textfile::Format> formats{page.format, utf8, another};
        for (const textfile::Format& format : formats) {
            const QByteArray saved = textfile::encode(text, format);
            if (!textfile::canEncode(text, format)) {
                // Only a private-use character may have no code: the user is asked.
                QVERIFY(edit.startsWith(u"a private-use"));
                continue;
            }
            QCOMPARE(readingOf(saved, format.charset), expected);
            if (&format == &formats.front() && !own.isEmpty())
                QCOMPARE(saved.mid(head.size()).toHex(' '), own.toHex(' '));
        }
    }
};

QTEST_GUILESS_MAIN(HeldBytesTest)
#include "text_heldbytes.moc"
