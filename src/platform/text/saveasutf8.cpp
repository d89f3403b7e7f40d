#include "platform/text/saveasutf8.h"

#include "platform/text/charsets.h"
#include "platform/windows/dialogservice.h"

#include <QCoreApplication>

namespace vm::textfile {

bool askSaveAsUtf8(QWidget* parent, const Format& format, const QString& declared)
{
    QString text = QCoreApplication::translate("TextFile",
                                               "The text holds characters that %1 cannot store. "
                                               "Do you want to save it as UTF-8?")
                       .arg(encodingName(format));
    if (!declared.isEmpty() && charsets::encodingForLabel(declared) != "UTF-8")
        text += QCoreApplication::translate("TextFile",
                                            "\n\nYes also changes the charset the page declares, %1, to UTF-8, "
                                            "so that browsers read the page as it is saved; Undo takes that "
                                            "change back.")
                    .arg(declared);
    return vm::dialogs().message(parent, vm::MsgIcon::Exclamation, vm::MsgButtons::YesNo, QString(), text)
           == vm::MsgAnswer::Yes;
}
}
