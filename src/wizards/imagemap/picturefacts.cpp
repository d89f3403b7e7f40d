/*
 * Derives display and markup facts from a picture's name, size and length by plain calculation,
 * without opening the picture.
 */
#include "wizards/imagemap/picturefacts.h"

#include "wizards/imagemap/geometry.h"

namespace vm::imagemap {

QString mapNameSuffix(const QString& imageTitle)
{
    // A title of four characters or fewer gives just "_", since qMax stops the length from going
    // below zero.
    QString suffix = QLatin1Char('_') + imageTitle.left(qMax(0, int(imageTitle.size()) - 4));
    // The name is written twice, as NAME and as the "#" address of USEMAP; a character that an
    // address escapes (a blank, "&", a letter outside ASCII) would leave the two different.
    for (QChar& c : suffix) {
        const char16_t u = c.unicode();
        const bool kept = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-'
                          || u == '.';
        if (!kept)
            c = u'_';
    }
    return suffix;
}

ScrollFit FitScrollBars(int pictureSize, int viewportSize)
{
    const int maximum = round16(double(pictureSize) - viewportSize);
    if (maximum <= 0)
        return {0, std::nullopt};
    // The step grows as the hidden part shrinks: a picture of 500 in a viewport of 400 gives
    // maximum 100 and step 4, while 1000 in 300 gives a ratio below 1 and so step 1.
    const double r = double(viewportSize) / maximum;
    return {maximum, r >= 1 ? roundEven(r) : 1};
}

QString kilobytesText(qint64 bytes, const QLocale& locale)
{
    qint64 hundredths = bytes * 100 / 1024;
    const qint64 rest = bytes * 100 % 1024;
    // Integer remainders settle the rounding exactly: 128 bytes are 12.5 hundredths and stay at
    // 12, 384 bytes are 37.5 and become 38.
    if (rest * 2 > 1024 || (rest * 2 == 1024 && hundredths % 2 != 0))
        ++hundredths;
    QString text = QString::number(hundredths / 100);
    QString decimals = QStringLiteral("%1").arg(hundredths % 100, 2, 10, QLatin1Char('0'));
    while (decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    if (!decimals.isEmpty())
        text += locale.decimalPoint() + decimals;
    return text;
}

QString sizePanelText(const QString& path, int width, int height, qint64 bytes, const QLocale& locale)
{
    return QStringLiteral("Size (%1): %2 x %3, %4 KB")
        .arg(path.right(3))
        .arg(width)
        .arg(height)
        .arg(kilobytesText(bytes, locale));
}

}
