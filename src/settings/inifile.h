#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace vm {

// A text file of sections and keys with markers the caller sets: a header line is exactly
// StartTag + name + EndTag, a key line is key + KeyTag + value. Lines end at CR LF, CR or LF
// and are written with CR LF. Each member reads the file once; the rewriting members replace
// it atomically (a temporary file beside it) and return true on success. A missing data file
// makes the members fail with the current error 53 "File not found"; CreateSection creates it.
class INIFile {
public:
    QString StartTag;
    QString EndTag;
    QString Delimiter;
    QString KeyTag;
    QString TempFolder;   // kept for callers; the rewrite does not need it

    // Writes the new bytes of the file; replaceable in tests.
    using Writer = std::function<bool(const QString& path, const QByteArray& bytes, QString* error)>;
    void setWriter(Writer writer);

    void CreateKey(const QString& Section, const QString& sNewKey);
    void CreateSection(const QString& sSectionName);
    bool DeleteKey(const QString& Section, const QString& Key);
    bool DeleteSection(const QString& Section);
    bool RenameKey(const QString& Section, const QString& Key, const QString& NewKeyName);
    bool RenameSection(const QString& Section, const QString& NewSectionName);
    // The file becomes File, or "nofile" when it is empty. Returns an empty text.
    QString SetFile(const QString& File);
    QString GetData();
    QString GetSections();
    QString GetKeyData(const QString& Tag, const QString& Delimiter = QString());
    QString FindKeys(const QString& Section);
    bool IsWantedSection(const QString& CurrentSection, const QString& WantedSection);
    bool IsSection(const QString& Data);
    QString GetValue(const QString& Section, const QString& Key);
    bool IsWantedKey(const QString& Data, const QString& Key, const QString& Section);
    bool IsValidKey(const QString& Section, const QString& Data);
    bool SetValue(const QString& Section, const QString& Key, const QString& Value);
    // PathAndFile with a final "\".
    QString Path(const QString& PathAndFile) const;

    QString file() const { return m_file; }

private:
    bool readLines(QStringList* lines);
    QStringList sectionNames(const QStringList& lines) const;
    bool isSectionIn(const QString& data, const QStringList& names) const;
    QStringList keysOf(const QStringList& lines, const QString& section, const QStringList& names) const;
    enum class KeyEdit { Delete, Rename, SetValue };
    bool editKey(const QString& section, const QString& key, KeyEdit edit, const QString& text);
    bool rewrite(const QStringList& lines);

    QString m_file;
    Writer m_writer;
};

}
