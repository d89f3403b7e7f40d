#pragma once

#include <QString>
#include <QStringList>

namespace vm {

// Starts a new message in the user's mail program (xdg-email), the user writes and sends it
// there. Returns false with a readable reason when no mail program could be started.
// Only what xdg-email accepts is passed: the subject when there is one, each attachment by its
// absolute path, the address when it is one (holds "@"; a placeholder is left out for the user
// to fill in). A failure of the helper is given with its own message.
bool composeMail(const QString& address, const QString& subject, QString* error = nullptr,
                 const QStringList& attachments = {});

// The helper program used; tests point it at a script. Empty restores "xdg-email".
void setMailProgram(const QString& program);

}
