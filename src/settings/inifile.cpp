/*
 * Reads and edits a text file of sections and keys whose markers the caller sets in the public
 * fields. Queries and edits read the file afresh into lines, gather the section names and walk the
 * lines with a flag telling whether the wanted section is open. Edits pass the changed lines to
 * rewrite, which replaces the whole file; CreateSection instead appends to the existing text. No
 * parsed content is kept between calls, so the file and the markers must be set first. Failures
 * are left in the current error.
 */
#include "settings/inifile.h"

#include "platform/files/failure.h"
#include "platform/text/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace vm {

namespace {
const QString CrLf = QStringLiteral("\r\n");

void fileNotFound()
{
    setCurrentError(Failure{53, programBaseName(), QStringLiteral("File not found")});
}

// Callers check that the tag is present first: without it indexOf gives -1 and left(-1) returns
// the whole line. "a=b=c" with "=" gives "a".
QString beforeFirst(const QString& line, const QString& tag) { return line.left(line.indexOf(tag)); }
}

// An empty function brings back the built-in write, since both places that write test m_writer
// first.
void INIFile::setWriter(Writer writer) { m_writer = std::move(writer); }

QString INIFile::SetFile(const QString& File)
{
    m_file = File.isEmpty() ? QStringLiteral("nofile") : File;
    return QString();
}

QString INIFile::Path(const QString& PathAndFile) const
{
    return PathAndFile.endsWith(QLatin1Char('\\')) ? PathAndFile : PathAndFile + QLatin1Char('\\');
}

// Fills the list only on success; on failure it is left untouched and the current error holds the
// reason.
bool INIFile::readLines(QStringList* lines)
{
    // Cleared first, so that an error found afterwards belongs to this read and not to an earlier
    // call.
    clearCurrentError();
    QString text;
    QString error;
    // A folder also counts as not found here (53); a file that exists but cannot be read gives 75
    // below.
    if (!QFileInfo(m_file).isFile()) {
        fileNotFound();
        return false;
    }
    if (!textfile::readText(m_file, &text, nullptr, &error)) {
        setCurrentError(Failure{75, programBaseName(), error});
        return false;
    }
    // CR LF must stand first in the pattern, or each pair would split twice and add an empty line.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    *lines = text.split(lineEnd);
    // "a\r\nb\r\n" splits into "a", "b" and an empty text, which is dropped. Only one is removed,
    // so blank lines at the end survive, and an empty file gives no lines.
    if (!lines->isEmpty() && lines->last().isEmpty())
        lines->removeLast();   // the final line end closes the last line
    return true;
}

QStringList INIFile::sectionNames(const QStringList& lines) const
{
    QStringList names;
    for (const QString& line : lines) {
        if (!line.contains(EndTag) || !line.contains(StartTag))
            continue;
        // From right after the first StartTag, as long as the first EndTag's position allows;
        // a line whose EndTag comes too early names no section.
        const qsizetype length = line.indexOf(EndTag) - StartTag.size();
        if (length < 0)
            continue;
        // With "[" and "]", the line "[ab]" has its EndTag at 3, so the length is 2 and the name
        // "ab".
        names << line.mid(line.indexOf(StartTag) + StartTag.size(), length);
    }
    return names;
}

// Takes a header with its markers and compares it exactly, case included. Delimiter must be "|"
// when the file has several sections: with ";" the names a and b form the single candidate "a;b",
// and "[a]" is not recognised.
bool INIFile::isSectionIn(const QString& data, const QStringList& names) const
{
    // The list is split at "|" whatever Delimiter holds.
    for (const QString& name : names.join(Delimiter).split(QLatin1Char('|')))
        if (data == StartTag + name + EndTag)
            return true;
    return false;
}

// Collects keys in file order, repeats included. A section name that occurs again further down can
// add its keys too.
QStringList INIFile::keysOf(const QStringList& lines, const QString& section, const QStringList& names) const
{
    const QString wanted = StartTag + section + EndTag;
    QStringList keys;
    bool inside = false;
    for (const QString& line : lines) {
        if (!inside) {
            // Trimming lets a header with blanks after it, such as "[a] ", open its section. The
            // editing members compare the untrimmed line and pass over such a header.
            const QString trimmed = line.trimmed();
            inside = trimmed == wanted && isSectionIn(trimmed, names);
        } else if (isSectionIn(line, names)) {
            inside = false;   // this header is not tested as the wanted one
        } else if (!line.isEmpty() && line.contains(KeyTag)) {
            keys << beforeFirst(line, KeyTag);
        }
    }
    return keys;
}

