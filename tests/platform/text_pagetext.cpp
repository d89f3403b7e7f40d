// Page bytes become text with every character: a U+FEFF wherever it stands, held characters, and
// a lone surrogate read from UTF-16 as its unit (or, for a regular expression, as one U+FFFD of the
// same UTF-8 length), so that the offsets counted on the text are the page's. Unit text goes back
// to the same bytes.
#include "platform/text/kept.h"
#include "platform/text/pagetext.h"

#include <QTest>

using vm::pagetext::LoneSurrogate;

namespace {
QString units(std::initializer_list<char16_t> list)
{
    QString out;
    for (const char16_t u : list)
        out += QChar(u);
    return out;
}
}

class PageTextTest : public QObject {
    Q_OBJECT
private slots:
    void everyCharacterKept_data();
    void everyCharacterKept();
};

void PageTextTest::everyCharacterKept_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("lone");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("same");   // bytes(text) gives the bytes back

    const auto unit = int(LoneSurrogate::Unit);
    const auto replacement = int(LoneSurrogate::Replacement);
    const auto eachByte = int(LoneSurrogate::EachByte);
    // F4 80 82 81: the held character of the byte 0x81.
    const char32_t box = vm::charsets::heldCharacter(0x81);
    const QString boxText = QString::fromUcs4(&box, 1);
    QTest::newRow("U+FEFF first") << QByteArray("\xEF\xBB\xBF" "a") << unit << units({0xFEFF, 'a'}) << true;
    QTest::newRow("two U+FEFF first") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" "a") << unit << units({0xFEFF, 0xFEFF, 'a'})
                                      << true;
    QTest::newRow("U+FEFF after a held byte") << QByteArray("\xF4\x80\x82\x81\xEF\xBB\xBF" "a") << unit
                                              << boxText + units({0xFEFF, 'a'}) << true;
    QTest::newRow("a lone surrogate first, U+FEFF after")
        << QByteArray("\xED\xA0\x80\xEF\xBB\xBF" "a") << unit << units({0xD800, 0xFEFF, 'a'}) << true;
    QTest::newRow("a lone low surrogate among letters")
        << QByteArray("x\xED\xBF\xBF" "y") << unit << units({'x', 0xDFFF, 'y'}) << true;
    QTest::newRow("for a regular expression") << QByteArray("x\xED\xB0\x80\xEF\xBB\xBF" "y") << replacement
                                              << units({'x', 0xFFFD, 0xFEFF, 'y'}) << false;
    QTest::newRow("as the editor shows it") << QByteArray("\xEF\xBB\xBFx\xED\xA0\x80") << eachByte
                                            << units({0xFEFF, 'x', 0xFFFD, 0xFFFD, 0xFFFD}) << false;
    QTest::newRow("beyond the BMP") << QByteArray("\xF0\x9F\x98\x80\xEF\xBB\xBF") << unit << units({0xD83D, 0xDE00, 0xFEFF})
                                    << true;
    QTest::newRow("every width, past eight bytes")
        << QByteArray("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBB\xBF" "bc\xE4\xB8\xAD\xF0\xA0\x80\x8B" "d") << unit
        << units({'a', 0xE9, 0x20AC, 0xD83D, 0xDE00, 0xFEFF, 'b', 'c', 0x4E2D, 0xD840, 0xDC0B, 'd'}) << true;
    QTest::newRow("a stray byte") << QByteArray("a\xFF" "b") << unit << units({'a', 0xFFFD, 'b'}) << false;
}

void PageTextTest::everyCharacterKept()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, lone);
    QFETCH(QString, text);
    QFETCH(bool, same);
    const auto how = LoneSurrogate(lone);
    QCOMPARE(vm::pagetext::text(bytes, how), text);
    QCOMPARE(vm::pagetext::units(bytes, how), text.size());
    if (same)
        QCOMPARE(vm::pagetext::bytes(text), bytes);
}

QTEST_GUILESS_MAIN(PageTextTest)
#include "text_pagetext.moc"
