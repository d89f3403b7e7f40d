/*
 * Checks that the control library can be loaded from a path at run time and that the picker it
 * yields works through property names, invokable methods and string-based signals. Dialogs are
 * scripted: a test queues the answers it expects before the step that asks, then reads pending()
 * and requests() to see that the queue was used up or that nothing was asked. Failed loads must
 * end in a null control and a message to the user.
 */
#include "platform/system/controllibrary.h"
#include "support/damagedlibrary.h"
#include "support/scripteddialogs.h"

#include <QAbstractButton>
#include <QLibraryInfo>
#include <QtTest>

// This test does not link the library: like the program, it loads it by path and drives the
// picker only through the meta-object.
class TestLoader : public QObject {
    Q_OBJECT

private slots:
    void drivesThePickerThroughTheMetaObject();
    void customColorGoesThroughTheDialogService();
    void failures_data();
    void failures();
    void loadFailureIsReportedOnce();
};

void TestLoader::drivesThePickerThroughTheMetaObject()
{
    vm::test::ScriptedDialogs dialogs;
    vm::ControlLibrary library({QStringLiteral(CORVALIN_LIBRARY_FILE)});
    // Declared after the library, so the host and the picker inside it are destroyed first.
    QWidget host;
    QWidget* picker = library.createControl(QStringLiteral("Corvalin.ColorPicker"), &host);
    QVERIFY2(picker, qPrintable(library.errorString()));
    QCOMPARE(picker->parentWidget(), &host);
    QVERIFY(picker->setProperty("ColorWebRGB", QStringLiteral("red")));
    // Red is the low byte of the number, so pure red is 255, and further down 0x123456 reads back
    // as #563412.
    QCOMPARE(picker->property("Color").toInt(), 255);
    QVERIFY(picker->setProperty("ShowColor", true));
    QCOMPARE(picker->property("ShowColor").toBool(), true);

    QString web;
    QVERIFY(QMetaObject::invokeMethod(picker, "GetWebRGB", Q_RETURN_ARG(QString, web), Q_ARG(qint32, 0x123456)));
    QCOMPARE(web, QStringLiteral("#563412"));
    qint32 number = 0;
    QVERIFY(QMetaObject::invokeMethod(picker, "GetLongRGB", Q_RETURN_ARG(qint32, number),
                                      Q_ARG(QString, QStringLiteral("gold"))));
    QCOMPARE(number, 0x00D7FF);

    QSignalSpy selected(picker, SIGNAL(ColorSelect(int,QString)));
    // The signal is looked up by its text, so this tells a changed signature from a signal that
    // was not sent.
    QVERIFY(selected.isValid());
    picker->findChild<QAbstractButton*>(QStringLiteral("cmdDefault"))->click();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected[0][0].toInt(), qint32(0x8000000F));
    // The default colour still carries a web text, so a receiver has to go by the number to
    // recognise it.
    QCOMPARE(selected[0][1].toString(), QStringLiteral("#000080"));
    QCOMPARE(dialogs.pending(), 0);
    QCOMPARE(dialogs.requests().size(), 0);
}

void TestLoader::customColorGoesThroughTheDialogService()
{
    vm::test::ScriptedDialogs dialogs;
    vm::ControlLibrary library({QStringLiteral(CORVALIN_LIBRARY_FILE)});
    QWidget host;
    QWidget* picker = library.createControl(QStringLiteral("Corvalin.ColorPicker"), &host);
    QVERIFY(picker);
    QSignalSpy selected(picker, SIGNAL(ColorSelect(int,QString)));
    QSignalSpy cancelled(picker, SIGNAL(ColorCancel()));
    auto* custom = picker->findChild<QAbstractButton*>(QStringLiteral("cmdCustomColor"));

    // The dialog answers with red 0x12, green 0x34 and blue 0x56; the signal's number holds them
    // in reverse order, 0x563412.
    dialogs.expectColor(QColor(0x12, 0x34, 0x56));
    custom->click();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected[0][0].toInt(), 0x563412);
    QCOMPARE(selected[0][1].toString(), QStringLiteral("#123456"));

    dialogs.expectColor(std::nullopt);
    custom->click();
    QCOMPARE(cancelled.size(), 1);
    // The spy keeps counting, so 1 here means that the cancel added no selection.
    QCOMPARE(selected.size(), 1);
    QCOMPARE(dialogs.pending(), 0);
}

