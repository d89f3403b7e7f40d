// The look snapshot: the number check and the options script it feeds.
#include "wizards/menu/menulook.h"
#include "wizards/menu/optionsscript.h"

#include "support/testhome.h"

#include <QFile>
#include <QTest>

#include <functional>

using namespace vm::menu;

// QVariant can only hold an enum it knows, and the addColumn and QFETCH calls of numberCheck store
// NumberBox in one. The macro has to stand at global scope.
Q_DECLARE_METATYPE(NumberBox)

namespace {

// Gives the golden options script with the CR LF line ends of the generated text. The fixture must
// hold bare LF, as an existing CR LF would turn into CR CR LF. If the file can't be opened the
// result is empty, which designScript_ checks for.
QString designScript()
{
    QFile file(vm::test::fixture(QStringLiteral("wizards/menu/mnu_options.js")));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readAll()).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

// One edit of the default look together with the single script line it may alter. variants()
// builds the expected text from the golden script, so each row also checks that the other lines
// stay as they were.
struct Variant {
    const char* name;
    // Runs on a freshly built MenuLook, so no row depends on another.
    std::function<void(MenuLook&)> change;
    bool preview;
    int line; // 1-based; 0: the text stays the design one
    // The full line without its line end, read as UTF-8; ignored when line is 0.
    const char* text;
};

const Variant kVariants[] = {
    {"images folder", [](MenuLook& l) { l.txtFolder = QStringLiteral("img"); }, false, 4,
     "   imgFolder = \"img\";"},
    {"preview drops folder", [](MenuLook& l) { l.txtFolder = QStringLiteral("img"); }, true, 4,
     "   imgFolder = \"\";"},
    {"centre", [](MenuLook& l) { l.optAlign = 1; }, false, 6, "   popAlign = 1;"},
    {"right", [](MenuLook& l) { l.optAlign = 2; }, false, 6, "   popAlign = 2;"},
    {"transition", [](MenuLook& l) { l.chkTrans = true; }, false, 8, "   bShowDel = 1; "},
    {"width unconverted", [](MenuLook& l) { l.txtSir = QStringLiteral(" 150"); }, false, 9,
     "   popupWidth =  150;"},
    {"border blanks", [](MenuLook& l) { l.txtRam = QStringLiteral(" 7 "); }, false, 11,
     "   bord = 7;"},
    {"separator", [](MenuLook& l) { l.chkSep = true; }, false, 13, "   sep = 1;"},
    {"delay 2.5 to even", [](MenuLook& l) { l.txtDel = QStringLiteral("2.5"); }, false, 20,
     "   closeDelay = 2;"},
    {"delay 3.5 to even", [](MenuLook& l) { l.txtDel = QStringLiteral("3.5"); }, false, 20,
     "   closeDelay = 4;"},
    {"visited colour", [](MenuLook& l) { l.txtMM[4] = QStringLiteral("#FFFFFF"); }, false, 22,
     "   tlmOrigCol = \"#FFFFFF\";"},
    {"text colour not here", [](MenuLook& l) { l.txtMM[2] = QStringLiteral("#123456"); }, false,
     0, ""},
    {"top images off", [](MenuLook& l) { l.chkMMImg = false; }, false, 23,
     "   bBitmapScheme = false;"},
    {"sub images off", [](MenuLook& l) { l.chkSBImg = false; }, false, 25,
     "   bBitmapPopups = false;"},
    {"left pad -0.5", [](MenuLook& l) { l.txtL = QStringLiteral("-0.5"); }, false, 27,
     "   popupLeftPad = 0;"},
    {"right pad 32766.5", [](MenuLook& l) { l.txtR = QStringLiteral("32766.5"); }, false, 28,
     "   popupRightPad = 32766;"},
    {"vertical", [](MenuLook& l) { l.horizontal = false; }, false, 32,
     "   menuHorizontal = false;"},
    {"visited colour with quote and backslash", [](MenuLook& l) { l.txtMM[4] = QStringLiteral("#808080\"\\"); },
     false, 22, "   tlmOrigCol = \"#808080\\\"\\\\\";"},
    {"border colour with a line break", [](MenuLook& l) { l.txtSBBorder = QStringLiteral("#0080C0\n"); }, false,
     31, "   borderCol = \"#0080C0\\u000a\";"},
    {"images folder as a URL path", [](MenuLook& l) { l.txtFolder = QStringLiteral("my \"pics\"\u00E9"); }, false,
     4, "   imgFolder = \"my%20%22pics%22%C3%A9\";"},
    {"nested images folder keeps its slash, no comment opener",
     [](MenuLook& l) { l.txtFolder = QStringLiteral("art/*menu"); }, false, 4, "   imgFolder = \"art/%2Amenu\";"},
    {"width without octal zeros", [](MenuLook& l) { l.txtSir = QStringLiteral("0150.5"); }, false, 9,
     "   popupWidth = 150.5;"},
    {"width zero", [](MenuLook& l) { l.txtSir = QStringLiteral("00"); }, false, 9, "   popupWidth = 0;"},
    {"offset signed with zeros", [](MenuLook& l) { l.txtOfsett = QStringLiteral("-07"); }, false, 10,
     "   levelOffset = -7;"},
    {"width after a no-break blank", [](MenuLook& l) { l.txtSir = QStringLiteral("\u00A0150"); }, false, 9,
     "   popupWidth =  150;"},
};

}

