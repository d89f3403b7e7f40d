/*
 * Shapes found paths for display, keeps a combo box's history and formats elapsed time.
 */
#include "utilities/findresults.h"

#include "ftp/fileicons.h"
#include "settings/listutils.h"

#include <QComboBox>
#include <QIcon>

namespace vm {

QString StripLeadingSlash(const QString& text)
{
    return text.startsWith(u'\\') || text.startsWith(u'/') ? text.mid(1) : text;
}

QString resultText(const QString& path, const QString& folder)
{
    // Only the leading folder goes; the same name further down stays.
    return StripLeadingSlash(path.startsWith(folder) ? path.mid(folder.size()) : path);
}

QString FileIconKey(const QString& text) { return ftp::IconByExtension(text); }

QIcon resultIcon(const QString& text) { return ftp::iconForKey(FileIconKey(text)); }

bool ListContainsItem(const QString& text, const QComboBox* list)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->itemText(i) == text)
            return true;
    return false;
}

void addToHistory(QComboBox* list, const QString& text)
{
    if (!ListContainsItem(text, list))
        list->insertItem(0, text);
    // The text is in the list by now, whichever way the test went, so this adds a second copy for
    // RemoveComboDuplicates to deal with.
    list->addItem(text);
    RemoveComboDuplicates(list);
    list->setCurrentText(text);
}

QString elapsedText(qint64 ms)
{
    // 125999 ms gives 125 whole seconds and so "02:05". There is no hour part: 100 minutes show as
    // "100:00".
    const qint64 seconds = ms / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}
