/*
 * Joins the subject and the failure's description with a blank line between them and ignores which
 * button closed the message.
 */
#include "platform/system/failurereport.h"

#include "platform/windows/dialogservice.h"

namespace vm {
void ReportFailure(const Failure& failure, const QString& title, QWidget* parent, const QString& subject)
{
    const QString text = subject.isEmpty() ? failure.description : subject + QStringLiteral("\n\n") + failure.description;
    dialogs().message(parent, MsgIcon::Critical, MsgButtons::OK, title, text);
}
}
