/*
 * Loads hunspell dictionaries and puts spelling and suggestion queries to them in the encoding
 * each one declares. load() locates the files, hands hunspell private copies and keeps the object
 * in a process-wide table, so later calls for the same files share it. Words go out through
 * encode() and suggestions come back through decode(); both bypass iconv when the dictionary is
 * UTF-8.
 */
#include "proofing/spelling/hunspelldictionary.h"

#include "proofing/spelling/spelloptions.h"

#include "platform/files/privatecopies.h"

#include <QFile>
#include <QHash>

#include <hunspell/hunspell.h>
#include <iconv.h>

namespace vm::proofing {

namespace {
// Converts between encodings by their iconv names; false when a character has no place in
// the target encoding or the encoding is unknown.
bool convert(const QByteArray& in, const char* to, const char* from, QByteArray* out)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1))
        return false;
    // Four bytes out for each byte in. If a result still did not fit, iconv would fail and the
    // caller would get false, not a silently shortened word.
    QByteArray result(in.size() * 4 + 4, Qt::Uninitialized);
    char* source = const_cast<char*>(in.constData());
    size_t sourceLeft = size_t(in.size());
    char* target = result.data();
    size_t targetLeft = size_t(result.size());
    const bool ok = iconv(cd, &source, &sourceLeft, &target, &targetLeft) != size_t(-1) && sourceLeft == 0;
    iconv_close(cd);
    // iconv counts targetLeft down as it writes. "café" is 5 bytes of UTF-8, so the buffer has 24;
    // ISO-8859-1 takes 4, targetLeft ends at 20 and the length becomes 4.
    result.truncate(result.size() - qsizetype(targetLeft));
    *out = result;
    return ok;
}
}

std::shared_ptr<HunspellDictionary> HunspellDictionary::load(const QString& code, QString* error)
{
    static QHash<QString, std::shared_ptr<HunspellDictionary>> loaded;
    const DictionaryFiles files = locateDictionary(code);
    if (!files.error.isEmpty()) {
        if (error)
            *error = files.error;
        return nullptr;
    }
    // Keyed by the files, not the code, so two codes that resolve to the same pair share one
    // object.
    const QString key = files.aff + QLatin1Char('\n') + files.dic;
    auto& slot = loaded[key];
    if (!slot) {
        QString why;
        // Hunspell opens its files by name.
        const std::optional<PrivateCopies> copies = privateCopies({files.aff, files.dic}, &why);
        if (!copies) {
            // loaded[key] has already inserted an empty entry. Removing it leaves slot dangling,
            // so slot must not be touched after this.
            loaded.remove(key);
            if (error)
                *error = QStringLiteral("The spelling dictionary %1 cannot be read: %2.").arg(code, why);
            return nullptr;
        }
        // Hunspell reads both whole as it is made: the copies go once it is.
        slot = std::make_shared<HunspellDictionary>(copies->paths.at(0), copies->paths.at(1));
    }
    return slot;
}

HunspellDictionary::HunspellDictionary(const QString& aff, const QString& dic)
{
    m_handle = Hunspell_create(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
    m_encoding = QByteArray(Hunspell_get_dic_encoding(m_handle)).trimmed();
    const QByteArray upper = m_encoding.toUpper();
    m_utf8 = m_encoding.isEmpty() || upper == "UTF-8" || upper == "UTF8";
}

HunspellDictionary::~HunspellDictionary() { Hunspell_destroy(m_handle); }

bool HunspellDictionary::encode(const QString& word, QByteArray* bytes) const
{
    *bytes = word.toUtf8();
    return m_utf8 || convert(word.toUtf8(), m_encoding.constData(), "UTF-8", bytes);
}

QString HunspellDictionary::decode(const char* bytes) const
{
    QByteArray utf8;
    if (m_utf8 || !convert(QByteArray(bytes), "UTF-8", m_encoding.constData(), &utf8))
        return QString::fromUtf8(bytes);
    return QString::fromUtf8(utf8);
}

bool HunspellDictionary::spell(const QString& word) const
{
    QByteArray bytes;
    // A word the encoding cannot hold counts as misspelled without asking hunspell.
    return encode(word, &bytes) && Hunspell_spell(m_handle, bytes.constData()) != 0;
}

QStringList HunspellDictionary::suggest(const QString& word) const
{
    QByteArray bytes;
    if (!encode(word, &bytes))
        return {};
    char** list = nullptr;
    const int n = Hunspell_suggest(m_handle, &list, bytes.constData());
    QStringList result;
    for (int i = 0; i < n; ++i)
        result << decode(list[i]);
    // The list belongs to hunspell's allocator; decode() has copied each string by now.
    Hunspell_free_list(m_handle, &list, n);
    return result;
}

}
