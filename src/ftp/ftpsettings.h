#pragma once

#include <QList>
#include <QString>

namespace vm::ftp {

struct modftpglob;

// Session defaults under SOFTWARE\FTP\Settings: the user's value, else the machine's, else the
// built-in default; a value that does not convert takes the default.
void loadSessionDefaults(modftpglob& s);
// Writes the five values to the user's store; false when the store refused a write.
bool saveSessionDefaults(const modftpglob& s);

struct FtpAccount {
    QString host;
    QString user;
    QString password;
};

// Accounts 1..100, up to the first number without a host.
QList<FtpAccount> LoadFtpAccounts();
// The number the next account takes: count + 1, the hundredth overwritten when full.
int nextAccountNumber(int accountCount);
// True when the same (host, user) pair is stored already.
bool accountExists(const QList<FtpAccount>& accounts, const QString& host, const QString& user);
// Writes user, host and password as account `number`; false when a write failed.
bool SaveFtpAccount(int number, const FtpAccount& account);
bool ClearFtpAccounts();

}