// An empty result can mean a failed read or a file without sections; the current error tells them
// apart.
QString INIFile::GetData()
{
    QStringList lines;
    if (!readLines(&lines))
        return QString();
    return sectionNames(lines).join(Delimiter);
}

QString INIFile::GetSections() { return GetData(); }

// Looks at every line regardless of section. The Delimiter parameter hides the member of that
// name, and its empty default joins the results without a gap.
QString INIFile::GetKeyData(const QString& Tag, const QString& Delimiter)
{
    QStringList lines;
    if (!readLines(&lines))
        return QString();
    QStringList keys;
    for (const QString& line : lines)
        if (line.contains(Tag))
            keys << beforeFirst(line, Tag);
    return keys.join(Delimiter);
}

QString INIFile::FindKeys(const QString& Section)
{
    QStringList lines;
    if (!readLines(&lines))
        return QString();
    return keysOf(lines, Section, sectionNames(lines)).join(Delimiter);
}

bool INIFile::IsSection(const QString& Data)
{
    QStringList lines;
    return readLines(&lines) && isSectionIn(Data, sectionNames(lines));
}

// The text comparison comes first, so a mismatch is answered without reading the file.
bool INIFile::IsWantedSection(const QString& CurrentSection, const QString& WantedSection)
{
    return CurrentSection == StartTag + WantedSection + EndTag && IsSection(CurrentSection);
}

bool INIFile::IsValidKey(const QString& Section, const QString& Data)
{
    if (!Data.contains(KeyTag))
        return false;
    QStringList lines;
    if (!readLines(&lines))
        return false;
    return keysOf(lines, Section, sectionNames(lines)).contains(beforeFirst(Data, KeyTag));
}

bool INIFile::IsWantedKey(const QString& Data, const QString& Key, const QString& Section)
{
    return Data.contains(KeyTag) && beforeFirst(Data, KeyTag) == Key && IsValidKey(Section, Data);
}

QString INIFile::GetValue(const QString& Section, const QString& Key)
{
    QStringList lines;
    if (!readLines(&lines))
        return QString();
    const QStringList names = sectionNames(lines);
    const QStringList keys = keysOf(lines, Section, names);
    const QString wanted = StartTag + Section + EndTag;
    QString value;
    bool inside = false;
    // A hit closes the section, so the first match in it counts, but a later section of the same
    // name can replace the value. With [a], k=1, k=2, [a], k=3 the result is 3.
    for (const QString& line : lines) {
        if (!inside) {
            const QString trimmed = line.trimmed();
            inside = trimmed == wanted && isSectionIn(trimmed, names);
        } else if (isSectionIn(line, names)) {
            inside = false;
        } else if (line.contains(KeyTag) && beforeFirst(line, KeyTag) == Key && keys.contains(Key)) {
            value = line.mid(KeyTag.size() + Key.size());   // a later one replaces it
            inside = false;
        }
    }
    // A missing key gives an empty text, the same as a key with an empty value, and sets no error.
    return value;
}

// Each line gets a CR LF, the last one too, which readLines drops again, so reading the result
// gives the same lines.
bool INIFile::rewrite(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + CrLf;
    // Keep the file's encoding; a new or UTF-8 file stays UTF-8.
    textfile::Decoded decoded;
    textfile::Format format;
    if (textfile::readFile(m_file, &decoded))
        format = decoded.format;
    format.lineEnd = textfile::LineEnd::CRLF;
    const QByteArray bytes = textfile::encode(text.toUtf8(), format);
    QString error;
    const bool ok = m_writer ? m_writer(m_file, bytes, &error) : textfile::writeAs(writers::Writer::ScriptText, m_file, bytes, QString(), &error);
    if (!ok)
        setCurrentError(Failure{75, programBaseName(), error});
    return ok;
}

// Puts the key with a placeholder value and a blank line right below each matching header, ahead
// of the existing keys. It does not check whether the key exists, and a failed write shows only in
// the current error.
void INIFile::CreateKey(const QString& Section, const QString& sNewKey)
{
    QStringList lines;
    if (!readLines(&lines))
        return;
    const QStringList names = sectionNames(lines);
    const QString wanted = StartTag + Section + EndTag;
    QStringList out;
    for (const QString& line : lines) {
        out << line;
        if (line == wanted && isSectionIn(line, names))
            out << sNewKey + KeyTag + QStringLiteral("NewValue") << QString();
    }
    rewrite(out);
}

