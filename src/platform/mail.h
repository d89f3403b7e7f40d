#pragma once

#include <QString>
#include <QStringList>

namespace vm {

// Starts a new message in the user's mail program (xdg-email), the user writes and sends it
// there. Returns false with a readable reason when no mail program could be started.
// Each attachment is passed as "--attach <file>".
bool composeMail(const QString& address, const QString& subject, QString* error = nullptr,
                 const QStringList& attachments = {});

// The helper program used; tests point it at a script. Empty restores "xdg-email".
void setMailProgram(const QString& program);

}
