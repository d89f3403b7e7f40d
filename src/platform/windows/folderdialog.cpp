/*
 * Lets the user pick a folder from a tree that starts at a given root. The constructor normalises
 * both paths, points model and tree at the root, and has revealStart select the start folder. The
 * model loads in the background, so each loaded directory scrolls the selection back into view.
 * The choice is not stored: selectedFolder reads it from the tree's current item.
 */
#include "platform/windows/folderdialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace vm {

FolderDialog::FolderDialog(QWidget* owner, const QString& title, const QString& start, const QString& root)
    : QDialog(owner)
    , m_root(root.isEmpty() ? QDir::rootPath() : QDir::cleanPath(root))
    , m_start(QDir::cleanPath(start))
{
    setWindowTitle(QStringLiteral("Browse for Folder"));
    setModal(true);

    m_caption = new QLabel(title, this);
    m_caption->setWordWrap(true);

    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_model->setReadOnly(true);
    m_model->setRootPath(m_root);

    m_tree = new QTreeView(this);
    m_tree->setModel(m_model);
    // Setting the model's root path does not confine the view; without this the tree would show
    // the model from its top.
    m_tree->setRootIndex(m_model->index(m_root));
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_tree->hideColumn(column);
    m_tree->setHeaderHidden(true);
    m_tree->setUniformRowHeights(true);
    // Only the caption's first line becomes the name: "Pick a folder\nfor the output" gives "Pick
    // a folder".
    m_tree->setAccessibleName(title.section(QLatin1Char('\n'), 0, 0));
    m_caption->setBuddy(m_tree);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
    layout->addWidget(m_tree, 1);
    layout->addWidget(buttons);
    resize(340, 380);

    revealStart();
    // The model reads folders in the background; keep the start in view as its ancestors fill in.
    connect(m_model, &QFileSystemModel::directoryLoaded, this, [this] {
        // After the new rows are laid out.
        QTimer::singleShot(0, this, [this] {
            if (const QModelIndex current = m_tree->currentIndex(); current.isValid())
                m_tree->scrollTo(current, QAbstractItemView::PositionAtCenter);
        });
    });
}

void FolderDialog::revealStart()
{
    // The slash keeps siblings out: with root "/data", "/database" does not start with "/data/",
    // while "/data/base" does. A root such as "/" already ends in one.
    const QString rootWithSlash = m_root.endsWith(QLatin1Char('/')) ? m_root : m_root + QLatin1Char('/');
    if (m_start == m_root || !m_start.startsWith(rootWithSlash))
        return;
    const QModelIndex index = m_model->index(m_start);
    if (!index.isValid())
        return;
    m_tree->setCurrentIndex(index);
    m_tree->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

QString FolderDialog::selectedFolder() const
{
    const QModelIndex current = m_tree->currentIndex();
    // With no current item, as when revealStart returned early and nothing was picked since, the
    // answer is the root.
    return current.isValid() ? m_model->filePath(current) : m_root;
}

QString FolderDialog::rootFolder() const { return m_model->filePath(m_tree->rootIndex()); }

}
