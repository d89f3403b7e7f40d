/*
 * Finds and removes repeated texts in string lists, combo boxes and list widgets. The control
 * functions copy the item texts out, let duplicatePositions name the repeats and remove those
 * rows. The two checks use the same search but only raise their global flag.
 */
#include "settings/listutils.h"

#include <QComboBox>
#include <QListWidget>
#include <QSet>

namespace vm {

bool DupUserFound = false;
bool DupHostFound = false;

QList<int> duplicatePositions(const QStringList& items)
{
    QList<int> repeats;
    QSet<QString> seen;
    seen.reserve(items.size());
    for (int i = 0; i < items.size(); ++i) {
        // A set that does not grow on insert already held the text, so one insert both tests and
        // records it.
        const qsizetype before = seen.size();
        seen.insert(items.at(i));
        if (seen.size() == before)
            repeats << i;
    }
    return repeats;
}

QStringList withoutDuplicates(const QStringList& items)
{
    QStringList kept;
    kept.reserve(items.size());
    QSet<QString> seen;
    seen.reserve(items.size());
    for (const QString& item : items) {
        const qsizetype before = seen.size();
        seen.insert(item);
        if (seen.size() != before)
            kept << item;
    }
    return kept;
}

namespace {
QStringList comboItems(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}
}

void RemoveComboDuplicates(QComboBox* combo)
{
    if (!combo)
        return;
    const QList<int> repeats = duplicatePositions(comboItems(combo));
    // Removal runs from the highest row down, because it shifts the rows after it: with repeats at
    // 2 and 4, removing 2 first would move 4 to 3.
    for (auto it = repeats.crbegin(); it != repeats.crend(); ++it)
        combo->removeItem(*it);
}

void RemoveListDuplicates(QListWidget* list)
{
    if (!list)
        return;
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    const QList<int> repeats = duplicatePositions(items);
    // takeItem hands the item over to the caller, so it must be deleted here.
    for (auto it = repeats.crbegin(); it != repeats.crend(); ++it)
        delete list->takeItem(*it);
}

void CheckDupUser(const QComboBox* combo)
{
    if (combo && !duplicatePositions(comboItems(combo)).isEmpty())
        DupUserFound = true;
}

void CheckDupHost(const QComboBox* combo)
{
    if (combo && !duplicatePositions(comboItems(combo)).isEmpty())
        DupHostFound = true;
}

}
