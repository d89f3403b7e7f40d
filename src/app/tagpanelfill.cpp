/*
 * Turns tables of tree entries into QTreeWidget items, keeping the picture number, key and
 * optional position as item data, and empties such trees. Icons come from the program's resources
 * through a cache shared by all trees.
 */
#include "app/tagpanelfill.h"

#include "platform/windows/viewrows.h"

#include <QFile>
#include <QHash>
#include <QTreeWidget>

namespace vm::app {

QIcon tagNodeIcon(int image)
{
    static QHash<int, QIcon> cache;
    auto it = cache.find(image);
    if (it == cache.end()) {
        const QString path = QStringLiteral(":/tagpanel/image%1.svg").arg(image);
        // A missing picture is cached as a null icon too, so the file is looked up once per
        // number.
        it = cache.insert(image, QFile::exists(path) ? QIcon(path) : QIcon());
    }
    return it.value();
}

void attachTagTree(QTreeWidget* tree, const std::vector<vm::tagpanel::TagTree>& parts, int firstIndex)
{
    // Numbering runs on across parts: from 1, parts of 3 and 2 entries get 1-3 and 4-5.
    int nextIndex = firstIndex;
    QList<QTreeWidgetItem*> roots;
    std::vector<QTreeWidgetItem*> items;
    for (vm::tagpanel::TagTree part : parts) {
        items.assign(part.size(), nullptr);
        for (std::size_t i = 0; i < part.size(); ++i) {
            const vm::tagpanel::TagTreeEntry& entry = part[i];
            auto* item = new QTreeWidgetItem;
            item->setText(0, vm::tagpanel::toQString(entry.text));
            item->setIcon(0, tagNodeIcon(entry.image));
            item->setData(0, TagImageRole, entry.image);
            if (!entry.key.empty())
                item->setData(0, TagKeyRole, vm::tagpanel::toQString(entry.key));
            if (firstIndex > 0)
                item->setData(0, TagIndexRole, nextIndex++);
            // Parent numbers are positions within the same part, so a parent must stand before its
            // children in the table.
            items[i] = item;
            if (entry.parent < 0)
                roots << item;
            else
                items[std::size_t(entry.parent)]->addChild(item);
        }
    }
    const bool updates = tree->updatesEnabled();
    tree->setUpdatesEnabled(false);
    // Sorting stays off afterwards, which keeps the table order.
    tree->setSortingEnabled(false);
    tree->addTopLevelItems(roots);
    tree->setUpdatesEnabled(updates);
}

void clearTagTree(QTreeWidget* tree)
{
    const bool updates = tree->updatesEnabled();
    tree->setUpdatesEnabled(false);
    vm::emptyView(tree);
    tree->setUpdatesEnabled(updates);
}

int tagNodeImage(const QTreeWidgetItem* item)
{
    return item ? item->data(0, TagImageRole).toInt() : 0;
}

} // namespace vm::app
