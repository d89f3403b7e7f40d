#include "proofing/xml/frmxmlgrana.h"
#include "platform/regularfile.h"

#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorcontrol.h"
#include "platform/dialogservice.h"
#include "platform/themeicon.h"
#include "proofing/toolwindow.h"
#include "proofing/xml/frmparse.h"
#include "proofing/xml/xmlparse.h"
#include "proofing/xml/xmltreemodel.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <functional>
#include <new>
#include <utility>

namespace vm::proofing {

namespace {

QPointer<frmXmlGrana> g_tree;

// Bundled pictures drawn at build time: the first rows shown decode no image file, which
// would load every image format plugin while the window first appears.
QIcon imageIcon(int image)
{
    static const char* const names[] = {
        "text-x-generic", "folder", "view-list", "go-next", "marker", "insert-text", "edit-find",
    };
    return vm::themeIcon(QString::fromLatin1(names[qBound(1, image, 7) - 1]));
}

// A reader of the file, or of the text of a document never saved; null when the file cannot
// be read.
std::unique_ptr<XmlTreeReader> openReader(DocumentWindow* doc, const QString& rootName)
{
    if (doc->isUntitled())
        return std::make_unique<XmlTreeReader>(bytesAsSaved(doc), QString(), rootName);
    auto file = std::make_unique<QFile>();
    if (!vm::regularfile::openForReading(file.get(), doc->Caption(), nullptr))
        return nullptr;
    if (file->isSequential()) // no size to read against: taken whole
        return std::make_unique<XmlTreeReader>(file->readAll(), doc->Caption(), rootName);
    return std::make_unique<XmlTreeReader>(std::move(file), doc->Caption(), rootName);
}

// Lets a search expand many nodes in one layout pass rather than one per node.
class TreeView : public QTreeView {
public:
    using QTreeView::scheduleDelayedItemsLayout;
};

// Slices short enough to keep the window answering while a large document is read, with
// room in the turn for painting.
constexpr int kSliceMs = 25;
// How long a slice waits for a new window's first paint, should none come (a hidden window).
constexpr int kFirstPaintWaitMs = 200;

// Calls back once, when the window it watches is first painted.
class FirstPaint : public QObject {
public:
    FirstPaint(QObject* parent, std::function<void()> painted) : QObject(parent), m_painted(std::move(painted)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_painted) {
            std::exchange(m_painted, nullptr)();
            watched->removeEventFilter(this);
        }
        return false;
    }

private:
    std::function<void()> m_painted;
};

} // namespace

frmXmlGrana::frmXmlGrana() : QWidget(mainFrame(), Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("XML Tree View"));
    m_model = new XmlTreeModel(this);
    // Only the icons the rows show are made.
    m_model->setIcons(imageIcon);
    trvXML = new TreeView;
    trvXML->setHeaderHidden(true);
    trvXML->setUniformRowHeights(true);
    trvXML->setModel(m_model);
    trvXML->setAccessibleName(QStringLiteral("XML Tree View"));
    auto* label2 = new QLabel(QStringLiteral("Search the Tree:"));
    txtSearch = new QLineEdit;
    txtSearch->setAccessibleName(QStringLiteral("Search the Tree:"));
    label2->setBuddy(txtSearch);
    cmdTreeSearch = new QPushButton(QStringLiteral("&Find"));
    Label1 = new QLabel;
    prgLoad = new QProgressBar;
    prgLoad->setAccessibleName(QStringLiteral("Reading the document"));
    prgLoad->hide();
    auto* row = new QHBoxLayout;
    row->addWidget(txtSearch, 1);
    row->addWidget(cmdTreeSearch);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(trvXML, 1);
    layout->addWidget(prgLoad);
    layout->addWidget(label2);
    layout->addLayout(row);
    layout->addWidget(Label1);
    resize(420, 480);
    m_nextSlice.setSingleShot(true);
    connect(&m_nextSlice, &QTimer::timeout, this, [this] {
        m_awaitingPaint = false;
        readSlice(int(m_sinceSlice.elapsed()));
    });
    installEventFilter(new FirstPaint(this, [this] {
        m_painted = true;
        if (std::exchange(m_awaitingPaint, false))
            m_nextSlice.start(0);
    }));
    connect(cmdTreeSearch, &QPushButton::clicked, this, &frmXmlGrana::search);
    connect(txtSearch, &QLineEdit::returnPressed, this, &frmXmlGrana::search);
    // The selection, not the current index: focus alone sets a current index and selects nothing.
    connect(trvXML->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this](const QItemSelection& selected) {
        if (!selected.indexes().isEmpty())
            showPosition(selected.indexes().first());
    });
    connect(trvXML, &QTreeView::clicked, this, &frmXmlGrana::showPosition);
}

frmXmlGrana::~frmXmlGrana() = default;

frmXmlGrana* frmXmlGrana::instance() { return g_tree; }

frmXmlGrana* frmXmlGrana::showFor(DocumentWindow* doc, bool modal)
{
    if (g_tree) {
        g_tree->show();
        g_tree->raise();
        g_tree->activateWindow();
        return g_tree;
    }
    g_tree = new frmXmlGrana;
    if (modal)
        g_tree->setWindowModality(Qt::ApplicationModal);
    g_tree->show();
    if (doc)
        g_tree->BuildXmlTreeView(doc);
    return g_tree;
}