// True means the file was written, not that a header matched; without a match the same lines are
// written back.
bool INIFile::RenameSection(const QString& Section, const QString& NewSectionName)
{
    QStringList lines;
    if (!readLines(&lines))
        return false;
    const QStringList names = sectionNames(lines);
    const QString wanted = StartTag + Section + EndTag;
    for (QString& line : lines)
        if (line == wanted && isSectionIn(line, names))
            line = StartTag + NewSectionName + EndTag;
    return rewrite(lines);
}

bool INIFile::DeleteSection(const QString& Section)
{
    QStringList lines;
    if (!readLines(&lines))
        return false;
    const QStringList names = sectionNames(lines);
    const QString wanted = StartTag + Section + EndTag;
    QStringList out;
    bool skipping = false;
    for (const QString& line : lines) {
        if (skipping) {
            if (!isSectionIn(line, names))
                continue;
            skipping = false;
            out << line;   // the next header stays and is not tested as the wanted one
        } else if (line == wanted && isSectionIn(line, names)) {
            skipping = true;
        } else {
            out << line;
        }
    }
    return rewrite(out);
}

// The shared pass behind deleting, renaming and setting a key. It changes the first match after a
// wanted header and copies the rest. An unknown key is not added, yet the file is rewritten and
// the result can still be true.
bool INIFile::editKey(const QString& section, const QString& key, KeyEdit edit, const QString& text)
{
    QStringList lines;
    if (!readLines(&lines))
        return false;
    const QStringList names = sectionNames(lines);
    const bool known = keysOf(lines, section, names).contains(key);
    const QString wanted = StartTag + section + EndTag;
    QStringList out;
    bool inside = false;
    for (const QString& line : lines) {
        if (!inside) {
            inside = line == wanted && isSectionIn(line, names);
        } else if (isSectionIn(line, names)) {
            inside = false;
        } else if (known && line.contains(KeyTag) && beforeFirst(line, KeyTag) == key) {
            inside = false;
            if (edit == KeyEdit::Delete)
                continue;
            // Renaming k to n turns "k=v" into "n=v", keeping all from the first KeyTag on;
            // setting a value replaces everything after it.
            out << (edit == KeyEdit::Rename ? text + line.mid(line.indexOf(KeyTag)) : key + KeyTag + text);
            continue;
        }
        out << line;
    }
    return rewrite(out);
}

bool INIFile::DeleteKey(const QString& Section, const QString& Key) { return editKey(Section, Key, KeyEdit::Delete, {}); }

bool INIFile::RenameKey(const QString& Section, const QString& Key, const QString& NewKeyName)
{
    return editKey(Section, Key, KeyEdit::Rename, NewKeyName);
}

bool INIFile::SetValue(const QString& Section, const QString& Key, const QString& Value)
{
    return editKey(Section, Key, KeyEdit::SetValue, Value);
}

void INIFile::CreateSection(const QString& sSectionName)
{
    clearCurrentError();
    QByteArray existing;
    textfile::Format format;
    // For a missing file the existing text stays empty and the format stays at its default, so the
    // write below creates it.
    if (QFileInfo::exists(m_file)) {
        textfile::Decoded decoded;
        QString error;
        if (!textfile::readFile(m_file, &decoded, &error)) {
            setCurrentError(Failure{75, programBaseName(), error});
            return;
        }
        existing = decoded.utf8;
        format = decoded.format;
    }
    // The leading CR LF puts the header on a line of its own even when the file does not end with
    // a line end.
    const QString piece = CrLf + StartTag + sSectionName + EndTag + CrLf + QStringLiteral("NewKey") + KeyTag
        + QStringLiteral("NewValue") + CrLf;
    const QByteArray bytes = textfile::encode(existing + piece.toUtf8(), format);
    QString error;
    const bool ok = m_writer ? m_writer(m_file, bytes, &error) : textfile::writeAs(writers::Writer::ScriptText, m_file, bytes, QString(), &error);
    if (!ok)
        setCurrentError(Failure{75, programBaseName(), error});
}

}
