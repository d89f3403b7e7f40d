#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QObject;

namespace vm {

// Called once the mail helper has ended: empty when the mail program took the message,
// otherwise the reason it failed, readable and with the helper's own message.
using MailOutcome = std::function<void(const QString& error)>;

// Starts a new message in the user's mail program (xdg-email); the user writes and sends it
// there. Never waits: the helper runs on while the mail program is open, and `outcome` is
// called from the event loop when it has ended (also for a helper that could not be started).
// With a `context`, the call is dropped once the context is gone.
// Only what xdg-email accepts is passed: the subject when there is one, each attachment by its
// absolute path, the address when it is one (holds "@"; a placeholder is left out for the user
// to fill in).
void composeMail(const QString& address, const QString& subject, const QStringList& attachments,
                 QObject* context, MailOutcome outcome);

// The helper program used; tests point it at a script. Empty restores "xdg-email".
void setMailProgram(const QString& program);

}
