#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

namespace vm::test {

// Runs the real xdg-email in a fixed environment: no desktop, no mail handler, no browser, and
// MAILER naming a script that records the mailto: address it is given (or says why it fails
// when MAILEXIT is set), so nothing else is ever started. Everything is put back at the end.
// After holdOpen() the mailer stays open, as a real one does while the user writes, until
// close() ends it.
class MailerEnvironment {
public:
    MailerEnvironment();
    ~MailerEnvironment();
    MailerEnvironment(const MailerEnvironment&) = delete;
    MailerEnvironment& operator=(const MailerEnvironment&) = delete;

    bool ready() const { return m_ready; }
    // The next mailers stay open after recording, until close() ends the waiting one with `status`.
    bool holdOpen();
    bool close(int status);
    // The attachment: a saved page whose name holds a blank and a letter outside ASCII.
    QString page() const;
    // What the mailer was given; empty when it never ran.
    QString recorded() const;

private:
    QString holdPath() const;

    QTemporaryDir m_dir;
    QList<QByteArray> m_saved;
    QString m_previousFolder;
    bool m_ready = false;
    bool m_holding = false;
};

}
