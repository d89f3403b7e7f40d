/*
 * Builds one question out of the paragraphs that apply to this page and returns whether the user
 * agreed to save as UTF-8. It changes neither text nor format: the caller must do the conversion
 * after a true. Each added paragraph warns of a further effect of Yes, and they are independent,
 * so several can appear together.
 */
#include "platform/text/saveasutf8.h"

#include "platform/text/charsets.h"
#include "platform/windows/dialogservice.h"

#include <QCoreApplication>

namespace vm::textfile {

bool askSaveAsUtf8(QWidget* parent, const Format& format, const QString& declared, const QByteArray& text)
{
    QString question = QCoreApplication::translate("TextFile",
                                               "The text holds characters that %1 cannot store. "
                                               "Do you want to save it as UTF-8?")
                       .arg(encodingName(format));
    // Said once, however many there are.
    const qsizetype undefined = keptBytesReplaced(text, utf8Instead(format));
    // Held characters pasted from another page into one read without any say nothing of where
    // they came from: the page's own charset names them.
    const QByteArray readIn = format.keptFrom.isEmpty() ? format.charset : format.keptFrom;
    // The name shown for unreadable bytes can differ from the one in the first sentence: that one
    // is the encoding being saved to, this one the charset the bytes were kept from.
    const QString charset = readIn.isEmpty() ? encodingName(format) : QString::fromLatin1(readIn);
    // A multi-byte charset's are sequences, one U+FFFD each.
    const bool sequences = charsets::multibyte::knows(readIn);
    // The macro only marks the strings for the translation tools; the lookup happens below, with
    // the same "TextFile" context, which must match for a translation to be found.
    const char* const one = sequences ? QT_TRANSLATE_NOOP("TextFile", "\n\nThe byte sequence that %1 cannot read is written "
                                                                      "as \uFFFD, the replacement character browsers show "
                                                                      "for it.")
                                      : QT_TRANSLATE_NOOP("TextFile", "\n\nThe byte that %1 leaves undefined is written as "
                                                                      "\uFFFD, the replacement character browsers show for it.");
    // Here %1 is the count and %2 the charset, while in the singular text %1 is the charset. The
    // order of the arg() calls below depends on this.
    const char* const many = sequences ? QT_TRANSLATE_NOOP("TextFile", "\n\nThe %1 byte sequences that %2 cannot read are "
                                                                       "written as \uFFFD, the replacement character "
                                                                       "browsers show for them.")
                                       : QT_TRANSLATE_NOOP("TextFile", "\n\nThe %1 bytes that %2 leaves undefined are "
                                                                       "written as \uFFFD, the replacement character "
                                                                       "browsers show for them.");
    // With a count of 0 neither branch runs and the question says nothing of replaced bytes.
    if (undefined == 1)
        question += QCoreApplication::translate("TextFile", one).arg(charset);
    else if (undefined > 1)
        question += QCoreApplication::translate("TextFile", many).arg(undefined).arg(charset);
    // The label is resolved to its encoding before comparing, so the spelling in the page does not
    // decide. arg() works on this paragraph alone, so a percent sign in the declared name cannot
    // disturb the rest of the question.
    if (!declared.isEmpty() && charsets::encodingForLabel(declared) != "UTF-8")
        question += QCoreApplication::translate("TextFile",
                                            "\n\nYes also changes the charset the page declares, %1, to UTF-8, "
                                            "so that browsers read the page as it is saved; Undo takes that "
                                            "change back.")
                    .arg(declared);
    if (format.guessed)
        question += QCoreApplication::translate("TextFile",
                                            "\n\nThe file declares no charset and its bytes are not UTF-8: %1 is only "
                                            "a guess. Yes writes every character it held outside ASCII in other "
                                            "bytes, which read as other text wherever the guess was wrong.")
                    .arg(encodingName(format));
    question += QCoreApplication::translate("TextFile", "\n\nNo saves nothing.");
    // Yes rewrites bytes the user did not edit: Enter must not.
    vm::MessageRequest request;
    request.icon = vm::MsgIcon::Exclamation;
    request.buttons = vm::MsgButtons::YesNo;
    request.text = question;
    // Buttons count from 1, so 2 is No.
    request.defaultButton = 2;
    // Any answer other than Yes counts as a refusal.
    return vm::dialogs().message(parent, request) == vm::MsgAnswer::Yes;
}
}
