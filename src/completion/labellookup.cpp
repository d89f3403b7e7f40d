/*
 * Turns constant name tables into Qt string lists and finds a table entry by its label, trying
 * entries in order so that the first match wins.
 */
#include "completion/labellookup.h"

namespace vm::completion {

QStringList namesToList(tagpanel::Names names)
{
    QStringList out;
    out.reserve(qsizetype(names.size()));
    for (std::string_view name : names)
        out << tagpanel::toQString(name);
    return out;
}

const tagpanel::LabelItems* findLabel(tagpanel::LabelTable table, const QString& key)
{
    // Kept in a variable because wanted only views these bytes; a temporary would leave it
    // dangling.
    const QByteArray utf8 = key.toUtf8();
    const std::string_view wanted(utf8.constData(), std::size_t(utf8.size()));
    for (const tagpanel::LabelItems& entry : table) {
        if (entry.label == wanted)
            return &entry;
    }
    return nullptr;
}

} // namespace vm::completion
