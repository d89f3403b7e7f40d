// Letter case against Python 3's str.lower(), str.upper() and, word by word (words parted by NUL,
// TAB, LF, VT, FF, CR and space), str.capitalize(): the expected columns are what Python gives.
#include "platform/text/lettercase.h"

#include <QTest>

#include <string_view>

using namespace std::literals;

namespace {

// The columns are views, not C strings, so the length comes from the `sv` literal and a row may
// hold a NUL in its middle. The literals have static storage, which keeps the views valid for the
// whole run.
struct Row {
    const char* name;
    std::u16string_view text, lower, upper, capitalized;
};

// Fields stand in the order text, lower, upper, capitalized. In "sigma before a comma" the comma
// parts no words, so ΣΑΣ,ΣΑΣ capitalizes to Σας,σας: one capital at the start, and a final sigma
// on both sides of the comma.
const Row kRows[] = {
        {"Greek final sigma", u"ΟΔΟΣ ΣΟΦΟΣ"sv, u"οδος σοφος"sv, u"ΟΔΟΣ ΣΟΦΟΣ"sv, u"Οδος Σοφος"sv},
        {"sigma alone, before a mark", u"Σ ΑΣ. ΑΣ\u0301Β"sv, u"σ ας. ασ\u0301β"sv, u"Σ ΑΣ. ΑΣ\u0301Β"sv, u"Σ Ας. Ασ\u0301β"sv},
        {"sigma before a comma", u"ΣΑΣ,ΣΑΣ"sv, u"σας,σας"sv, u"ΣΑΣ,ΣΑΣ"sv, u"Σας,σας"sv},
        {"German sharp s", u"Straße STRASSE ß"sv, u"straße strasse ß"sv, u"STRASSE STRASSE SS"sv, u"Straße Strasse Ss"sv},
        {"Turkish dotted and dotless i", u"İSTANBUL ıi Iİ"sv, u"i\u0307stanbul ıi ii\u0307"sv, u"İSTANBUL II Iİ"sv, u"İstanbul Ii Ii\u0307"sv},
        {"ligatures and digraphs", u"ﬁne ﬂow ǆemal ǅ և ﬓ"sv, u"ﬁne ﬂow ǆemal ǆ և ﬓ"sv, u"FINE FLOW ǄEMAL Ǆ ԵՒ ՄՆ"sv, u"Fine Flow ǅemal ǅ Եւ Մն"sv},
        {"Cyrillic", u"ПРИВЕТ мир Ёж"sv, u"привет мир ёж"sv, u"ПРИВЕТ МИР ЁЖ"sv, u"Привет Мир Ёж"sv},
        {"beyond the BMP", u"𐐨𐐩 𐐀𐐁 😀x"sv, u"𐐨𐐩 𐐨𐐩 😀x"sv, u"𐐀𐐁 𐐀𐐁 😀X"sv, u"𐐀𐐩 𐐀𐐩 😀x"sv},
        {"a held character and CJK", u"a\U00100041b 漢字 ｱ"sv, u"a\U00100041b 漢字 ｱ"sv, u"A\U00100041B 漢字 ｱ"sv, u"A\U00100041b 漢字 ｱ"sv},
        {"two words", u"HELLO wORLD"sv, u"hello world"sv, u"HELLO WORLD"sv, u"Hello World"sv},
        {"comma is no separator", u"one,two"sv, u"one,two"sv, u"ONE,TWO"sv, u"One,two"sv},
        {"apostrophe", u"o'neil"sv, u"o'neil"sv, u"O'NEIL"sv, u"O'neil"sv},
        {"tag", u"<P>"sv, u"<p>"sv, u"<P>"sv, u"<p>"sv},
        {"every separator", u"a\tb\nc\vd\fe\rf\0g"sv, u"a\tb\nc\vd\fe\rf\0g"sv, u"A\tB\nC\vD\fE\rF\0G"sv, u"A\tB\nC\vD\fE\rF\0G"sv},
        {"accented", u"été ZOO"sv, u"été zoo"sv, u"ÉTÉ ZOO"sv, u"Été Zoo"sv},
        {"U+FEFF first", u"\uFEFFab\uFEFF CD"sv, u"\uFEFFab\uFEFF cd"sv, u"\uFEFFAB\uFEFF CD"sv, u"\uFEFFab\uFEFF Cd"sv},
};

// Copies the units with their explicit length. The cast relies on QChar being one 16-bit unit, and
// a constructor that looked for a terminator would cut "every separator" short at its NUL.
QString of(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

}

class LetterCaseTest : public QObject {
    Q_OBJECT
private slots:
    void asPython_data();
    void asPython();
};

void LetterCaseTest::asPython_data()
{
    // These names are looked up as strings by QFETCH and QTEST in asPython(), and their order is
    // the order of the `<<` values below.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("capitalized");
    for (const Row& row : kRows)
        QTest::newRow(row.name) << of(row.text) << of(row.lower) << of(row.upper) << of(row.capitalized);
}

void LetterCaseTest::asPython()
{
    QFETCH(QString, text);
    // QTEST compares with the named column of the current row and leaves the function on a
    // mismatch, so a wrong lower() hides the results of the two checks after it.
    QTEST(vm::lettercase::lower(text), "lower");
    QTEST(vm::lettercase::upper(text), "upper");
    QTEST(vm::lettercase::capitalized(text), "capitalized");
}

QTEST_GUILESS_MAIN(LetterCaseTest)
#include "text_lettercase.moc"
