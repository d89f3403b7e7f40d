#include "document/sizetext.h"

QString SizeText(qint64 bytes, const QLocale& locale)
{
    // Hundredths of a kilobyte: bytes * 100 / 1024 == bytes * 25 / 256, kept in integers so
    // that ties are seen exactly.
    const qint64 scaled = qMax<qint64>(0, bytes) * 25;
    qint64 hundredths = scaled / 256;
    const qint64 rest = scaled % 256;
    if (rest * 2 > 256 || (rest * 2 == 256 && (hundredths & 1)))
        ++hundredths;

    // The shortest decimal form: the locale's decimal point, no digit grouping.
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    QString text = plain.toString(hundredths / 100);
    const int fraction = int(hundredths % 100);
    if (fraction != 0) {
        text += locale.decimalPoint();
        text += fraction % 10 == 0 ? QString::number(fraction / 10)
                                   : QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
    }
    return text + QStringLiteral(" KB");
}
