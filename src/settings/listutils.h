#pragma once

#include <QStringList>

class QComboBox;
class QListWidget;

namespace vm {

// The items without repeats: exact, case-sensitive comparison, the first occurrence kept in
// place, the survivors in their order. Linear.
QStringList withoutDuplicates(const QStringList& items);
// Positions of the items that repeat an earlier one, ascending.
QList<int> duplicatePositions(const QStringList& items);

// Remove repeated items from the control in place; the survivors keep their data and icons.
void RemoveComboDuplicates(QComboBox* combo);
void RemoveListDuplicates(QListWidget* list);

// Set when CheckDupUser / CheckDupHost found a repeat; never cleared here (the caller clears).
extern bool DupUserFound;
extern bool DupHostFound;
void CheckDupUser(const QComboBox* combo);
void CheckDupHost(const QComboBox* combo);

}
