// Text copied from a page holding bytes its charset gives no character carries the page's own
// form beside its U+FFFD: pasted into a page whose bytes are of the same charset, the bytes stay
// bytes (as often as it is pasted); anywhere else, and from a form that does not hold together,
// the paste is the U+FFFD text.
#include "editor/heldbytesform.h"

#include <QMimeData>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

vm::textfile::Decoded page(const QByteArray& bytes)
{
    vm::textfile::Decoded decoded;
    vm::textfile::decode(bytes, &decoded);
    return decoded;
}

QByteArray held(uchar byte)
{
    return QString(QChar(char16_t(vm::charsets::kKeptByteBase + byte))).toUtf8();
}
}

class HeldBytesFormTest : public QObject {
    Q_OBJECT
private slots:
    // `copied`, text of the GBK page `from`, pasted at the end of the page `into` (held bytes as
    // held(byte)), which is then saved as `saved`; "" when the paste takes the U+FFFD text.
    void pastedIntoAPage_data()
    {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("copied");
        QTest::addColumn<QByteArray>("into");
        QTest::addColumn<int>("pastes");
        QTest::addColumn<QByteArray>("saved");
        const QByteArray gbk = "<meta charset=gbk>";
        const QByteArray from = gbk + "\xD6\xD0\x81. \xFF";
        const QByteArray copied = "\xE4\xB8\xAD" + held(0x81) + '.';   // "中" and its byte
        QTest::newRow("the same page") << from << copied << from << 1 << from + "\xD6\xD0\x81.";
        QTest::newRow("the same page, twice") << from << copied << from << 2 << from + "\xD6\xD0\x81.\xD6\xD0\x81.";
        QTest::newRow("another page of the charset") << from << copied << gbk + "\xFF" << 1 << gbk + "\xFF\xD6\xD0\x81.";
        QTest::newRow("a page of another charset") << from << copied << QByteArray("<meta charset=shift_jis>\xA0") << 1
                                                   << QByteArray();
        // Two of U+F781 where the page read one 0x81: the second is a character, and stays one.
        QTest::newRow("a character beside the byte") << gbk + "\x81." << held(0x81) + '.' + held(0x81) << gbk + "\xFF" << 1
                                                     << gbk + "\xFF\x81.\x83\x39\xD8\x38";
        // EUC-JP's 8F A1 is one sequence: pasted, it still is.
        QTest::newRow("a sequence of two bytes") << QByteArray("<meta charset=euc-jp>\x8F\xA1.") << held(0x8F) + held(0xA1)
                                                 << QByteArray("<meta charset=euc-jp>\x80") << 1
                                                 << QByteArray("<meta charset=euc-jp>\x80\x8F\xA1");
    }
    void pastedIntoAPage()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, copied);
        QFETCH(QByteArray, into);
        QFETCH(int, pastes);
        QFETCH(QByteArray, saved);
        const vm::textfile::Decoded source = page(from);
        QMimeData data;
        data.setText(QStringLiteral("\uFFFD"));
        heldbytesform::add(&data, copied, source.format, true);
        vm::textfile::Decoded target = page(into);
        QByteArray text = target.utf8;
        for (int i = 0; i < pastes; ++i) {
            const std::optional<QByteArray> pasted = heldbytesform::take(&data, target.format);
            QCOMPARE(pasted.has_value(), !saved.isEmpty());
            text += pasted.value_or(QByteArray());
        }
        if (saved.isEmpty())
            return;
        QCOMPARE(vm::textfile::encode(text, target.format).toHex(' '), saved.toHex(' '));
        vm::textfile::Decoded again = page(saved);
        QCOMPARE(vm::charsets::withKeptBytesAs(text, target.format.kept, "\xEF\xBF\xBD", nullptr, target.format.keptFrom),
                 vm::charsets::withKeptBytesAs(again.utf8, again.format.kept, "\xEF\xBF\xBD", nullptr, again.format.keptFrom));
    }

    // A form whose text and notes disagree is not taken: the paste is the U+FFFD text.
    void aBrokenFormIsNotTaken()
    {
        const vm::textfile::Decoded source = page("<meta charset=gbk>\x81 \xFF");
        const QByteArray copied = held(0x81) + held(0xFF);
        QMimeData data;
        heldbytesform::add(&data, copied, source.format, true);
        const QStringList formats = data.formats();
        const auto text = std::find_if(formats.begin(), formats.end(), [&](const QString& f) { return data.data(f) == copied; });
        QVERIFY(text != formats.end());
        data.setData(*text, held(0x81));
        vm::textfile::Format format = source.format;
        QVERIFY(!heldbytesform::take(&data, format));
        QCOMPARE(format.kept.bytes, source.format.kept.bytes);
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
        const vm::textfile::Decoded source = page("<meta charset=gbk>\x81");
        QMimeData data;
        heldbytesform::add(&data, held(0x81) + QByteArray(size - 3, 'a'), source.format, asked);
        vm::textfile::Format format = source.format;
        QTEST(heldbytesform::take(&data, format).has_value(), "form");
    }
};

QTEST_MAIN(HeldBytesFormTest)
#include "tst_heldbytesform.moc"
