// Text copied from a page holding bytes its charset gives no character carries, beside its
// U+FFFD, the text itself: pasted into any page of the program (as often as it is pasted), each
// box stays a box and is saved as one in that page's file, as its own byte in its own charset. A
// paste from another program (no form) is the text it gives, a private-use character included.
#include "editor/heldbytesform.h"

#include "editor/editorcontrol.h"
#include "platform/text/textfile.h"

#include <QMimeData>
#include <QTest>

namespace {

vm::textfile::Decoded page(const QByteArray& bytes)
{
    vm::textfile::Decoded decoded;
    vm::textfile::decode(bytes, &decoded);
    return decoded;
}

QByteArray heldText(char32_t held)
{
    return QString::fromUcs4(&held, 1).toUtf8();
}

QString shown(const QByteArray& utf8)
{
    return QString::fromUtf8(vm::charsets::withHeldAs(utf8, "\xEF\xBF\xBD"));
}
}

class HeldBytesFormTest : public QObject {
    Q_OBJECT
private slots:
    // The text of the page `from` between `first` and `last` (included; none: the end) is copied and pasted at
    // the end of the page `into`, which is then saved as `saved`.
    void pastedIntoAPage_data()
    {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QByteArray>("into");
        QTest::addColumn<int>("pastes");
        QTest::addColumn<QByteArray>("saved");
        const QByteArray gbk = "<meta charset=gbk>";
        const QByteArray from = gbk + "\xD6\xD0\x81. \xFF";
        const QString zhong = QString::fromUtf8("中");
        const auto row = [&](const char* name) -> QTestData& { return QTest::newRow(name) << from << zhong << QString("."); };
        row("the same page") << from << 1 << from + "\xD6\xD0\x81.";
        row("the same page, twice") << from << 2 << from + "\xD6\xD0\x81.\xD6\xD0\x81.";
        row("a page of the charset with no byte of its own") << gbk + "\xC4\xE3" << 1 << gbk + "\xC4\xE3\xD6\xD0\x81.";
        row("a Shift_JIS page with no byte of its own") << QByteArray("<meta charset=shift_jis>\x93\xfa") << 1
                                                        << QByteArray("<meta charset=shift_jis>\x93\xfa\x92\x86\x81.");
        row("a UTF-8 page") << QByteArray("<meta charset=utf-8>\xC3\xA9") << 1
                            << QByteArray("<meta charset=utf-8>\xC3\xA9\xE4\xB8\xAD\xEF\xBF\xBD.");
        row("a UTF-8 page with a stray byte of its own") << QByteArray("<meta charset=utf-8>\xC3\xA9\xA9") << 1
                                                         << QByteArray("<meta charset=utf-8>\xC3\xA9\xA9\xE4\xB8\xAD\x81.");
        QTest::newRow("a windows-1253 page") << from << QString(" ") << QString() << QByteArray("<meta charset=windows-1253>\xE1")
                                             << 1 << QByteArray("<meta charset=windows-1253>\xE1 \xFF");
        // EUC-JP's 8F A1 is one sequence: pasted, it still is.
        QTest::newRow("a sequence of two bytes") << QByteArray("<meta charset=euc-jp>a\x8F\xA1.") << QString("a")
                                                 << QString(".") << QByteArray("<meta charset=euc-jp>\x80") << 1
                                                 << QByteArray("<meta charset=euc-jp>\x80" "a\x8F\xA1.");
        QTest::newRow("a sequence of two bytes, where it would join") << QByteArray("<meta charset=euc-jp>a\x8F\xA1.")
                                                                      << QString("a") << QString(".")
                                                                      << QByteArray("<meta charset=gbk>\xC4\xE3") << 1
                                                                      << QByteArray("<meta charset=gbk>\xC4\xE3" "a\xFF.");
    }
    void pastedIntoAPage()
    {
        QFETCH(QByteArray, from);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QByteArray, into);
        QFETCH(int, pastes);
        const QString source = QString::fromUtf8(page(from).utf8);
        const qsizetype at = source.lastIndexOf(first);
        const QByteArray copied =
            source.mid(at, last.isEmpty() ? -1 : source.indexOf(last, at + 1) + last.size() - at).toUtf8();
        QMimeData data;
        data.setText(QString::fromUtf8(vm::charsets::withHeldAs(copied, "\xEF\xBF\xBD")));
        heldbytesform::add(&data, copied, true);
        const vm::textfile::Decoded target = page(into);
        QByteArray text = target.utf8;
        for (int i = 0; i < pastes; ++i)
            text += heldbytesform::take(&data).value_or(QByteArray());
        QVERIFY(vm::textfile::canEncode(text, target.format));
        QFETCH(QByteArray, saved);
        QCOMPARE(vm::textfile::encode(text, target.format).toHex(' '), saved.toHex(' '));
        QCOMPARE(shown(page(saved).utf8), shown(text));
    }

    // Text from another program carries no form: a private-use character in it stays that
    // character, though the page once read that byte as a box.
    void aPasteFromAnotherProgramIsItsText()
    {
        const vm::textfile::Decoded target = page("<meta charset=gbk>\x81.");
        QMimeData data;
        data.setText(QString::fromUtf16(u"x\uF781"));
        QVERIFY(!heldbytesform::take(&data));
        const QByteArray text = target.utf8.chopped(vm::charsets::kHeldUtf8Size + 1) + data.text().toUtf8();
        const QByteArray saved = vm::textfile::encode(text, target.format);
        QVERIFY(!saved.contains('\x81'));
        QCOMPARE(QString::fromUtf8(page(saved).utf8), QString::fromUtf8(text));
    }

    // A form that is not UTF-8 is not taken; a forged one that holds ASCII bytes writes boxes,
    // never those bytes.
    void aForgedFormWritesOnlyBoxes()
    {
        QMimeData data;
        data.setData(data.formats().value(0, QStringLiteral("text/plain")), "x");
        heldbytesform::add(&data, heldText(vm::charsets::heldCharacter(0x81)), true);
        const QString type = data.formats().constLast();
        data.setData(type, "\xFF");
        QVERIFY(!heldbytesform::take(&data));

        const QByteArray forged = heldText(vm::charsets::heldCharacter('<')) + "b>" + heldText(vm::charsets::heldCharacter(0));
        data.setData(type, forged);
        const std::optional<QByteArray> pasted = heldbytesform::take(&data);
        QVERIFY(pasted);
        for (const QByteArray into : {"gbk>\xC4\xE3", "shift_jis>\x93\xfa", "iso-2022-jp>\x1B$BF|\x1B(B", "windows-1253>\xE1",
                                      "utf-8>\xC3\xA9", "utf-8>\xC3\xA9\xA9"}) {
            const vm::textfile::Decoded target = page("<meta charset=" + into);
            const QByteArray charset = into.left(into.indexOf('>'));
            QCOMPARE(vm::textfile::encodingName(target.format).toLower(), QString::fromLatin1(charset));
            const QByteArray saved = vm::textfile::encode(target.utf8 + *pasted, target.format);
            QVERIFY2(!saved.contains('<' + QByteArray("b>")) && !saved.contains('\0'), charset.constData());
            QCOMPARE(shown(page(saved).utf8), shown(target.utf8 + *pasted));
        }
    }

    // A text leaves a page the same from UTF-16 as from UTF-8: each sequence one U+FFFD, at either
    // end of the range of held characters; a character past it, or a private-use one of the
    // BMP, stays itself.
    void shownOutsideFromEitherForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const auto held = [](char32_t cp) { return QString::fromUcs4(&cp, 1); };
        const QString first = held(vm::charsets::heldCharacter(0x00));
        const QString last = held(vm::charsets::heldCharacter(0xFF, true, true, 3));
        QTest::newRow("the first held character") << 'a' + first + 'b' << QString::fromUtf16(u"a\uFFFDb");
        QTest::newRow("the last held character") << 'a' + last + 'b' << QString::fromUtf16(u"a\uFFFDb");
        QTest::newRow("the last alone in a text") << last << QString::fromUtf16(u"\uFFFD");
        QTest::newRow("a character past them") << 'a' + held(0x101000) + 'b' << 'a' + held(0x101000) + 'b';
        QTest::newRow("a private-use character") << QString::fromUtf16(u"a\uF781b") << QString::fromUtf16(u"a\uF781b");
    }
    void shownOutsideFromEitherForm()
    {
        QFETCH(QString, text);
        QTEST(EditorControl::shownOutside(text), "shown");
        QTEST(QString::fromUtf8(EditorControl::shownOutside(text.toUtf8())), "shown");
    }

    // Offered unasked (a drag, X11's selection), a text larger than the bound carries no form:
    // it would be held beside the page at every selection change. A copy or cut carries it.
    void aLargeTextOfferedUnaskedCarriesNoForm_data()
    {
        QTest::addColumn<bool>("asked");
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<bool>("form");
        QTest::newRow("offered, at the bound") << false << heldbytesform::kLargestOffered << true;
        QTest::newRow("offered, past the bound") << false << heldbytesform::kLargestOffered + 1 << false;
        QTest::newRow("copied, past the bound") << true << heldbytesform::kLargestOffered + 1 << true;
    }
    void aLargeTextOfferedUnaskedCarriesNoForm()
    {
        QFETCH(bool, asked);
        QFETCH(qsizetype, size);
        QMimeData data;
        heldbytesform::add(&data, heldText(vm::charsets::heldCharacter(0x81)) + QByteArray(size - 4, 'a'), asked);
        QTEST(heldbytesform::take(&data).has_value(), "form");
    }
};

QTEST_MAIN(HeldBytesFormTest)
#include "tst_heldbytesform.moc"
