/*
 * Loads and saves the FTP session defaults and the numbered account list through the registry
 * helpers. Defaults are read in two layers, the user's value over the machine's, but written for
 * the user only. An account is a host, a user and a password stored under the same number, counted
 * from 1. Loading stops at the first number without a host, so a gap hides every account after it.
 */
#include "ftp/ftpsettings.h"

#include "ftp/ftprules.h"
#include "ftp/modftpglob.h"
#include "settings/registrylayout.h"
#include "settings/regsettings.h"

namespace vm::ftp {

namespace {

constexpr int kMaxAccounts = 100;

QVariant stored(QLatin1String name, const QString& fallback)
{
    // The machine's value becomes the fallback of the user's read, and the caller's fallback
    // serves only when neither exists.
    const QVariant machine = GetRegSetting(reg::FtpApp, reg::FtpSection, name, fallback, HKEY_LOCAL_MACHINE,
                                           reg::PrefixUpper);
    return GetRegSetting(reg::FtpApp, reg::FtpSection, name, machine.toString(), HKEY_CURRENT_USER, reg::PrefixUpper);
}

bool save(QLatin1String name, const QString& value)
{
    return SaveRegSetting(reg::FtpApp, reg::FtpSection, name, value, HKEY_CURRENT_USER, reg::PrefixUpper);
}

QString accountValue(QLatin1String section, QLatin1String prefix, int n)
{
    return GetRegSetting(reg::App, section, prefix + QString::number(n), QString()).toString();
}

} // namespace

void loadSessionDefaults(modftpglob& s)
{
    s.FtpRemoteDir = stored(reg::FtpRemoteDir, QString()).toString();
    s.FtpTransferType = regInt(stored(reg::FtpTransferType, QStringLiteral("1")), 1);
    s.FtpPassive = regBool(stored(reg::FtpPassive, QStringLiteral("False")), false);
    const auto timeout = parseTimeout(stored(reg::FtpTimeout, QStringLiteral("180")).toString());
    // Stored text that parseTimeout refuses, such as "0", yields 180, the same as a missing value.
    s.FtpTimeout = timeout.value_or(180);
    const auto port = parsePort(stored(reg::FtpRemotePort, QStringLiteral("21")).toString());
    s.FtpPort = port.value_or(21);
}

bool saveSessionDefaults(const modftpglob& s)
{
    bool ok = save(reg::FtpRemoteDir, s.FtpRemoteDir);
    // save() stands left of && so that it runs even after an earlier failure; swapped, one refusal
    // would skip the remaining values.
    ok = save(reg::FtpTransferType, QString::number(s.FtpTransferType)) && ok;
    ok = save(reg::FtpPassive, regBoolText(s.FtpPassive)) && ok;
    ok = save(reg::FtpTimeout, QString::number(s.FtpTimeout)) && ok;
    ok = save(reg::FtpRemotePort, QString::number(s.FtpPort)) && ok;
    return ok;
}

QList<FtpAccount> LoadFtpAccounts()
{
    QList<FtpAccount> out;
    for (int n = 1; n <= kMaxAccounts; ++n) {
        FtpAccount a{accountValue(reg::SectionFtpHosts, reg::FtpHostPrefix, n),
                     accountValue(reg::SectionFtpUsers, reg::FtpUserPrefix, n),
                     accountValue(reg::SectionFtpPasswords, reg::FtpPasswordPrefix, n)};
        if (a.host.isEmpty())
            break;
        out << a;
    }
    return out;
}

int nextAccountNumber(int accountCount)
{
    // Capped at the last slot: 99 accounts give 100, and 100 accounts give 100 again, so the last
    // one is overwritten.
    return std::min(accountCount, kMaxAccounts - 1) + 1;
}

bool accountExists(const QList<FtpAccount>& accounts, const QString& host, const QString& user)
{
    // Host and user must match exactly, including case; the password is not compared.
    for (const FtpAccount& a : accounts)
        if (a.host == host && a.user == user)
            return true;
    return false;
}

bool SaveFtpAccount(int number, const FtpAccount& account)
{
    // The user is written before the host, so if that first write is refused a new number gets no
    // host and LoadFtpAccounts does not list it.
    const QString n = QString::number(number);
    // Stop at the first refusal: the store reports it once.
    return SaveRegSetting(reg::App, reg::SectionFtpUsers, reg::FtpUserPrefix + n, account.user)
        && SaveRegSetting(reg::App, reg::SectionFtpHosts, reg::FtpHostPrefix + n, account.host)
        && SaveRegSetting(reg::App, reg::SectionFtpPasswords, reg::FtpPasswordPrefix + n, account.password);
}

bool ClearFtpAccounts()
{
    return DeleteRegSetting(reg::App, reg::SectionFtpAccounts, QString());
}

}
