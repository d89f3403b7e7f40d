#pragma once

#include <QLocale>
#include <QString>

// A byte count as kilobytes for the status bar: bytes / 1024 rounded half-to-even to two
// decimals, shortest form in the locale's number format, + " KB" (1536 -> "1.5 KB").
QString SizeText(qint64 bytes, const QLocale& locale = QLocale::system());