void TestLoader::failures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing file") << "/nonexistent/libcorvalin.so.1" << "Corvalin.ColorPicker"
                                  << "/nonexistent/libcorvalin.so.1";
    // A real shared library that is not the control library must be turned down with the same text
    // as a damaged copy.
    QTest::newRow("not the control library")
        << QLibraryInfo::path(QLibraryInfo::LibrariesPath) + "/libQt6Core.so.6" << "Corvalin.ColorPicker"
        << "libQt6Core.so.6 is damaged or from another build: install it again";
    // Loaded, these would end the program.
    QTest::newRow("zeroed dynamic section") << "zeroed dynamic" << "Corvalin.ColorPicker"
                                            << "libcorvalin.so.1 is damaged or from another build: install it again";
    QTest::newRow("zeroed page") << "zeroed page" << "Corvalin.ColorPicker"
                                 << "libcorvalin.so.1 is damaged or from another build: install it again";
    // Here the file is the control library itself and just the class name fails; the user still
    // sees the message about loading.
    QTest::newRow("unknown class") << CORVALIN_LIBRARY_FILE << "Corvalin.FontPicker"
                                   << "it has no control named \"Corvalin.FontPicker\"";
}

void TestLoader::failures()
{
    QFETCH(QString, file);
    QFETCH(QString, className);
    QFETCH(QString, reason);
    // Comes before the library so that it is destroyed after it: the damaged copy stays on disk
    // while the library object exists.
    QTemporaryDir dir;
    // These rows name a kind of damage, not a path. The copy is called libcorvalin.so.1 because
    // the expected reason quotes that name.
    if (file.startsWith("zeroed")) {
        const QString copy = dir.filePath("libcorvalin.so.1");
        QVERIFY(vm::test::copyDamaged(CORVALIN_LIBRARY_FILE, copy, file == "zeroed page" ? vm::test::Damage::ZeroedPage
                                                                                           : vm::test::Damage::ZeroedDynamicSection));
        file = copy;
    }
    vm::test::ScriptedDialogs dialogs;
    dialogs.expectMessage(vm::MsgAnswer::OK, QStringLiteral("The colour picker library could not be loaded: "));
    vm::ControlLibrary library({file});
    QWidget host;
    QCOMPARE(library.createControl(className, &host), nullptr);
    QCOMPARE(dialogs.pending(), 0);
    // value(0) gives an empty string when no message came, so the checks below fail instead of
    // reading past the end.
    const QString text = dialogs.messageTexts().value(0);
    QVERIFY2(text.startsWith(QStringLiteral("The colour picker library could not be loaded: ")), qPrintable(text));
    QVERIFY2(text.contains(reason), qPrintable(text));
    QVERIFY(library.errorString().contains(reason));
}

void TestLoader::loadFailureIsReportedOnce()
{
    vm::test::ScriptedDialogs dialogs;
    dialogs.expectMessage(vm::MsgAnswer::OK, QStringLiteral("No such file"));
    // Two candidate paths and two calls, yet one message: neither the second path nor the second
    // call may bring up another.
    vm::ControlLibrary library({QStringLiteral("/nonexistent/a/libcorvalin.so.1"),
                                QStringLiteral("/nonexistent/b/libcorvalin.so.1")});
    QCOMPARE(library.createControl(QStringLiteral("Corvalin.ColorPicker"), nullptr), nullptr);
    QCOMPARE(library.createControl(QStringLiteral("Corvalin.ColorPicker"), nullptr), nullptr);
    QCOMPARE(dialogs.requests().size(), 1);
}

QTEST_MAIN(TestLoader)
#include "tst_loader.moc"
