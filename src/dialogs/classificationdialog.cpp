/*
 * Shows the classifications in a sorted list above an editable line and inserts the contents of
 * that line into the document. Selecting an entry copies it into the line, where it can be changed
 * before inserting. Izpanela, read at the moment of inserting, decides between a whole meta
 * element and the bare text.
 */
#include "dialogs/classificationdialog.h"

#include "dialogs/classification.h"
#include "document/insertion.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vm::elementdialogs {

ClassificationDialog::ClassificationDialog()
    : ElementDialog(QStringLiteral("frmcontentlist"), QStringLiteral("Content List"))
{
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setAccessibleName(QStringLiteral("Content List"));
    QStringList items;
    for (std::string_view item : classificationItems())
        items << QString::fromUtf8(item.data(), qsizetype(item.size()));
    // Sorted here because the table is not fully alphabetical: "Airlines" stands near its end.
    std::stable_sort(items.begin(), items.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    m_list->addItems(items);
    layout->addWidget(m_list);
    m_text = new QLineEdit;
    m_text->setObjectName(QStringLiteral("Text1"));
    m_text->setAccessibleName(QStringLiteral("Classification"));
    layout->addWidget(m_text);
    connect(m_list, &QListWidget::currentTextChanged, m_text, &QLineEdit::setText);
    // Has to come after the connection above, so that selecting the first row also fills the text
    // line, with "Advertising and Marketing".
    m_list->setCurrentRow(0);
    connect(addInsertCancel(layout, QStringLiteral("Command1"), QStringLiteral("Command2")), &QPushButton::clicked, this,
            &ClassificationDialog::insert);
    resize(280, 380);
}

void ClassificationDialog::insert()
{
    // Only -1 asks for the meta element; any other value inserts the text alone.
    const bool meta = Izpanela == -1;
    InsertTextAtCaret(classificationInsert(meta ? ClassificationMode::Meta : ClassificationMode::Value, m_text->text()));
    // Reset once it has been used, so a later insert writes the bare text unless -1 is set again.
    Izpanela = 0;
    close();
}

} // namespace vm::elementdialogs