class MenuLookTest : public QObject {
    Q_OBJECT
private slots:
    // The trailing underscore keeps this slot from hiding the free function designScript() that it
    // calls.
    void designScript_()
    {
        const QString golden = designScript();
        // A failed MenuOPcije is turned into an empty string below, so without this check an
        // unreadable fixture would compare equal to a failure.
        QVERIFY(!golden.isEmpty());
        QCOMPARE(MenuOPcije(MenuLook{}, false).value_or(QString()), golden);
        QCOMPARE(MenuOPcije(MenuLook{}, true).value_or(QString()), golden);
    }

    void variants_data()
    {
        QTest::addColumn<int>("index");
        // Only the index travels through the data table; int is a type QVariant knows, whereas
        // Variant is not registered.
        for (int i = 0; i < int(std::size(kVariants)); ++i)
            QTest::newRow(kVariants[i].name) << i;
    }

    void variants()
    {
        QFETCH(int, index);
        const Variant& v = kVariants[index];
        // Splitting and joining with the same separator restores the text exactly, including its
        // end, so only the replaced line differs.
        QStringList expected = designScript().split(QStringLiteral("\r\n"));
        if (v.line)
            expected[v.line - 1] = QString::fromUtf8(v.text);
        MenuLook look;
        v.change(look);
        QCOMPARE(MenuOPcije(look, v.preview).value_or(QString()), expected.join(QStringLiteral("\r\n")));
    }

    // Each row spoils one of the three values and leaves the other two valid. The last column is
    // only the start of the failure text: the script variable and the refused input in quotes.
    void unconvertible_data()
    {
        QTest::addColumn<QString>("ram");
        QTest::addColumn<QString>("opac");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("named");
        QTest::newRow("border above 16 bits") << "40000" << "80" << "150" << "bord: \"40000\"";
        // The half rounds to even, here up to 32768, one more than 16 signed bits hold.
        QTest::newRow("rounds past 32767") << "32767.5" << "80" << "150" << "bord: \"32767.5\"";
        QTest::newRow("not a number") << "1" << "abc" << "150" << "popupOpacity: \"abc\"";
        // Refused for its notation, since 1000 itself would fit.
        QTest::newRow("exponent") << "1e3" << "80" << "150" << "bord: \"1e3\"";
        QTest::newRow("width with a unit") << "1" << "80" << "150px" << "popupWidth: \"150px\" is not a number";
        // The width stands unquoted in the script, so this text would end the assignment and start
        // another statement.
        QTest::newRow("width breaking the script") << "1" << "80" << "1;alert(1)" << "popupWidth: \"1;alert(1)\"";
        QTest::newRow("width empty") << "1" << "80" << "" << "popupWidth: \"\"";
    }

