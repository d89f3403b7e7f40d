/*
 * Exercises saved FTP accounts and session defaults through the real registry store, kept in a
 * temporary home. Tests that save create their TestHome first and keep it in scope to the end.
 * Accounts are saved under numbers from 1 up and read back as a list, while defaults are looked up
 * in the user's values, then the machine's, then the built-in ones. The last test swaps the
 * store's writer for one that fails and scripts the message box it leads to.
 */
#include "ftp/ftpsettings.h"
#include "ftp/modftpglob.h"
#include "platform/store/registrystore.h"
#include "settings/registrylayout.h"
#include "settings/regsettings.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QtTest>

using namespace vm::ftp;

namespace {
void storeAccount(int n, const QString& host, const QString& user)
{
    // A failed QVERIFY returns from this helper alone: the test is marked as failed, but its
    // caller carries on. The password is made from the number, so a test can tell which account it
    // got back.
    QVERIFY(SaveFtpAccount(n, {host, user, "pw" + QString::number(n)}));
}
}

class TestFtpSettings : public QObject {
    Q_OBJECT
private slots:
    void gapEndsTheList()
    {
        vm::test::TestHome home;
        storeAccount(1, "h1", "u1");
        storeAccount(2, "h2", "u2");
        // Number 3 is missing, so reading stops after 2 and account 4 is not seen. The list counts
        // from zero, which makes accounts[1] account number 2.
        storeAccount(4, "h4", "u4");
        const QList<FtpAccount> accounts = LoadFtpAccounts();
        QCOMPARE(accounts.size(), 2);
        QCOMPARE(accounts[1].password, QString("pw2"));
    }

    // The (host, user) pair decides, not a repeat in each list on its own.
    void pairDecidesDuplicates()
    {
        const QList<FtpAccount> stored{{"hostA", "bob", ""}, {"hostB", "alice", ""}};
        QVERIFY(!accountExists(stored, "hostA", "alice"));
        QVERIFY(accountExists(stored, "hostA", "bob"));
        // The host is compared with regard to case.
        QVERIFY(!accountExists(stored, "hosta", "bob"));
    }

    void hundredthIsOverwrittenAndClearRestarts()
    {
        vm::test::TestHome home;
        for (int n = 1; n <= 100; ++n)
            storeAccount(n, "h" + QString::number(n), "u");
        QCOMPARE(LoadFtpAccounts().size(), 100);
        // The argument is the count of stored accounts. The next number is one more, up to 100,
        // where the last account is replaced.
        QCOMPARE(nextAccountNumber(100), 100);
        QCOMPARE(nextAccountNumber(0), 1);
        QVERIFY(ClearFtpAccounts());
        QVERIFY(LoadFtpAccounts().isEmpty());
        storeAccount(nextAccountNumber(0), "new", "u");
        QCOMPARE(LoadFtpAccounts().size(), 1);
        QFile file(vm::RegistryStore::instance().userFile());
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        // The file holds the password as plain text, as the last check shows, so group and others
        // must have neither read nor write permission.
        QCOMPARE(int(file.permissions() & others), 0);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("pw1"));
    }

    void defaultsFromUserThenMachineThenBuiltIn()
    {
        vm::test::TestHome home;
        // A machine file: written as a user file elsewhere, then put in place.
        {
            vm::RegistryStore machine(home.path() + "/m.json", QString());
            QVERIFY(machine.setValue(vm::HKEY_CURRENT_USER, "SOFTWARE\\FTP\\Settings", "Timeout", vm::RegValue::text("33")));
            QVERIFY(machine.setValue(vm::HKEY_CURRENT_USER, "SOFTWARE\\FTP\\Settings", "RemotePort", vm::RegValue::text("2121")));
            QVERIFY(machine.flush());
        }
        QVERIFY(QFile::rename(home.path() + "/m.json", home.path() + "/system-registry.json"));
        // Drops the current store, so that the next use opens a new one that reads the machine
        // file just moved into place.
        vm::RegistryStore::setInstance(nullptr);
        QVERIFY(vm::SaveRegSetting(vm::reg::FtpApp, vm::reg::FtpSection, "RemotePort", "70000", vm::HKEY_CURRENT_USER, vm::reg::PrefixUpper));
        QVERIFY(vm::SaveRegSetting(vm::reg::FtpApp, vm::reg::FtpSection, "TransferType", "7", vm::HKEY_CURRENT_USER, vm::reg::PrefixUpper));
        QVERIFY(vm::SaveRegSetting(vm::reg::FtpApp, vm::reg::FtpSection, "Passive", "garbage", vm::HKEY_CURRENT_USER, vm::reg::PrefixUpper));
        modftpglob s;
        loadSessionDefaults(s);
        QCOMPARE(s.FtpTimeout, 33);        // machine
        QCOMPARE(s.FtpPort, 21);           // user value out of range: the default
        QCOMPARE(s.FtpTransferType, 7);
        QCOMPARE(s.FtpPassive, false);
        QVERIFY(vm::SaveRegSetting(vm::reg::FtpApp, vm::reg::FtpSection, "Timeout", "abc", vm::HKEY_CURRENT_USER, vm::reg::PrefixUpper));
        // A user value hides the machine's even when it cannot be used: "abc" gives the built-in
        // 180, not 33, just as port 70000 gave 21 and not 2121.
        loadSessionDefaults(s);
        QCOMPARE(s.FtpTimeout, 180);
    }

    void failedWriteIsReportedOnceAndNotStored()
    {
        vm::test::TestHome home;
        vm::test::ScriptedDialogs dialogs;
        vm::RegistryStore::instance().setWriter([](const QString&, const QByteArray&, QString* error) {
            *error = "disk full";
            return false;
        });
        dialogs.expectMessage(vm::MsgAnswer::OK, "disk full");
        QVERIFY(!SaveFtpAccount(1, {"h", "u", "p"}));
        // Nothing pending means the expected box was shown; a single request means there was no
        // second one.
        QCOMPARE(dialogs.pending(), 0);
        QCOMPARE(dialogs.requests().size(), 1);
    }
};

QTEST_MAIN(TestFtpSettings)
#include "tst_ftpsettings.moc"
