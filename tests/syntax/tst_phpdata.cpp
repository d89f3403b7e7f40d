#include <QFile>
#include <QTest>

// The shipped PHP function names and their signatures, line by line.
class TestPhpData : public QObject {
    Q_OBJECT
private slots:
    void namesAndSignaturesMatch();
};

namespace {
QList<QByteArray> readLines(const QString& name)
{
    QFile file(qEnvironmentVariable("VM_SOURCE_DIR") + QStringLiteral("/data/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (bytes.contains('\r') || !bytes.endsWith('\n'))
        return {};
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast();
    return lines;
}
} // namespace

void TestPhpData::namesAndSignaturesMatch()
{
    const QList<QByteArray> names = readLines("phpfunc.dat");
    const QList<QByteArray> signatures = readLines("phpvred.dat");
    QVERIFY(names.size() > 1000);
    QCOMPARE(signatures.size(), names.size());

    for (qsizetype i = 0; i < names.size(); ++i) {
        const QByteArray& name = names[i];
        QVERIFY2(!name.isEmpty() && !signatures[i].isEmpty(), qPrintable(QString::number(i + 1)));
        if (i > 0) // sorted without regard to case, no repeats
            QVERIFY2(qstricmp(names[i - 1].constData(), name.constData()) < 0, name.constData());
        QVERIFY2(signatures[i].startsWith(name + '('), signatures[i].constData());
        // The status bar tells a file size from a signature by the ending "KB".
        QVERIFY2(!signatures[i].endsWith("KB"), signatures[i].constData());
        QVERIFY(QString::fromUtf8(signatures[i]).toUtf8() == signatures[i]);
    }
}

QTEST_APPLESS_MAIN(TestPhpData)
#include "tst_phpdata.moc"
