#include "platform/system/mail.h"
#include "support/mailerenvironment.h"
#include "support/testhome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

#include <optional>

namespace {
// Starts the mail and returns where its outcome will land.
std::shared_ptr<std::optional<QString>> startMail(const QString& address, const QString& subject,
                                                  const QStringList& attachments, QObject* context = nullptr)
{
    auto outcome = std::make_shared<std::optional<QString>>();
    vm::composeMail(address, subject, attachments, context, [outcome](const QString& error) { *outcome = error; });
    return outcome;
}

bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 60000); }
}

class MailTest : public QObject {
    Q_OBJECT
private slots:
    // The real xdg-email, with MAILER naming a script that records the mailto: address it is
    // given; no desktop is detected and no mail handler or browser can be found, so nothing else
    // is ever started.
    void mail_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("recipient");
        QTest::newRow("placeholder, no subject") << "your_address" << "" << "";
        QTest::newRow("address and subject") << "web@example.org" << "Page \u00E9 & more" << "web@example.org";
    }
    void mail()
    {
        QFETCH(QString, address);
        QFETCH(QString, subject);
        QFETCH(QString, recipient);
        vm::test::TestHome home;
        vm::test::MailerEnvironment mailer;
        QVERIFY(mailer.ready());
        const auto outcome = startMail(address, subject, {QStringLiteral("my pag\u00E9.html")});
        QVERIFY(waitFor([&] { return outcome->has_value(); }));
        QVERIFY2(outcome->value().isEmpty(), qPrintable(outcome->value()));
        const QUrl url(mailer.recorded(), QUrl::StrictMode);
        QCOMPARE(url.scheme(), QString("mailto"));
        const QUrlQuery query(url);
        // As the path or as "to=": both are the recipient.
        QCOMPARE(url.path() + query.queryItemValue("to", QUrl::FullyDecoded), recipient);
        QCOMPARE(query.queryItemValue("attach", QUrl::FullyDecoded), mailer.page());
        QCOMPARE(query.queryItemValue("subject", QUrl::FullyDecoded), subject);
        QCOMPARE(query.hasQueryItem("subject"), !subject.isEmpty());
    }

    // The mail program stays open while the user writes: the caller goes on at once and
    // the outcome comes when it ends.
    void mailProgramStaysOpen_data()
    {
        QTest::addColumn<int>("mailerStatus");
        QTest::addColumn<QString>("error");
        QTest::newRow("message sent") << 0 << "";
        QTest::newRow("mail program fails") << 1 << "The mail program failed.";
    }
    void mailProgramStaysOpen()
    {
        QFETCH(int, mailerStatus);
        QFETCH(QString, error);
        vm::test::TestHome home;
        vm::test::MailerEnvironment mailer;
        QVERIFY(mailer.ready());
        QVERIFY(mailer.holdOpen());
        const auto outcome = startMail(QStringLiteral("web@example.org"), QString(), {mailer.page()});
        QVERIFY(!outcome->has_value());
        QVERIFY(waitFor([&] { return !mailer.recorded().isEmpty(); }));
        QCoreApplication::processEvents();
        QVERIFY(!outcome->has_value());
        QVERIFY(mailer.close(mailerStatus));
        QVERIFY(waitFor([&] { return outcome->has_value(); }));
        QCOMPARE(outcome->value(), error);
    }

    // The words for what xdg-email's exit status means, with its own message below.
    void exitStatusWords_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("mail program failed") << 4 << "The mail program failed.\nxdg-email: it said no";
        QTest::newRow("file not readable") << 5 << "A file could not be read.\nxdg-email: it said no";
    }
    void exitStatusWords()
    {
        QFETCH(int, status);
        QFETCH(QString, error);
        vm::test::TestHome home;
        QTemporaryDir dir;
        QFile helper(QDir(dir.path()).filePath("xdg-email"));
        QVERIFY(helper.open(QIODevice::WriteOnly));
        helper.write(QStringLiteral("#!/bin/sh\necho 'xdg-email: it said no' >&2\nexit %1\n").arg(status).toUtf8());
        helper.close();
        QVERIFY(helper.setPermissions(QFile::ReadOwner | QFile::ExeOwner));
        vm::setMailProgram(helper.fileName());
        const auto outcome = startMail(QStringLiteral("web@example.org"), QString(), {});
        QVERIFY(waitFor([&] { return outcome->has_value(); }));
        vm::setMailProgram(QString());
        QCOMPARE(outcome->value(), error);
    }
};

QTEST_GUILESS_MAIN(MailTest)
#include "tst_mail.moc"
