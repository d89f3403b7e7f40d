#include "proofing/spelling/hunspelldictionary.h"

#include "proofing/spelling/spelloptions.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

#include <hunspell/hunspell.h>

namespace vm::proofing {

namespace {
// Hunspell spells ISO encodings without the first hyphen ("ISO8859-1").
QByteArray codecName(QByteArray name)
{
    name = name.trimmed();
    if (name.toUpper().startsWith("ISO8859"))
        name.insert(3, '-');
    return name;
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
    const QString key = files.aff + QLatin1Char('\n') + files.dic;
    auto& slot = loaded[key];
    if (!slot)
        slot = std::make_shared<HunspellDictionary>(files.aff, files.dic);
    return slot;
}

HunspellDictionary::HunspellDictionary(const QString& aff, const QString& dic)
{
    m_handle = Hunspell_create(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
    m_encoding = codecName(Hunspell_get_dic_encoding(m_handle));
    const QByteArray upper = m_encoding.toUpper();
    m_utf8 = upper == "UTF-8" || upper == "UTF8";
}

HunspellDictionary::~HunspellDictionary() { Hunspell_destroy(m_handle); }

bool HunspellDictionary::encode(const QString& word, QByteArray* bytes) const
{
    if (m_utf8) {
        *bytes = word.toUtf8();
        return true;
    }
    QStringEncoder encoder(m_encoding.constData());
    if (!encoder.isValid()) {
        *bytes = word.toUtf8();
        return true;
    }
    QStringEncoder strict(m_encoding.constData(), QStringConverter::Flag::Stateless);
    *bytes = strict.encode(word);
    return !strict.hasError() && !bytes->contains('?');
}

QString HunspellDictionary::decode(const char* bytes) const
{
    if (m_utf8)
        return QString::fromUtf8(bytes);
    QStringDecoder decoder(m_encoding.constData());
    return decoder.isValid() ? decoder.decode(QByteArray(bytes)) : QString::fromUtf8(bytes);
}

bool HunspellDictionary::spell(const QString& word) const
{
    QByteArray bytes;
    return encode(word, &bytes) && Hunspell_spell(m_handle, bytes.constData()) != 0;
}

QStringList HunspellDictionary::suggest(const QString& word) const
{
    QByteArray bytes;
    if (!encode(word, &bytes))
        bytes = word.toUtf8();
    char** list = nullptr;
    const int n = Hunspell_suggest(m_handle, &list, bytes.constData());
    QStringList result;
    for (int i = 0; i < n; ++i)
        result << decode(list[i]);
    Hunspell_free_list(m_handle, &list, n);
    return result;
}

}
