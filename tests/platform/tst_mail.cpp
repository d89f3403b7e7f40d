#include "platform/mail.h"
#include "support/mailerenvironment.h"
#include "support/testhome.h"

#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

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
        QString error;
        QVERIFY2(vm::composeMail(address, subject, &error, {QStringLiteral("my pag\u00E9.html")}), qPrintable(error));
        const QUrl url(mailer.recorded(), QUrl::StrictMode);
        QCOMPARE(url.scheme(), QString("mailto"));
        const QUrlQuery query(url);
        // As the path or as "to=": both are the recipient.
        QCOMPARE(url.path() + query.queryItemValue("to", QUrl::FullyDecoded), recipient);
        QCOMPARE(query.queryItemValue("attach", QUrl::FullyDecoded), mailer.page());
        QCOMPARE(query.queryItemValue("subject", QUrl::FullyDecoded), subject);
        QCOMPARE(query.hasQueryItem("subject"), !subject.isEmpty());
    }
};

QTEST_GUILESS_MAIN(MailTest)
#include "tst_mail.moc"
