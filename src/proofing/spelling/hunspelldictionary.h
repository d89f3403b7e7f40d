#pragma once

#include <QString>
#include <QStringList>

#include <memory>

struct Hunhandle;

namespace vm::proofing {

// One loaded hunspell dictionary; words are converted to the encoding its .aff declares.
class HunspellDictionary {
public:
    // Loads (once per process) the dictionary for a language code such as "en_GB"; null with
    // the message naming the files looked for and the package when it is not installed.
    static std::shared_ptr<HunspellDictionary> load(const QString& code, QString* error);

    HunspellDictionary(const QString& aff, const QString& dic);
    ~HunspellDictionary();
    HunspellDictionary(const HunspellDictionary&) = delete;
    HunspellDictionary& operator=(const HunspellDictionary&) = delete;

    bool spell(const QString& word) const;
    QStringList suggest(const QString& word) const;

private:
    // False when the word has a character the dictionary's encoding cannot hold.
    bool encode(const QString& word, QByteArray* bytes) const;
    QString decode(const char* bytes) const;

    Hunhandle* m_handle = nullptr;
    QByteArray m_encoding;
    bool m_utf8 = true;
};

}
