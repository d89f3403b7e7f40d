/*
 * Measures a document's text and shows the figures in a dialog. showWordCount measures first and
 * builds the dialog only when there are figures, so a refused measurement opens nothing. The
 * dialog keeps its own copy of the statistics and fills its labels once, in the constructor.
 * Copying reads the labels back, so the clipboard gets what is on screen.
 */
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
    // The caption is a separate label, so the figure carries it as its accessible name too;
    // otherwise a screen reader would meet a bare number. Neither label has a parent yet: both get
    // the dialog when the grid joins its layout.
    figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    figure->setAccessibleName(caption);
    grid->addWidget(label, row, 0);
    grid->addWidget(figure, row, 1);
    return figure;
}
}

std::optional<TextStatistics> measureText(DocumentWindow* doc, bool wholePage)
{
    if (!doc)
        return std::nullopt;
    BusyCursor busy;
    const vm::textfile::Format format = saveFormat(*doc);
    // Counted in place; only a legacy charset's size needs the text encoded.
    const auto step = format.encoding == vm::textfile::Encoding::Named ? vm::memorybudget::Step::Measure
                                                                        : vm::memorybudget::Step::WordCount;
    TextStatistics statistics;
    const auto what = wholePage ? EditorControl::Copied::Page : EditorControl::Copied::SelectionElsePage;
    // The callback fills the local by reference, and its view of the text is used only inside the
    // callback. The statistics are returned only when WithText reports success.
    if (!doc->cdm1->WithText(step, what, [&](QByteArrayView utf8) {
            statistics.counts = countUtf8(utf8);
            statistics.bytes = encodedSizeOf(utf8, format);
        }))
        return std::nullopt;
    return statistics;
}

frmWordCountScript::frmWordCountScript(DocumentWindow* doc, const TextStatistics& statistics, QWidget* parent)
    : QDialog(parent), m_statistics(statistics)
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

    // Without a document the dialog keeps the title "Statistics", "0 KB" and blank figures.
    if (!doc)
        return;
    setWindowTitle(doc->Caption());
    const TextCounts& counts = statistics.counts;
    OsveziKB();
    lblWordCnt->setText(QString::number(counts.words));
    lblCharNoSpCnt->setText(QString::number(counts.charactersNoSpaces));
    lblCharCnt->setText(QString::number(counts.charactersWithSpaces));
    // The line count is asked of the editor here; the other figures come from the statistics
    // passed in.
    lblLineCnt->setText(QString::number(doc->cdm1->LineCount()));
}

void frmWordCountScript::OsveziKB()
{
    lblPageCnt->setText(SizeText(m_statistics.bytes));
}

QString frmWordCountScript::Kopir()
{
    // The order must follow the fields of WordCountFigures: all are strings, so a swapped pair
    // would still compile.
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
    const std::optional<TextStatistics> statistics = measureText(doc, false);
    if (!statistics)
        return;
    auto* dialog = new frmWordCountScript(doc, *statistics, mainFrame());
    // open() returns at once and the dialog outlives this function, so it is on the heap and
    // deletes itself when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

}
