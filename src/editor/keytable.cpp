/*
 * Writes a key table as one run of bytes and reads it back. The encoder and decoder go through the
 * same fields in the same order, so a change to one needs the same change in the other and a new
 * version number. Decoding goes through Reader, which refuses to read past the end, and tests each
 * count against the bytes left before looping on it. Tables of an earlier version are filled up
 * with later commands once their own bindings are read.
 */
#include "editor/keytable.h"

#include "editor/editorcommands.h"

#include <QCoreApplication>
#include <QtEndian>

#include <algorithm>

namespace {
const QByteArray kMagic("VMKEYTAB");
constexpr quint32 kVersion = 2;
constexpr quint32 kMaxSteps = 1u << 20;

// Commands that came after a version of the table: a table written before could not bind them,
// so it takes their default keys where it leaves those keys free.
struct AddedCommands {
    // The first version whose tables could bind these commands.
    quint32 version;
    int first, last;
};
constexpr AddedCommands kAddedCommands[] = {
    {2, EditorCmdLineDownRectExtend, EditorCmdPageDownRectExtend},
};

// For a version 1 table the entry marked 2 applies; for a version 2 table it is skipped, so a key
// the user has unbound there stays unbound. A default is added only if no binding has its key yet,
// so the user's own keys win.
void addLaterCommands(quint32 version, QList<EditorHotKey>* bindings)
{
    const QList<EditorHotKey> defaults = EditorGlobals::defaultBindings();
    for (const AddedCommands& added : kAddedCommands) {
        if (added.version <= version)
            continue;
        for (const EditorHotKey& binding : defaults) {
            const bool taken = std::any_of(bindings->cbegin(), bindings->cend(),
                                           [&](const EditorHotKey& b) { return b.key == binding.key; });
            if (binding.command >= added.first && binding.command <= added.last && !taken)
                bindings->append(binding);
        }
    }
}

void put(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

class Reader {
public:
    // Only a reference is kept: the bytes must outlive the reader.
    explicit Reader(const QByteArray& bytes) : m_bytes(bytes) {}
    bool take(quint32* value)
    {
        // On failure neither the position nor the value changes.
        if (m_bytes.size() - m_pos < 4)
            return false;
        *value = qFromLittleEndian<quint32>(m_bytes.constData() + m_pos);
        m_pos += 4;
        return true;
    }
    bool takeBytes(quint32 length, QByteArray* out)
    {
        // Compared in 64 bits, so a length near the 32-bit limit cannot wrap round and pass.
        if (quint64(m_bytes.size() - m_pos) < length)
            return false;
        *out = m_bytes.mid(m_pos, length);
        m_pos += length;
        return true;
    }
    qsizetype remaining() const { return m_bytes.size() - m_pos; }
    // Not checked against the end: the caller must know that the bytes are there.
    void skip(qsizetype n) { m_pos += n; }

private:
    const QByteArray& m_bytes;
    qsizetype m_pos = 0;
};

QString tr(const char* text) { return QCoreApplication::translate("KeyTable", text); }
}

QByteArray encodeKeyTable(const KeyTable& table)
{
    QByteArray out = kMagic;
    put(out, kVersion);
    put(out, quint32(table.bindings.size()));
    for (const EditorHotKey& b : table.bindings) {
        put(out, quint32(b.command));
        put(out, quint32(b.key.toCombined()));
    }
    put(out, quint32(table.macros.size()));
    for (const EditorMacro& macro : table.macros) {
        put(out, quint32(macro.size()));
        for (const EditorMacroStep& step : macro) {
            put(out, step.message);
            put(out, step.parameter);
            put(out, quint32(step.text.size()));
            out += step.text;
        }
    }
    return out;
}

bool decodeKeyTable(const QByteArray& bytes, KeyTable* table, QString* reason)
{
    auto refuse = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (!bytes.startsWith(kMagic))
        return refuse(tr("The key table is not one of this program's key tables."));
    Reader in(bytes);
    in.skip(kMagic.size());
    quint32 version = 0;
    quint32 count = 0;
    if (!in.take(&version))
        return refuse(tr("The key table is cut short."));
    if (version == 0 || version > kVersion)
        return refuse(tr("The key table has version %1; this program reads versions 1 to %2.").arg(version).arg(kVersion));
    if (!in.take(&count))
        return refuse(tr("The key table is cut short."));
    // A binding takes 8 bytes, so a count of 3 with 20 bytes left is refused. The product is made
    // in 64 bits, since 0x20000000 times 8 would be 0 in 32. After this test the two reads in the
    // loop cannot fail, so their results are not looked at.
    if (quint64(count) * 8 > quint64(in.remaining()))
        return refuse(tr("The key table counts more bindings than it holds."));
    // All is read into this table and moved to the caller's only at the very end, so a refusal
    // halfway leaves nothing half filled.
    KeyTable result;
    for (quint32 i = 0; i < count; ++i) {
        quint32 command = 0;
        quint32 key = 0;
        in.take(&command);
        in.take(&key);
        if (command == 0 || command > 0xFFFF || key == 0)
            return refuse(tr("The key table holds an invalid binding."));
        result.bindings.append({QKeyCombination::fromCombined(int(key)), int(command)});
    }
    // Must come after the loop: only then is it known which keys the table itself uses.
    addLaterCommands(version, &result.bindings);
    if (!in.take(&count))
        return refuse(tr("The key table is cut short."));
    if (count > quint32(EditorGlobals::MacroSlots))
        return refuse(tr("The key table holds %1 macros; at most %2 fit.").arg(count).arg(EditorGlobals::MacroSlots));
    for (quint32 m = 0; m < count; ++m) {
        quint32 steps = 0;
        if (!in.take(&steps))
            return refuse(tr("The key table is cut short."));
        // 12 bytes are the least a step takes: message, parameter and text length, with an empty
        // text. Longer texts can still run past the end, so the reads below are each checked.
        if (steps > kMaxSteps || quint64(steps) * 12 > quint64(in.remaining()))
            return refuse(tr("The key table counts more macro steps than it holds."));
        EditorMacro macro;
        for (quint32 s = 0; s < steps; ++s) {
            EditorMacroStep step;
            quint32 length = 0;
            if (!in.take(&step.message) || !in.take(&step.parameter) || !in.take(&length)
                || !in.takeBytes(length, &step.text))
                return refuse(tr("The key table is cut short."));
            macro.append(step);
        }
        result.macros.append(macro);
    }
    if (in.remaining() != 0)
        return refuse(tr("The key table has bytes after its end."));
    *table = std::move(result);
    return true;
}
