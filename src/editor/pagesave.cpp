#include "editor/editorcontrol.h"

#include "editor/watchedwork.h"
#include "platform/text/saveasutf8.h"
#include "platform/windows/workprogress.h"

#include <QDir>

#include <optional>

// A save takes the text on the window thread, converts it once on a worker and writes it on
// another, the window painted and answering under the progress window all along: converting a
// large page to a legacy charset takes seconds.

bool EditorControl::SaveFile(const QString& path, QString* error, vm::writers::Writer writer, const AskUtf8& askUtf8)
{
    vm::textfile::Format format = m_format;
    if (!writeText(path, &format, writer, QString(), askUtf8, error))
        return false;
    m_format = format;
    ++m_silent;
    SendScintilla(SCI_SETSAVEPOINT);
    --m_silent;
    return true;
}

bool EditorControl::SaveCopy(const QString& path, const vm::textfile::Format& format, vm::writers::Writer writer,
                             const QString& source, const AskUtf8& askUtf8, QString* error)
{
    vm::textfile::Format written = format;
    return writeText(path, &written, writer, source, askUtf8, error);
}

bool EditorControl::writeText(const QString& path, vm::textfile::Format* format, vm::writers::Writer writer,
                              const QString& source, const AskUtf8& askUtf8, QString* error)
{
    // The text's bytes in place, taken again after the question: the text may change under it.
    const auto text = [this] {
        const long length = SendScintilla(SCI_GETLENGTH);
        return QByteArray::fromRawData(reinterpret_cast<const char*>(SendScintilla(SCI_GETCHARACTERPOINTER)), length);
    };
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    HeldStill still(*this);
    for (;;) {
        const vm::textfile::Format in = *format;
        // The bytes are written from a copy of the whole text; another character set is encoded
        // from one more. Refused, the file is left as it was.
        const auto step = in.encoding == vm::textfile::Encoding::Utf8 ? vm::memorybudget::Step::Save
                                                                      : vm::memorybudget::Step::SaveInCharset;
        if (const QString why = refusalFor(step, text().size()); !why.isEmpty())
            return fail(why);
        std::optional<vm::WorkProgress> progress(std::in_place, this,
                                                 tr("Saving %1...").arg(QDir::toNativeSeparators(path)), false);
        // A quarter of the bar for the copy, half for the conversion, the rest for the write.
        const qint64 total = 4 * qint64(text().size()) + 4;
        QByteArray owned = vm::watched::ownedCopy(text(), *progress, 0, total);
        vm::textfile::Encoded encoded;
        const bool converted = vm::watched::run(
            [&] {
                encoded = vm::textfile::encodeChecked(owned, in);
                owned = QByteArray();
            },
            [&] { progress->step(total / 4, total); });
        if (!converted)
            return fail(tr("There is not enough memory to convert this page to %1. %2 was left as it was.")
                            .arg(vm::textfile::encodingName(in), QDir::toNativeSeparators(path)));
        if (!encoded.lossless) {
            encoded = {};
            progress.reset();
            // A Yes declares UTF-8 in the page, and the text is taken again after the question.
            bool utf8 = false;
            still.let([&] { utf8 = askUtf8 ? askUtf8(in) : vm::textfile::askSaveAsUtf8(this, in, QString(), text()); });
            if (!utf8)
                return fail(tr("The save was cancelled."));
            *format = vm::textfile::utf8Instead(in);
            continue;
        }
        bool written = false;
        QString why;
        if (!vm::watched::run([&] { written = vm::textfile::writeAs(writer, path, encoded.bytes, source, &why); },
                              [&] { progress->step(3 * total / 4, total); }))
            why = tr("There is not enough memory to write %1. It was left as it was.").arg(QDir::toNativeSeparators(path));
        encoded = {};
        vm::watched::returnFreedMemory();
        return written || fail(why);
    }
}
