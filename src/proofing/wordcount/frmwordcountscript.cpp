#include "proofing/wordcount/frmwordcountscript.h"

#include "document/documentwindow.h"
#include "document/sizetext.h"
#include "editor/editorcontrol.h"
#include "platform/text/textfile.h"
#include "platform/windows/busycursor.h"
#include "platform/windows/windowframe.h"
#include "proofing/toolwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace vm::proofing {

namespace {
QLabel* addRow(QGridLayout* grid, int row, const QString& caption, const QString& initial = QString())
{
    auto* label = new QLabel(caption);
    auto* figure = new QLabel(initial);
    figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    figure->setAccessibleName(caption);
    grid->addWidget(label, row, 0);
    grid->addWidget(figure, row, 1);
    return figure;
}
}

frmWordCountScript::frmWordCountScript(DocumentWindow* doc, const QString& selection, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_selection(selection)
{
    setWindowTitle(QStringLiteral("Statistics"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Statistics:")));
    auto* grid = new QGridLayout;
    lblPageCnt = addRow(grid, 0, QStringLiteral("Size:"), QStringLiteral("0 KB"));
    lblWordCnt = addRow(grid, 1, QStringLiteral("Words:"));
    lblLineCnt = addRow(grid, 2, QStringLiteral("Lines:"));
    lblCharNoSpCnt = addRow(grid, 3, QStringLiteral("Characters (no spaces):"));
    lblCharCnt = addRow(grid, 4, QStringLiteral("Characters (with spaces):"));
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    Command2 = new QPushButton(QStringLiteral("Copy"));
    Command1 = new QPushButton(QStringLiteral("OK"));
    Command1->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);
    layout->addLayout(buttons);
    vm::setFixedFrame(this, QSize(244, 202));
    connect(Command2, &QPushButton::clicked, this, &frmWordCountScript::Kopir);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);

    if (!doc)
        return;
    BusyCursor busy;
    setWindowTitle(doc->Caption());
    const TextCounts counts = countText(selection.isEmpty() ? doc->cdm1->Text() : selection);
    OsveziKB();
    lblWordCnt->setText(QString::number(counts.words));
    lblCharNoSpCnt->setText(QString::number(counts.charactersNoSpaces));
    lblCharCnt->setText(QString::number(counts.charactersWithSpaces));
    lblLineCnt->setText(QString::number(doc->cdm1->LineCount()));
}

void frmWordCountScript::OsveziKB()
{
    if (!m_doc)
        return;
    const qint64 bytes = m_selection.isEmpty()
        ? m_doc->encodedSize()
        : vm::textfile::encode(m_selection.toUtf8(), saveFormat(*m_doc)).size();
    lblPageCnt->setText(SizeText(bytes));
}

QString frmWordCountScript::Kopir()
{
    const QString text = wordCountCopyText({lblPageCnt->text(), lblWordCnt->text(), lblLineCnt->text(),
                                            lblCharNoSpCnt->text(), lblCharCnt->text()});
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
    return text;
}

void showWordCount(DocumentWindow* doc)
{
    if (!doc)
        return;
    auto* dialog = new frmWordCountScript(doc, doc->cdm1->SelText(), mainFrame());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

}