    void unconvertible()
    {
        QFETCH(QString, ram);
        QFETCH(QString, opac);
        QFETCH(QString, width);
        QFETCH(QString, named);
        MenuLook look;
        look.txtRam = ram;
        look.txtOpac = opac;
        look.txtSir = width;
        QString failure;
        // Failure is an empty optional; the reason comes back through the third argument.
        QVERIFY(!MenuOPcije(look, false, &failure));
        QVERIFY2(failure.startsWith(named), qPrintable(failure));
    }

    // Accepted rows leave both message and restored empty; refused rows name the design value the
    // box goes back to.
    void numberCheck_data()
    {
        QTest::addColumn<NumberBox>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::addColumn<QString>("restored");
        const QString del = QStringLiteral("\nPositive integer (0-1000) required.");
        const QString one = QStringLiteral(" (positive integer required).");
        // The typed text stands between the prefix and the tail, so an empty entry leaves two
        // blanks in a row.
        QTest::newRow("width emptied") << NumberBox::txtSir << "" << "Invalid input: " + one << "150";
        QTest::newRow("delay 10a") << NumberBox::txtDel << "10a" << "Invalid input: 10a" + del << "1000";
        // With the next row this fixes the upper limit: 1000 is the last delay accepted.
        QTest::newRow("delay 1001") << NumberBox::txtDel << "1001" << "Invalid input: 1001" + del << "1000";
        QTest::newRow("delay 1000") << NumberBox::txtDel << "1000" << "" << "";
        QTest::newRow("delay 0") << NumberBox::txtDel << "0" << "" << "";
        QTest::newRow("opacity 101") << NumberBox::txtOpac << "101" << "Invalid input: 101" + one << "80";
        QTest::newRow("opacity 100") << NumberBox::txtOpac << "100" << "" << "";
        QTest::newRow("border 2.5") << NumberBox::txtRam << "2.5" << "" << "";
        QTest::newRow("left 1e3") << NumberBox::txtL << "1e3" << "Invalid input: 1e3" + one << "5";
        QTest::newRow("right -1") << NumberBox::txtR << "-1" << "Invalid input: -1" + one << "5";
        QTest::newRow("spacing hex") << NumberBox::txtVSpac << "&H10" << "Invalid input: &H10" + one << "4";
        QTest::newRow("offset currency") << NumberBox::txtOfsett << "$5" << "Invalid input: $5" + one << "20";
        QTest::newRow("offset blanks") << NumberBox::txtOfsett << " 20 " << "" << "";
        QTest::newRow("border 40000") << NumberBox::txtRam << "40000" << "Invalid input: 40000" + one << "1";
        // Refused because it rounds to 32768, although the typed number is less than that.
        QTest::newRow("spacing 32767.5") << NumberBox::txtVSpac << "32767.5" << "Invalid input: 32767.5" + one << "4";
        QTest::newRow("border 32767") << NumberBox::txtRam << "32767" << "" << "";
        // The 16-bit limit that stops 40000 as a border doesn't apply to the width.
        QTest::newRow("width 40000") << NumberBox::txtSir << "40000" << "" << "";
    }

    void numberCheck()
    {
        QFETCH(NumberBox, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, restored);
        const std::optional<NumberRefusal> refusal = checkMenuNumber(box, text);
        // Mapping "no refusal" to empty strings lets one comparison serve accepted and refused
        // rows.
        QCOMPARE(refusal ? refusal->message : QString(), message);
        QCOMPARE(refusal ? refusal->designValue : QString(), restored);
        if (refusal) // the restored value passes, so the re-run check stays quiet
            QVERIFY(!checkMenuNumber(box, refusal->designValue));
        QCOMPARE(numberCheckTitle(), QStringLiteral("Error"));
    }

    // The lowest byte is red: 0xC08000 holds blue C0, green 80 and red 00, so the web order is 00,
    // 80, C0.
    void colourText() { QCOMPARE(cvBoja(0xC08000), QStringLiteral("#0080C0")); }
};

QTEST_MAIN(MenuLookTest)
#include "tst_menulook.moc"
