/*
 * Feeds weight names to cssFontWeightValue and compares the answers exactly: hyphens, blanks and
 * capitals make no difference in a known name, while CSS keywords, plain numbers, the empty name
 * and near misses such as lightish come back unchanged.
 */
#include "wizards/cssfontweight.h"

#include <QtTest>

class TestCssFontWeight : public QObject
{
    Q_OBJECT

private slots:
    void values_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        const std::pair<const char*, const char*> rows[] = {
            {"extra-light", "200"}, {"Extra Light", "200"}, {"light", "300"},
            {"demi-light", "350"},  {"Semi Light", "350"},  {"medium", "500"},
            {"Medium", "500"},      {"demi-bold", "600"},   {"Semi Bold", "600"},
            {"extra-bold", "800"},  {"EXTRA BOLD", "800"},  {"extra bold", "800"},
            {"normal", "normal"},   {"bold", "bold"},       {"bolder", "bolder"},
            {"700", "700"},         {"lightish", "lightish"}, {"", ""},
        };
        // The empty name gets the row title "empty", since a blank title would not show in the
        // output which row failed.
        for (const auto& [name, value] : rows)
            QTest::newRow(*name ? name : "empty") << QString::fromLatin1(name) << QString::fromLatin1(value);
    }

    void values()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QCOMPARE(cssFontWeightValue(name), value);
    }
};

QTEST_GUILESS_MAIN(TestCssFontWeight)
#include "tst_cssfontweight.moc"
