/*
 * Checks the date and time texts offered by the dialogs and the text inserted when nothing is
 * chosen. The lists are built from a date or time plus a set of locale tokens, and the tests pin
 * both wording and position, so reordering entries breaks them.
 */
#include "dialogs/datetimeformats.h"

#include <QtTest>

using namespace vm::elementdialogs;

class DateTimeTest : public QObject {
    Q_OBJECT
private slots:
    void entryCounts_data();
    void entryCounts();
    void dateEntries();
    void timeEntries();
    void insertFallbacks();

private:
    // Fixed to US English, so the expected texts do not depend on the machine's locale.
    const DateTokens us = DateTokens::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
};

void DateTimeTest::entryCounts_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("count");
    // A one-digit day or month brings both plain and padded forms, which makes the list longer: 28
    // entries here, 52 for 5 March.
    QTest::newRow("15 Dec") << QDate(2026, 12, 15) << 28;
    QTest::newRow("15 Mar") << QDate(2026, 3, 15) << 32;
    QTest::newRow("5 Mar") << QDate(2026, 3, 5) << 52;
    QTest::newRow("5 Dec") << QDate(2026, 12, 5) << 52;
}

void DateTimeTest::entryCounts()
{
    QFETCH(QDate, date);
    QFETCH(int, count);
    // Qualified because the test method dateEntries hides the function.
    QCOMPARE(vm::elementdialogs::dateEntries(date, us).size(), count);
}

void DateTimeTest::dateEntries()
{
    const QStringList e = vm::elementdialogs::dateEntries(QDate(2026, 3, 5), us);
    QCOMPARE(e[0], "Mar 26");
    QCOMPARE(e[3], "March 2026");
    QCOMPARE(e[4], "3-5-26");
    QCOMPARE(e[6], "03-05-26");
    QCOMPARE(e[15], "03/05/2026");
    QCOMPARE(e[22], "Mar, 5 26");
    QCOMPARE(e[26], "Mar, 05 26");
    QCOMPARE(e[36], "Thu 5 March 26");
    QCOMPARE(e[51], "Thursday March, 05 2026");
    const QStringList late = vm::elementdialogs::dateEntries(QDate(2026, 12, 15), us);
    QCOMPARE(late[6], "15-Dec-26");
    QCOMPARE(late[27], "Tuesday December, 15 2026");

    DateTokens dotted = us;
    dotted.dateSeparator = ".";
    // Entry 12 uses the locale's separator, whereas the dash in entry 4 is part of its format.
    QCOMPARE(vm::elementdialogs::dateEntries(QDate(2026, 3, 5), dotted)[12], "3.5.26");
}

void DateTimeTest::timeEntries()
{
    QCOMPARE(vm::elementdialogs::timeEntries(QTime(13, 4, 5), us),
             QStringList({"13:04:05", "13:4:5", "01:04:05 PM", "01:04 PM", "13:04", "13:04:00", "13:4", "13/4/5",
                          "01/04/05 PM", "01/04 PM", "13/04", "13/04/00"}));
    // Half past midnight is hour 12 on the 12-hour clock but 00 on the 24-hour one.
    const QStringList midnight = vm::elementdialogs::timeEntries(QTime(0, 30, 0), us);
    QCOMPARE(midnight[2], "12:30:00 AM");
    QCOMPARE(midnight[0], "00:30:00");
}

void DateTimeTest::insertFallbacks()
{
    const QDateTime now(QDate(2026, 12, 15), QTime(13, 4, 5));
    const QDate calendar(2026, 3, 5);
    // With no entry chosen, the calendar's date is written in the locale's short form.
    QCOMPARE(dateInsertText(std::nullopt, calendar, us), "3/5/26");
    QCOMPARE(dateInsertText(QString("Mar 26"), calendar, us), "Mar 26");
    QCOMPARE(timeInsertText(std::nullopt, now, us), "1:04:05 PM");
    QCOMPARE(dateTimeInsertText(QString("D"), QString("T"), now, us), "D T");
    // Date and time fall back independently of each other.
    QCOMPARE(dateTimeInsertText(QString("D"), std::nullopt, now, us), "D 1:04:05 PM");
    QCOMPARE(dateTimeInsertText(std::nullopt, QString("T"), now, us), "12/15/26 T");
    QCOMPARE(dateTimeInsertText(std::nullopt, std::nullopt, now, us), "12/15/26 1:04:05 PM");
}

QTEST_GUILESS_MAIN(DateTimeTest)
#include "tst_datetime.moc"