void frmXmlGrana::BuildXmlTreeView(DocumentWindow* doc)
{
    const QPointer<DocumentWindow> asked(doc);
    if (doc->isUntitled() || doc->state().Dirty) {
        const vm::MsgAnswer answer = vm::dialogs().message(
            this, vm::MsgIcon::Question, vm::MsgButtons::OKCancel, QStringLiteral("XML Tree"),
            QStringLiteral("Do you want to save current document before you continue?"));
        if (answer == vm::MsgAnswer::OK && stillOpen(asked))
            doc->SaveScr();
        // The save, too, may have asked (Save As, the encoding).
        if (!stillOpen(asked))
            return;
    }
    m_rootName = doc->isUntitled() ? QStringLiteral("\\untitled.xml") : doc->Caption();
    m_nextSlice.stop();
    m_reader.reset();
    m_model->setNodes(XmlTreeNodes(m_rootName));
    try {
        m_reader = openReader(doc, m_rootName);
    } catch (const std::bad_alloc&) {
        outOfMemory();
        return;
    }
    if (!m_reader) {
        setLoading(false);
        return;
    }
    setLoading(true);
    // The command's own turn reads a short slice only (a small document is then done): the
    // window is still to be mapped and painted, and under a window manager that comes in the
    // turns after it.
    readSlice(kSliceMs);
}

void frmXmlGrana::outOfMemory()
{
    m_nextSlice.stop();
    m_reader.reset();
    m_model->setNodes(XmlTreeNodes(m_rootName));
    setLoading(false);
    vm::dialogs().message(this, vm::MsgIcon::Exclamation, vm::MsgButtons::OK, QStringLiteral("XML Tree View Error"),
                          QStringLiteral("There is not enough memory to show %1 as a tree.").arg(m_rootName));
}

void frmXmlGrana::readSlice(int busyMs)
{
    if (!m_reader)
        return;
    try {
        readSliceOf(busyMs);
    } catch (const std::bad_alloc&) {
        outOfMemory();
    }
}

void frmXmlGrana::readSliceOf(int busyMs)
{
    // A slice shares its turn of the event loop with what ran before it there: the command
    // (the window made), or the painting since the last slice.
    const int budgetMs = std::clamp(kSliceMs - busyMs, kSliceMs / 5, kSliceMs);
    QElapsedTimer slice;
    slice.start();
    const bool read = m_reader->step(budgetMs);
    // Indexing and showing a large tree takes a turn of its own rather than a spent slice's end.
    if (!read || slice.elapsed() > budgetMs / 2) {
        prgLoad->setValue(m_reader->percent());
        m_sinceSlice.start();
        // The first paint of a new window gets a turn of its own before the next slice: a
        // slice and that paint in one stretch would hold the window still twice as long. A
        // slice due at once would also run before the input and window-manager events that came
        // during this one; a millisecond lets them go first.
        m_awaitingPaint = !m_painted;
        m_nextSlice.start(m_awaitingPaint ? kFirstPaintWaitMs : 1);
        return;
    }
    if (m_reader->tooLarge()) {
        outOfMemory();
        return;
    }
    const bool refused = m_reader->refused();
    m_model->setNodes(m_reader->take());
    m_reader.reset();
    setLoading(false);
    if (refused)
        vm::dialogs().message(this, vm::MsgIcon::Exclamation, vm::MsgButtons::OK, QStringLiteral("XML Tree View Error"),
                              QStringLiteral("This is not a valid XML string. Check code (apply Tidy or validate XML) and try to reload."));
}

void frmXmlGrana::setLoading(bool loading)
{
    prgLoad->setValue(0);
    prgLoad->setVisible(loading);
    txtSearch->setEnabled(!loading);
    cmdTreeSearch->setEnabled(!loading);
}

void frmXmlGrana::search()
{
    if (txtSearch->text().isEmpty() || isLoading())
        return;
    try {
        searchTree();
    } catch (const std::bad_alloc&) {
        outOfMemory();
    }
}

void frmXmlGrana::searchTree()
{
    const QString wanted = txtSearch->text().trimmed().toLower();
    txtSearch->setText(wanted);
    static_cast<TreeView*>(trvXML)->scheduleDelayedItemsLayout();
    const QList<int> matched = m_model->mark(wanted);
    std::vector<bool> expanded(size_t(m_model->nodes().count()), false);
    for (int node : matched) {
        for (int up = m_model->nodes().parent(node); up >= 0 && !expanded[size_t(up)]; up = m_model->nodes().parent(up)) {
            expanded[size_t(up)] = true;
            trvXML->expand(m_model->indexOfNode(up));
        }
    }
    if (!matched.isEmpty())
        trvXML->scrollTo(m_model->indexOfNode(matched.first()));
    else
        vm::dialogs().message(this, vm::MsgIcon::Information, vm::MsgButtons::OK, QStringLiteral("Search tree"),
                              QStringLiteral("Item not found."));
}

void frmXmlGrana::showPosition(const QModelIndex& index)
{
    if (index.isValid())
        Label1->setText(QStringLiteral("Tree Level Selected: %1").arg(XmlTreeModel::nodeOf(index) + 1));
}

}
