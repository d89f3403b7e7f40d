#include "proofing/xml/frmxmlgrana.h"

#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorcontrol.h"
#include "platform/files/regularfile.h"
#include "platform/system/threadstart.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/themeicon.h"
#include "proofing/toolwindow.h"
#include "proofing/xml/frmparse.h"
#include "proofing/xml/xmlparse.h"
#include "proofing/xml/xmltreemodel.h"
#include "proofing/xml/xmlworker.h"

#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <atomic>
#include <exception>
#include <mutex>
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

// A reader of the file, or of the text of a document never saved (its copy asked of the memory
// rule first: `refusal` says why not); null when the file cannot be read.
std::unique_ptr<XmlTreeReader> openReader(DocumentWindow* doc, const QString& rootName, QString* refusal)
{
    if (doc->isUntitled()) {
        const std::optional<QByteArray> bytes = bytesForCopy(*doc, refusal);
        return bytes ? std::make_unique<XmlTreeReader>(*bytes, QString(), rootName) : nullptr;
    }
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

// How long the worker reads before it looks for a stop, and the longest a window closed while
// reading waits for it.
constexpr int kSliceMs = 25;
// The command's own turn reads this long, so that a small document is done at once; the window
// is still to be made, mapped and painted in that turn.
constexpr int kFirstSliceMs = 10;

} // namespace

// A reading shared between the window and the worker. The worker holds `turn` while it reads and
// reports; the window lets go of a reading by setting `stop` and taking `turn` once.
struct frmXmlGrana::Load {
    std::unique_ptr<XmlTreeReader> reader;
    std::mutex turn;
    std::atomic<bool> stop{false};
};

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
    connect(cmdTreeSearch, &QPushButton::clicked, this, &frmXmlGrana::search);
    connect(txtSearch, &QLineEdit::returnPressed, this, &frmXmlGrana::search);
    // The selection, not the current index: focus alone sets a current index and selects nothing.
    connect(trvXML->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this](const QItemSelection& selected) {
        if (!selected.indexes().isEmpty())
            showPosition(selected.indexes().first());
    });
    connect(trvXML, &QTreeView::clicked, this, &frmXmlGrana::showPosition);
}

frmXmlGrana::~frmXmlGrana() { stopLoad(); }

frmXmlGrana* frmXmlGrana::instance() { return g_tree; }

frmXmlGrana* frmXmlGrana::showFor(DocumentWindow* doc, bool modal)
{
    if (g_tree) {
        g_tree->show();
        g_tree->raise();
        g_tree->activateWindow();
        return g_tree;
    }
    // A page never saved is read from a copy of it, asked of the memory rule first: refused, no
    // window opens.
    if (doc && doc->isUntitled()
        && !doc->cdm1->RoomToCopy(vm::memorybudget::Step::CopyOut, EditorControl::Copied::Page))
        return nullptr;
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
    stopLoad();
    m_model->setNodes(XmlTreeNodes(m_rootName));
    auto load = std::make_shared<Load>();
    QString refusal;
    try {
        load->reader = openReader(doc, m_rootName, &refusal);
    } catch (const std::bad_alloc&) {
        outOfMemory();
        return;
    }
    if (!refusal.isEmpty()) {
        outOfMemory(refusal);
        return;
    }
    if (!load->reader) {
        setLoading(false);
        return;
    }
    m_load = std::move(load);
    setLoading(true);
    // The command's own turn reads a short slice (a small document is then done); the rest is
    // read away from the window, which is still to be mapped and painted.
    if (m_load->reader->step(kFirstSliceMs))
        finishRead();
    else
        readOnWorker();
}

void frmXmlGrana::readOnWorker()
{
    const std::shared_ptr<Load> load = m_load;
    const QPointer<frmXmlGrana> self(this);
    // Progress and the end come back to the window in its own thread, to a window still there.
    auto report = [load, self](bool done, int percent) {
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [load, self, done, percent] {
                if (self)
                    self->showRead(load, done, percent);
            }, Qt::QueuedConnection);
    };
    QString refusal;
    const bool started = runOnXmlWorker([load, report] {
        // The window hears of each percent once: every wake of its thread is a turn it may
        // have to wait for on a busy machine.
        for (int shown = -1, percent = 0; percent < 100;) {
            const std::lock_guard hold(load->turn);
            if (load->stop || xmlWorkerStopping()) {
                load->reader.reset(); // let go on the thread that read
                return;
            }
            percent = load->reader->step(kSliceMs) ? 100 : std::min(load->reader->percent(), 99);
            if (percent != std::exchange(shown, percent))
                report(percent == 100, percent);
        }
    }, &refusal);
    if (!started)
        giveUp(vm::cannotStartText(QStringLiteral("XML Tree View"), refusal));
}

void frmXmlGrana::showRead(const std::shared_ptr<Load>& load, bool done, int percent)
{
    if (load != m_load)
        return; // a reading let go since
    if (done)
        finishRead();
    else
        prgLoad->setValue(percent);
}

void frmXmlGrana::stopLoad()
{
    if (!m_load)
        return;
    m_load->stop = true;
    { const std::lock_guard wait(m_load->turn); } // the worker's read in hand ends
    m_load.reset();
}

void frmXmlGrana::outOfMemory(const QString& why)
{
    giveUp(why.isEmpty() ? QStringLiteral("There is not enough memory to show %1 as a tree.").arg(m_rootName) : why);
}

void frmXmlGrana::giveUp(const QString& text)
{
    stopLoad();
    m_model->setNodes(XmlTreeNodes(m_rootName));
    setLoading(false);
    vm::dialogs().message(this, vm::MsgIcon::Exclamation, vm::MsgButtons::OK, QStringLiteral("XML Tree View Error"),
                          text);
    // An empty tree left open would be shown again as it is when the view is chosen once there
    // is room: the window goes, and the next choice reads anew.
    if (g_tree == this)
        g_tree = nullptr;
    close();
}

void frmXmlGrana::finishRead()
{
    try {
        XmlTreeReader& reader = *m_load->reader;
        if (reader.tooLarge()) {
            outOfMemory(reader.memoryRefusal());
            return;
        }
        const bool refused = reader.refused();
        m_model->setNodes(reader.take());
        stopLoad();
        setLoading(false);
        if (refused)
            vm::dialogs().message(this, vm::MsgIcon::Exclamation, vm::MsgButtons::OK, QStringLiteral("XML Tree View Error"),
                                  QStringLiteral("This is not a valid XML string. Check code (apply Tidy or validate XML) and try to reload."));
    } catch (const std::bad_alloc&) {
        outOfMemory();
    }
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
