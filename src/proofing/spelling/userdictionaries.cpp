#include "proofing/spelling/userdictionaries.h"
#include "platform/files/regularfile.h"

#include "platform/files/paths.h"
#include "syntax/languagedefinitions.h"
#include "syntax/wordlists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vm::proofing {

const QString UserDictionaries::kUser = QStringLiteral("userdic.tlx");
const QString UserDictionaries::kCorrect = QStringLiteral("correct.tlx");
const QString UserDictionaries::kScript = QStringLiteral("script.tlx");

namespace {
QString entryWord(const QString& line) { return line.section(QLatin1Char('\t'), 0, 0); }
}

QString UserDictionaries::name(int index) const
{
    return index >= 0 && index < count() ? m_lists[size_t(index)].name : QString();
}

UserDictionaries::List* UserDictionaries::find(const QString& name)
{
    for (List& list : m_lists)
        if (list.name.compare(name, Qt::CaseInsensitive) == 0)
            return &list;
    return nullptr;
}

QStringList UserDictionaries::words(const QString& name) const
{
    QStringList result;
    if (const List* list = const_cast<UserDictionaries*>(this)->find(name))
        for (const QString& line : list->lines)
            result << entryWord(line);
    return result;
}

bool UserDictionaries::open(const QString& name, QString* error)
{
    if (find(name))
        return true;
    List list{name, QDir(vm::paths::dataDir()).filePath(name), {}, {}};
    QFile file;
    bool ok = true;
    if (QFileInfo::exists(list.path)) {
        QString why;
        if (!QFileInfo(list.path).isFile() || !vm::regularfile::openForReading(&file, list.path, &why)) {
            list.readError = QFileInfo(list.path).isDir() ? QStringLiteral("it is a folder") : why;
            if (error)
                *error = QStringLiteral("The user dictionary %1 cannot be read: %2.").arg(list.path, list.readError);
            ok = false;
        } else {
            for (const QString& raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
                const QString line = raw.trimmed();
                if (!line.isEmpty())
                    list.lines << line;
            }
        }
    } else if (name.compare(kScript, Qt::CaseInsensitive) == 0) {
        list.lines = scriptWords();
        m_lists.push_back(list);
        for (const QString& line : list.lines)
            index(line);
        return save(m_lists.back(), error);
    }
    for (const QString& line : list.lines)
        index(line);
    m_lists.push_back(std::move(list));
    return ok;
}

void UserDictionaries::index(const QString& line)
{
    const QStringList fields = line.split(QLatin1Char('\t'));
    const QString word = fields.value(0);
    if (fields.size() >= 3) {
        m_corrections.insert(word, {fields[1].trimmed().compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0,
                                    fields[2]});
        return;
    }
    m_words.insert(word);
    m_folded.insert(word.toLower());
}

void UserDictionaries::reindex()
{
    m_words.clear();
    m_folded.clear();
    m_corrections.clear();
    for (const List& list : m_lists)
        for (const QString& line : list.lines)
            index(line);
}

bool UserDictionaries::accepts(const QString& word, bool caseSensitive) const
{
    return caseSensitive ? m_words.contains(word) : m_folded.contains(word.toLower());
}

std::optional<Correction> UserDictionaries::correction(const QString& word) const
{
    const auto it = m_corrections.constFind(word);
    if (it == m_corrections.constEnd())
        return std::nullopt;
    return *it;
}

bool UserDictionaries::save(List& list, QString* error)
{
    QString reason = list.readError.isEmpty() ? QString()
                                              : QStringLiteral("it could not be read (%1)").arg(list.readError);
    if (reason.isEmpty()) {
        QByteArray bytes;
        for (const QString& line : list.lines)
            bytes += line.toUtf8() + '\n';
        if (vm::paths::writePrivateFile(list.path, bytes, &reason))
            return true;
    }
    if (error)
        *error = QStringLiteral("The user dictionary %1 cannot be written: %2.").arg(list.path, reason);
    return false;
}

bool UserDictionaries::addWord(const QString& name, const QString& word, QString* error)
{
    m_words.insert(word);
    m_folded.insert(word.toLower());
    List* list = find(name);
    if (!list) {
        if (error)
            *error = QStringLiteral("No user dictionary named %1 is open. The word is accepted until the program closes.").arg(name);
        return false;
    }
    if (words(name).contains(word))
        return true;
    list->lines << word;
    if (save(*list, error))
        return true;
    if (error)
        *error += QStringLiteral(" The word is accepted until the program closes.");
    return false;
}

bool UserDictionaries::removeWord(const QString& name, const QString& word, QString* error)
{
    List* list = find(name);
    if (!list)
        return true;
    const qsizetype removed = list->lines.removeIf([&](const QString& line) { return entryWord(line) == word; });
    reindex();
    return removed == 0 || save(*list, error);
}

QStringList scriptWords()
{
    const QString lists[] = {
        MarkupNameList(), cfmlTagNameList(), cfmlFunctionNameList(), phpFunctionNameList(),
        cssDefinition().KeywordList, cssDefinition().TagElementWords, cssDefinition().TagAttributeWords,
        javaScriptDefinition().KeywordList,
    };
    QSet<QString> seen;
    QStringList words;
    for (const QString& list : lists) {
        QString word;
        auto flush = [&] {
            if (word.size() >= 2 && !seen.contains(word)) {
                seen.insert(word);
                words << word;
            }
            word.clear();
        };
        for (const QChar c : list) {
            if (c.isLetter())
                word += c;
            else
                flush();
        }
        flush();
    }
    words.sort();
    return words;
}

}
