/*
 * Compares the script from MNGen() with a stored fixture, whose line ends are first turned into CR
 * LF. The line count and the ban on tabs are checked apart from the fixture.
 */
#include "wizards/menu/generalscript.h"

#include "support/testhome.h"

#include <QFile>
#include <QTest>

using namespace vm::menu;

namespace {

// Fixtures are kept with LF; the generated files use CR LF.
QString golden(const QString& name)
{
    QFile file(vm::test::fixture(QStringLiteral("wizards/menu/") + name));
    // The marker text makes the comparison fail and puts the fixture's name in its output.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing fixture %1>").arg(name);
    return QString::fromLatin1(file.readAll()).replace(QLatin1String("\n"), QLatin1String("\r\n"));
}

} // namespace

class MenuScriptsTest : public QObject {
    Q_OBJECT
private slots:
    void browserDetectionScript()
    {
        const QString text = MNGen();
        QCOMPARE(text, golden(QStringLiteral("mnu_general.js")));
        QCOMPARE(text.count(QLatin1String("\r\n")), 20);
        QVERIFY(!text.contains(QLatin1Char('\t')));
    }
};

QTEST_GUILESS_MAIN(MenuScriptsTest)
#include "tst_menuscripts.moc"
