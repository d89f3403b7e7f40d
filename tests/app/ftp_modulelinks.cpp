// The program starts without libcurl: the FTP window is a module loaded on first use, which
// takes the program's documents, settings and dialogs instead of carrying copies of them.
#include "support/childprocess.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What a program wrote; with nothing, `failure` (when still empty) gets what happened to it.
QString output(const QString& program, const QStringList& arguments, QString* failure)
{
    const vm::test::ChildRun run = vm::test::runChild(program, arguments);
    if (run.succeeded())
        return QString::fromUtf8(run.out);
    if (failure->isEmpty())
        *failure = QStringLiteral("%1 %2: %3")
                       .arg(program, arguments.join(' ').left(300),
                            run.ran() ? QStringLiteral("exit code %1, %2").arg(run.exitCode).arg(QString::fromLocal8Bit(run.err).left(500))
                                      : run.failure);
    return QString();
}

// What the loader maps for a file, everything it needs through its libraries included:
// soname -> path.
QHash<QString, QString> loadedLibraries(const QString& file, QString* failure)
{
    // "libcurl.so.4 => /lib/x86_64-linux-gnu/libcurl.so.4 (0x...)", "/lib64/ld-linux-x86-64.so.2 (0x...)"
    static const QRegularExpression line(R"(^[ \t]*(?:(\S+) => )?(/\S+) \()", QRegularExpression::MultilineOption);
    QHash<QString, QString> libraries;
    for (auto it = line.globalMatch(output("ldd", {file}, failure)); it.hasNext();) {
        const auto match = it.next();
        const QString path = match.captured(2);
        libraries.insert(match.hasCaptured(1) ? match.captured(1) : path.section('/', -1), path);
    }
    return libraries;
}

// Dynamic symbols of some files, without version ("curl_easy_init@CURL_OPENSSL_4"), with nm's
// type letter.
QHash<QString, QChar> dynamicSymbols(const QStringList& files, const QString& which, QString* failure)
{
    QHash<QString, QChar> symbols;
    const QStringList lines = output("nm", QStringList{"-D", which} + files, failure).split('\n');
    for (const QString& line : lines) {
        // "0000000000001234 T name", "                 U name"; file headers have one field.
        const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
        if (fields.size() >= 2 && fields.at(fields.size() - 2).size() == 1)
            symbols.insert(fields.last().section('@', 0, 0), fields.at(fields.size() - 2).at(0));
    }
    return symbols;
}

bool strong(QChar type) { return QStringLiteral("TDBR").contains(type); }

}

class FtpModuleLinksTest : public QObject {
    Q_OBJECT
private slots:
    void onlyTheModuleLoadsLibcurl_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("loadsLibcurl");
        QTest::newRow("program") << VM_PROGRAM << false;
        QTest::newRow("FTP module") << VM_FTP_MODULE << true;
    }
    void onlyTheModuleLoadsLibcurl()
    {
        QFETCH(QString, file);
        QFETCH(bool, loadsLibcurl);
        QString failure;
        const QHash<QString, QString> libraries = loadedLibraries(file, &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(libraries.contains("libQt6Core.so.6"), qPrintable("ldd gave nothing for " + file));
        QStringList curl;
        for (auto it = libraries.cbegin(); it != libraries.cend(); ++it)
            if (it.key().startsWith("libcurl"))
                curl << it.key();
        QCOMPARE(!curl.isEmpty(), loadsLibcurl);
    }

    // What the module does not define, the program or a library loaded with it must: else the
    // module fails to load in the shipped program.
    void theProgramHasEverySymbolTheModuleNeeds()
    {
        QString failure;
        QSet<QString> files{VM_PROGRAM};
        for (const QString& file : {QStringLiteral(VM_PROGRAM), QStringLiteral(VM_FTP_MODULE)})
            for (const QString& library : loadedLibraries(file, &failure))
                files.insert(library);
        const auto defined = dynamicSymbols(files.values(), "--defined-only", &failure);
        const auto needed = dynamicSymbols({VM_FTP_MODULE}, "--undefined-only", &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(defined.contains("_ZN2vm7dialogsEv"));
        QVERIFY(defined.contains("curl_easy_init"));
        QStringList missing;
        for (auto it = needed.cbegin(); it != needed.cend(); ++it)
            if (it.value() == 'U' && !defined.contains(it.key()))
                missing << it.key();
        QVERIFY(!needed.isEmpty());
        QVERIFY2(missing.isEmpty(), qPrintable("missing: " + missing.join(' ')));
    }

    // A second copy of the program's code in the module would mean a second settings store,
    // dialog service and document list.
    void theModuleHoldsNoCopyOfTheProgram()
    {
        QString failure;
        const auto program = dynamicSymbols({VM_PROGRAM}, "--defined-only", &failure);
        const auto module = dynamicSymbols({VM_FTP_MODULE}, "--defined-only", &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(module.contains("velmorane_ftp_window"));
        QVERIFY(program.contains("_ZN2vm7dialogsEv"));
        QStringList twice;
        for (auto it = module.cbegin(); it != module.cend(); ++it)
            if (it.key().startsWith("_Z") && strong(it.value()) && strong(program.value(it.key())))
                twice << it.key();
        QVERIFY2(twice.isEmpty(), qPrintable("in both: " + twice.mid(0, 20).join(' ')));
    }

    // The install puts the module where the installed program looks for it, with the very bytes
    // the build made: the program refuses any other.
    void anInstallHasTheModuleWhereTheProgramLooks()
    {
        QTemporaryDir prefix;
        const vm::test::ChildRun install = vm::test::runChild(VM_CMAKE, {"--install", VM_BUILD_DIR, "--prefix", prefix.path()});
        QVERIFY2(install.succeeded(), qPrintable(install.failure + QString::fromLocal8Bit(install.err)));
        const QDir bin(prefix.filePath("bin"));
        QVERIFY(QFileInfo(bin.filePath("velmorane")).isExecutable());
        const QString module = QDir::cleanPath(bin.filePath(VM_FTP_MODULE_DIR "/" + QFileInfo(VM_FTP_MODULE).fileName()));
        QVERIFY2(module.startsWith(prefix.path() + '/'), qPrintable(module));
        QVERIFY2(QFileInfo::exists(module), qPrintable(module));
        QString failure;
        const bool curl = loadedLibraries(module, &failure).contains("libcurl.so.4");
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(curl);
        const QString picker = QDir::cleanPath(bin.filePath(VM_CORVALIN_DIR "/" + QFileInfo(VM_CORVALIN).fileName()));
        for (const auto& [built, installed] : {std::pair{QStringLiteral(VM_FTP_MODULE), module},
                                               std::pair{QStringLiteral(VM_CORVALIN), picker}}) {
            QFile a(built), b(installed);
            QVERIFY2(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly), qPrintable(installed));
            QVERIFY2(a.readAll() == b.readAll(), qPrintable(installed + " differs from " + built));
        }
    }
};

QTEST_MAIN(FtpModuleLinksTest)
#include "ftp_modulelinks.moc"
