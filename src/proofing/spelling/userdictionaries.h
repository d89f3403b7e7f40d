#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vm::proofing {

// A replacement a user dictionary proposes for a word.
struct Correction {
    bool automatic = false;   // "auto": changed without asking; "consider": proposed
    QString replacement;
};

// The user's word lists: UTF-8 files in the per-user data folder, one entry a line, either a
// word or "word<TAB>auto|consider<TAB>replacement". A list that cannot be read or written
// still accepts its words for the session.
class UserDictionaries {
public:
    static const QString kUser;     // "userdic.tlx"
    static const QString kCorrect;  // "correct.tlx"
    static const QString kScript;   // "script.tlx", seeded from the markup and script words

    // Opens a list by file name (once); a missing file is an empty list (script.tlx: seeded).
    // False with the reason when the file exists but cannot be read, or the seed not written.
    bool open(const QString& name, QString* error = nullptr);

    int count() const { return int(m_lists.size()); }
    QString name(int index) const;
    QStringList words(const QString& name) const;

    bool accepts(const QString& word, bool caseSensitive) const;
    std::optional<Correction> correction(const QString& word) const;

    // The word is accepted from now on; false with the reason when its file was not written.
    bool addWord(const QString& name, const QString& word, QString* error = nullptr);
    bool removeWord(const QString& name, const QString& word, QString* error = nullptr);

private:
    struct List {
        QString name;
        QString path;
        QStringList lines;
        QString readError;   // the file could not be read: never overwrite it
    };
    List* find(const QString& name);
    bool save(List& list, QString* error);
    void index(const QString& line);
    void reindex();

    std::vector<List> m_lists;
    QSet<QString> m_words;
    QSet<QString> m_folded;
    QHash<QString, Correction> m_corrections;
};

// The words of the markup and script word lists the colouring already knows.
QStringList scriptWords();

}
