/*
 * Builds the FTP window from small tables and runs its session from connecting to closing. Menu
 * and tool-bar actions are filed by key, and one command map joins both to the same methods.
 * Connecting goes from the settings dialog through session() to the login and the first remote
 * listing, while the client's progress and state signals update the log, the bar and the buttons.
 * Events can arrive during a client call, so connecting, logging out and closing test Ftp1.busy()
 * first, and FtpLogIn checks afterwards that the window still exists. Client state 2 means
 * connected.
 */
#include "ftp/forms/frmftp2.h"

#include "ftp/fileicons.h"
#include "ftp/forms/ftphooks.h"
#include "ftp/forms/panedelegate.h"
#include "ftp/modftpglob.h"
#include "ftp/ftpsettings.h"
#include "platform/system/shellfiles.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/plaintext.h"
#include "platform/windows/themeicon.h"
#include "platform/windows/viewfollow.h"
#include "platform/windows/viewrows.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStorageInfo>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

// Q_INIT_RESOURCE declares an external function, so it has to be expanded outside any namespace;
// inside vm::ftp the name would not link. Hence this small wrapper above the namespace.
static void initFtpIcons() { Q_INIT_RESOURCE(ftpicons); }

namespace vm::ftp {

namespace {

// Twips at 96 dpi.
constexpr int px(int twips) { return twips / 15; }

// The name serves as the action's object name, as its key in items and as its key in the command
// map of buildActions. A new row needs an entry in that map too, or choosing it does nothing.
struct MenuRow {
    const char* name;      // empty: separator
    const char* caption;
    const char* shortcut;
};

constexpr MenuRow kFileMenu[] = {
    {"mnuLogin", "&Connect...", "F12"}, {"mnuLogout", "&Disconnect", "Ctrl+F12"}, {"mnuClose", "&Abort Session", "Shift+Del"},
    {"", "", ""}, {"mnuSettings", "Acc&ounts...", "F5"}, {"", "", ""}, {"mnuExit", "&Exit", ""},
};

// This menu doubles as the context menu of both panes, which buildLayout pops up through
// mnuActions, so a row added here appears in both places.
constexpr MenuRow kActionsMenu[] = {
    {"mnuRename", "&Rename", "Ctrl+R"}, {"mnuDelete", "&Delete", "Del"}, {"", "", ""},
    {"mnuUpload", "&Upload...", "Ctrl+U"}, {"mnuDownload", "D&ownload...", "Ctrl+D"}, {"", "", ""},
    {"mnuEdit", "&Edit in Velmorane...", "Ctrl+O"}, {"mnudefv", "&Launch Default Viewer...", ""}, {"", "", ""},
    {"mnuMakeDirectory", "&New Directory", "F7"}, {"mnuRef", "Re&fresh", ""}, {"", "", ""},
    {"mnuSelectAll", "Select &All", "Ctrl+A"},
};

// Button keys share no name with the menu rows. The command map and setEnabledKeyed depend on
// that, since each looks a key up in one table and falls back to the other.
struct ButtonRow {
    const char* key;       // empty: separator
    const char* tip;
    const char* icon;
};

// Abort is looked up by its literal key and used without a null check in the constructor,
// onProgress and abortCommand, so the key must change in all of them together.
constexpr ButtonRow kButtons[] = {
    {"NewFolder", "New Folder", "folder-new"}, {"", "", ""},
    {"ViewFile", "Edit in Velmorane", "document-open"}, {"DeleteFiles", "Delete Files", "edit-delete"},
    {"Refresh", "Refresh", "view-refresh"}, {"SelectAll", "SelectAll", "edit-select-all"},
    {"RenameFile", "Rename File", "document-properties"}, {"", "", ""},
    {"Cdup", "Change Directory", "go-up"}, {"", "", ""},
    {"Connect", "Connect", "network-transmit-receive"}, {"Disconnect", "Disconnect", "system-log-out"}, {"", "", ""},
    {"Upload", "Upload", "go-next"}, {"Download", "Download", "go-previous"}, {"", "", ""},
    {"Abort", "Abort Session", "process-stop"},
};

// An editable folder box whose suggestions never change what the user types: a typed path
// is listed as typed, not as a longer one from the history.
QComboBox* makeFolderBox(QWidget* parent, const QString& name)
{
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    // Pressing Enter on a typed path does not add it to the list; entries come from code alone.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setAccessibleName(name);
    // The completer reads the box's own model, so folders added later are suggested as well. It
    // replaces the one an editable combo box makes for itself, which completes inline and ignores
    // case.
    auto* suggestions = new QCompleter(box->model(), box);
    suggestions->setCompletionMode(QCompleter::PopupCompletion);
    suggestions->setCaseSensitivity(Qt::CaseSensitive);
    box->setCompleter(suggestions);
    return box;
}

QTreeWidget* makeList(QWidget* parent, const QStringList& headers, const char* name, const QString& spoken)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setAccessibleName(spoken);
    // The view measures one row and reuses its height, which keeps long listings quick but
    // requires rows of equal height.
    list->setUniformRowHeights(true);
    list->header()->setSectionsClickable(true);
    // No click or key opens an in-place editor by itself, so an edit has to be started from code.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return list;
}

} // namespace

frmFTP2::frmFTP2(QWidget* parent) : QMainWindow(parent)
{
    initFtpIcons();
    setObjectName(QStringLiteral("frmFTP2"));
    setWindowTitle(QStringLiteral("FTP"));
    // Closing hides the window and keeps the object, so its log and panes are still there when it
    // is shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The actions must exist before the steps below, which look them up in buttons and items.
    buildActions();
    buildLayout();
    connect(&Ftp1, &FtpClient::progress, this, &frmFTP2::onProgress);
    connect(&Ftp1, &FtpClient::stateChanged, this, &frmFTP2::onState);

    // Set-up.
    modftpglob& s = session();
    loadSessionDefaults(s);
    s.XferApplyToAll = 0;
    // Starts out as cancelled: connectCommand logs in only if this flag is false once the settings
    // dialog has returned.
    s.FtpCancel = true;
    SetConnectionButtons(true, false, true);
    UpdateLocalCommandStates();
    FillLocalDrives();
    // FillLocalDrives blocks the box's signals, so nothing has listed the chosen folder yet and it
    // is done here. The named variable is needed because ListLocalFolder takes its argument by
    // non-const reference.
    QString folder = cmbLocalDir->currentText();
    ListLocalFolder(folder);
    sortPane(lvwLocal, 0, false);
    UpdateLocalCommandStates();
    buttons.value(QStringLiteral("Abort"))->setEnabled(false);
    items.value(QStringLiteral("mnuClose"))->setEnabled(false);
}

frmFTP2::~frmFTP2()
{
    // Runs while the members and child widgets still exist, so a call in progress is told to stop
    // before anything it may report to is gone.
    Ftp1.abort();
}

void frmFTP2::buildActions()
{
    // Works on any table of MenuRow: an empty name gives a separator, and any other row gives an
    // action that is also filed in items.
    auto addMenu = [this](QMenu* menu, const auto& rows) {
        for (const MenuRow& r : rows) {
            if (!*r.name) {
                menu->addSeparator();
                continue;
            }
            QAction* a = menu->addAction(QString::fromUtf8(r.caption));
            a->setObjectName(QLatin1String(r.name));
            if (*r.shortcut)
                a->setShortcut(QKeySequence(QLatin1String(r.shortcut)));
            a->setShortcutContext(Qt::WindowShortcut);
            items.insert(QLatin1String(r.name), a);
        }
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    addMenu(file, kFileMenu);
    mnuActions = menuBar()->addMenu(QStringLiteral("&Actions"));
    mnuActions->setObjectName(QStringLiteral("mnuActions"));
    addMenu(mnuActions, kActionsMenu);

    tbToolBar = addToolBar(QStringLiteral("FTP"));
    tbToolBar->setObjectName(QStringLiteral("tbToolBar"));
    tbToolBar->setMovable(false);
    for (const ButtonRow& b : kButtons) {
        if (!*b.key) {
            tbToolBar->addSeparator();
            continue;
        }
        QAction* a = tbToolBar->addAction(themeIcon(QLatin1String(b.icon)), QLatin1String(b.tip));
        a->setObjectName(QLatin1String(b.key));
        a->setToolTip(QLatin1String(b.tip));
        buttons.insert(QLatin1String(b.key), a);
    }
    items.value(QStringLiteral("mnuUpload"))->setEnabled(false);
    items.value(QStringLiteral("mnuDownload"))->setEnabled(false);
    // Each name listed here must be in the menu tables and in the icon map below: items.value
    // gives null for an unknown name, and the pointer is used directly.
    for (const char* name : {"mnuLogin", "mnuLogout", "mnuClose", "mnuSettings", "mnuDelete", "mnuUpload", "mnuDownload", "mnuRef"}) {
        static const QHash<QString, QString> icons{
            {"mnuLogin", "network-transmit-receive"}, {"mnuLogout", "system-log-out"}, {"mnuClose", "process-stop"},
            {"mnuSettings", "preferences-system"}, {"mnuDelete", "edit-delete"}, {"mnuUpload", "go-next"},
            {"mnuDownload", "go-previous"}, {"mnuRef", "view-refresh"}};
        items.value(QLatin1String(name))->setIcon(themeIcon(icons.value(QLatin1String(name))));
    }

    // Where a menu row and a button do the same thing, both keys lead to the same method, so a
    // change to the command reaches both.
    const QHash<QString, std::function<void()>> commands{
        {"mnuLogin", [this] { connectCommand(); }},
        {"Connect", [this] { connectCommand(); }},
        {"mnuLogout", [this] { mnuLogout_Click(); }},
        {"Disconnect", [this] { mnuLogout_Click(); }},
        {"mnuClose", [this] { abortCommand(); }},
        {"Abort", [this] { abortCommand(); }},
        {"mnuSettings", [this] {
             session().FtpSettingsLocked = false;
             ftpHooks().showSettings(this);
         }},
        {"mnuExit", [this] { close(); }},
        {"mnuRename", [this] { RenameCommand(); }},
        {"RenameFile", [this] { RenameCommand(); }},
        {"mnuDelete", [this] { DeleteCommand(); }},
        {"DeleteFiles", [this] { DeleteCommand(); }},
        {"mnuUpload", [this] { UploadCommand(); }},
        {"Upload", [this] { UploadCommand(); }},
        {"mnuDownload", [this] { DownloadCommand(); }},
        {"Download", [this] { DownloadCommand(); }},
        {"mnuEdit", [this] { EditFileCommand(); }},
        {"ViewFile", [this] { EditFileCommand(); }},
        {"mnudefv", [this] { LaunchViewerCommand(); }},
        {"mnuMakeDirectory", [this] { NewFolderCommand(); }},
        {"NewFolder", [this] { NewFolderCommand(); }},
        {"mnuRef", [this] { RefreshActivePane(); }},
        {"Refresh", [this] { RefreshActivePane(); }},
        {"mnuSelectAll", [this] { SelectAllCommand(); }},
        {"SelectAll", [this] { SelectAllCommand(); }},
        {"Cdup", [this] { GoUpCommand(); }},
    };
    for (auto it = commands.begin(); it != commands.end(); ++it) {
        // The menu item is taken if the key is one, otherwise the button. A key found in neither
        // table would give a null action and no connection.
        QAction* a = items.value(it.key(), buttons.value(it.key()));
        connect(a, &QAction::triggered, this, it.value());
    }
}

void frmFTP2::buildLayout()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);
    cmbLocalDir = makeFolderBox(central, QStringLiteral("Local folder"));
    cmbRemoteDir = makeFolderBox(central, QStringLiteral("Remote folder"));
    lvwLocal = makeList(central, {QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Date")}, "lvwLocal",
                        QStringLiteral("Local files"));
    lvwRemote = makeList(central, {QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Date"), QStringLiteral("Permission")}, "lvwRemote",
                         QStringLiteral("Remote files"));
    lvwStatus = makeList(central, {QStringLiteral("Status"), QStringLiteral("Local"), QStringLiteral("Size"),
                                   QStringLiteral("Direction"), QStringLiteral("Remote"), QStringLiteral("Host")}, "lvwStatus",
                         QStringLiteral("Transfers"));
    // Widths are in twips and px truncates: 2822 becomes 188 pixels and 1764 becomes 117. The loop
    // below expects six entries, one for each column.
    const int widths[] = {2822, 4586, 1764, 1764, 5291, 3598};
    for (int i = 0; i < 6; ++i)
        lvwStatus->setColumnWidth(i, px(widths[i]));
    for (QTreeWidget* pane : {lvwLocal, lvwRemote}) {
        followSelection(pane, this, [this] { UpdateActivePaneStates(); });
        // The menu stays shut while the client is busy. When idle, the local pane offers it with
        // or without a connection, the remote pane only when connected.
        connect(pane, &QWidget::customContextMenuRequested, this, [this, pane](const QPoint& at) {
            if (!Ftp1.busy() && (pane == lvwLocal || Ftp1.state() == 2))
                mnuActions->popup(pane->viewport()->mapToGlobal(at));
        });
        pane->setItemDelegate(new PaneDelegate(pane));
        // Qt's own dragging is off while drops are accepted. Mouse and drop events reach the
        // viewport but key and focus events reach the view itself, so the filter is installed on
        // both.
        pane->setDragEnabled(false);
        pane->setAcceptDrops(true);
        pane->viewport()->setAcceptDrops(true);
        pane->viewport()->installEventFilter(this);
        pane->installEventFilter(this);
        pane->setContextMenuPolicy(Qt::CustomContextMenu);
        pane->setColumnWidth(0, 180);
    }
    lvwStatus->installEventFilter(this);
    followSelection(lvwStatus, this, [this] { UpdateActivePaneStates(); });
    lblLog = new QLabel(QStringLiteral("Log"), central);
    txtLog = new QPlainTextEdit(central);
    txtLog->setReadOnly(true);
    txtLog->setAccessibleName(QStringLiteral("Log"));
    txtLog->setFont(QFont(QStringLiteral("Liberation Mono"), 9));
    QPalette pal = txtLog->palette();
    pal.setColor(QPalette::Base, QColor(224, 224, 224));
    txtLog->setPalette(pal);
    Progress = new QProgressBar(central);
    Progress->setTextVisible(false);
    Progress->setAccessibleName(QStringLiteral("Progress"));
    lblRate = new QLabel(central);
    lblFileName = new QLabel(central);
    lblFileSize = new QLabel(central);
    // The transfer's file name comes from the server.
    vm::keepLabelsPlain(central);
    lblRate->setFixedWidth(px(1215));
    lblFileName->setFixedWidth(px(1695));
    lblFileSize->setFixedWidth(px(975));

    // The rows below the panes have fixed heights, here 61, 17, 53 and 21 pixels, so extra window
    // height goes to the panes, the only stretching row of the layout.
    lvwStatus->setFixedHeight(px(915));
    lblLog->setFixedHeight(px(255));
    txtLog->setFixedHeight(px(795));
    Progress->setFixedHeight(px(315));

    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* combos = new QHBoxLayout;
    combos->addWidget(cmbLocalDir, 4);
    combos->addStretch(1);
    combos->addWidget(cmbRemoteDir, 4);
    combos->addStretch(1);
    auto* panes = new QHBoxLayout;
    panes->addWidget(lvwLocal, 1);
    panes->addWidget(lvwRemote, 1);
    auto* progress = new QHBoxLayout;
    progress->addWidget(Progress, 1);
    progress->addSpacing(px(70));
    progress->addWidget(lblRate);
    progress->addWidget(lblFileName);
    progress->addSpacing(px(200));
    progress->addWidget(lblFileSize);
    progress->addStretch(1);
    v->addLayout(combos);
    v->addLayout(panes, 1);
    v->addWidget(lvwStatus);
    v->addWidget(lblLog);
    v->addWidget(txtLog);
    v->addLayout(progress);
    setMinimumSize(px(4000), px(6000));
    resize(760, 560);

    // Typing in the local folder box lists once the typing pauses.
    m_localTyping.setSingleShot(true);
    m_localTyping.setInterval(250);
    connect(&m_localTyping, &QTimer::timeout, this, [this] {
        QString folder = cmbLocalDir->currentText();
        ListLocalFolder(folder);
    });
    connect(cmbLocalDir, &QComboBox::editTextChanged, this, [this] { m_localTyping.start(); });
    connect(cmbLocalDir, &QComboBox::activated, this, [this] {
        // Picking an entry also changes the edit text and so starts the typing timer; without this
        // stop the folder would be listed a second time.
        m_localTyping.stop();
        QString folder = cmbLocalDir->currentText();
        ListLocalFolder(folder);
    });
    connect(cmbRemoteDir, &QComboBox::activated, this, [this] {
        if (!Ftp1.busy())
            ListRemoteFolder(cmbRemoteDir->currentText());
    });

    // Header clicks: the first sorts descending, then the direction alternates.
    connect(lvwLocal->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // The toggle goes 0, -1, 0 and belongs to the pane, not to a column. A first click on Name
        // sorts descending, and a click on Size after it sorts ascending. It flips even when there
        // are too few rows to sort.
        m_localSortToggle = m_localSortToggle == 0 ? -1 : 0;
        m_localDescending = m_localSortToggle == -1;
        if (lvwLocal->topLevelItemCount() > 1)
            sortPane(lvwLocal, column, m_localDescending);
    });
    connect(lvwRemote->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // Flips in the same way as the local toggle, also when the sort itself is skipped because
        // the client is busy or not connected.
        m_remoteSortToggle = m_remoteSortToggle == 0 ? -1 : 0;
        m_remoteDescending = m_remoteSortToggle == -1;
        if (lvwRemote->topLevelItemCount() > 1 && connectedAndIdle())
            sortPane(lvwRemote, column, m_remoteDescending);
    });
    // With automatic sorting off, new transfer rows stay in the order they were added; a header
    // click sorts the present rows once, ascending.
    lvwStatus->setSortingEnabled(false);
    connect(lvwStatus->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        lvwStatus->sortItems(column, Qt::AscendingOrder);
    });
    // The cast relies on the loop above having given both panes a PaneDelegate. The lists are
    // flat, so the row of the index is also the position of the top-level item.
    static_cast<PaneDelegate*>(lvwLocal->itemDelegate())->setRename([this](const QModelIndex& index, const QString& name) {
        return RenameLocalEntry(lvwLocal->topLevelItem(index.row()), name);
    });
    static_cast<PaneDelegate*>(lvwRemote->itemDelegate())->setRename([this](const QModelIndex& index, const QString& name) {
        return RenameRemoteItem(lvwRemote->topLevelItem(index.row()), name);
    });
}

void frmFTP2::beep()
{
    ftpHooks().beep();
}

void frmFTP2::SetFtpProperties()
{
    const modftpglob& s = session();
    // The stored timeout is multiplied by 1000, so 30 is passed on as 30000. Login and logout call
    // this method first, so that they run with the current settings.
    Ftp1.setTimeout(s.FtpTimeout * 1000);
    Ftp1.setPassive(s.FtpPassive);
}

void frmFTP2::AppendFtpLog(const QString& text)
{
    // Moving this cursor to the end also drops any selection it holds; otherwise the insert would
    // replace text the user had selected. No line break is added, so callers end their text with
    // one, and text arriving in pieces joins up.
    QTextCursor c = txtLog->textCursor();
    c.movePosition(QTextCursor::End);
    c.insertText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    txtLog->setTextCursor(c);
    txtLog->ensureCursorVisible();
}

void frmFTP2::ShowFtpError(const QString& description, int number)
{
    // Without a description or a positive number nothing happens: no message, and the connection
    // stays as it is. Any error that is shown ends the session.
    if (description.isEmpty() || number <= 0)
        return;
    dialogs().message(this, MsgIcon::Exclamation, MsgButtons::OK, QStringLiteral("FTP"), description);
    Ftp1.close();
    FtpErrorShown = true;
    SetConnectionButtons(true, false, true);
}

void frmFTP2::setEnabledKeyed(const QStringList& keys, bool on)
{
    // Buttons are searched before menu items, and a key found in neither is skipped.
    for (const QString& k : keys)
        if (QAction* a = buttons.value(k, items.value(k)))
            a->setEnabled(on);
}

// Three combinations are in use: true, false, true when disconnected; all false during a login;
// false, true, true when connected.
void frmFTP2::SetConnectionButtons(bool connectOn, bool disconnectOn, bool paneCommands)
{
    setEnabledKeyed({QStringLiteral("mnuLogin"), QStringLiteral("Connect")}, connectOn);
    setEnabledKeyed({QStringLiteral("mnuLogout"), QStringLiteral("Disconnect")}, disconnectOn);
    // Abort is the opposite of Connect. Its menu twin mnuClose is not touched here; onProgress and
    // abortCommand set that one.
    setEnabledKeyed({QStringLiteral("Abort")}, !connectOn);
    setEnabledKeyed({QStringLiteral("NewFolder"), QStringLiteral("DeleteFiles"), QStringLiteral("Refresh"),
                     QStringLiteral("SelectAll"), QStringLiteral("RenameFile"), QStringLiteral("Cdup")},
                    paneCommands);
    // Those that act on rows follow the rows chosen now.
    if (paneCommands)
        UpdateActivePaneStates();
}

void frmFTP2::FillLocalDrives()
{
    // The root and the home folder come first, so index 1, chosen at the end, is the home folder.
    // A mounted volume already in the list is not added again.
    QStringList roots{QStringLiteral("/"), QDir::homePath()};
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady() && !roots.contains(v.rootPath()))
            roots << v.rootPath();
    // Filling the box would otherwise emit editTextChanged and start the typing timer.
    const QSignalBlocker block(cmbLocalDir);
    // Copied by value because NormaliseFolderPath takes a reference it may write to.
    for (QString r : roots)
        cmbLocalDir->addItem(NormaliseFolderPath(r));
    cmbLocalDir->setCurrentIndex(1);
}

void frmFTP2::connectCommand()
{
    if (Ftp1.busy()) {
        beep();
        return;
    }
    session().FtpSettingsLocked = false;
    ftpHooks().showSettings(this);
    // Read straight after the hook, so showSettings must not return before the user has answered
    // the dialog.
    if (session().FtpCancel)
        return;
    FtpLogIn();
}

void frmFTP2::FtpLogIn()
{
    modftpglob& s = session();
    txtLog->clear();
    FtpErrorShown = false;
    vm::emptyView(lvwRemote);
    // Switches off connecting, disconnecting and the pane buttons, so that none of them starts a
    // second command while the login is running.
    SetConnectionButtons(false, false, false);
    AppendFtpLog(QStringLiteral("Connecting ...\r\n"));
    SetFtpProperties();
    // The window can be destroyed while login runs. The pointer then turns null, and no member may
    // be touched after that.
    QPointer<frmFTP2> alive(this);
    const FtpResult r = Ftp1.login(s.FtpHost, s.FtpUser, s.FtpPassword, QString(), s.FtpPort);
    if (!alive)
        return;
    if (!r.ok()) {
        ShowFtpError(r.description, r.code);
        return;
    }
    s.FtpCanResume = Ftp1.canResume();
    // Set before the refresh, which is asked for the folder the server reports rather than for the
    // configured one.
    s.FtpCurrentDir = s.FtpRemoteDir;
    DoRemoteRefresh(Ftp1.currentDirectory());
    // The listing is a second chance for the window to go or the connection to drop, so both are
    // tested again before the buttons show a connected session.
    if (!alive || Ftp1.state() != 2)
        return;
    SetConnectionButtons(false, true, true);
    sortPane(lvwRemote, 0, false);
}

void frmFTP2::mnuLogout_Click()
{
    if (Ftp1.busy()) {
        beep();
        return;
    }
    // Without a connection the logout is skipped, but the folder box and the buttons are still
    // reset below.
    if (Ftp1.state() == 2) {
        AppendFtpLog(QStringLiteral("Logging out ...\r\n"));
        SetFtpProperties();
        const FtpResult r = Ftp1.logout();
        if (!r.ok())
            ShowFtpError(r.description, r.code);
    }
    cmbRemoteDir->setCurrentText(QString());
    SetConnectionButtons(true, false, true);
    cmbRemoteDir->clear();
}

void frmFTP2::abortCommand()
{
    Ftp1.abort();
    // Switched off at once rather than when the call has ended; the next progress report with
    // status 1 switches both back on.
    buttons.value(QStringLiteral("Abort"))->setEnabled(false);
    items.value(QStringLiteral("mnuClose"))->setEnabled(false);
}

void frmFTP2::closeEvent(QCloseEvent* event)
{
    if (Ftp1.busy()) {
        // Abort, let the call unwind, then close.
        Ftp1.abort();
        // Closing again while the timer is polling aborts once more but starts no second timer.
        // When the client is idle, the timer's close() enters this method again and takes the path
        // below.
        if (!m_closing) {
            m_closing = true;
            auto* poll = new QTimer(this);
            connect(poll, &QTimer::timeout, this, [this, poll] {
                if (Ftp1.busy())
                    return;
                poll->deleteLater();
                close();
            });
            poll->start(50);
        }
        event->ignore();
        return;
    }
    m_closing = false;
    if (Ftp1.state() == 2)
        Ftp1.close();
    event->accept();
}

void frmFTP2::onProgress(int command, int status, const QString& text, qint64 bytes)
{
    const modftpglob& s = session();
    QAction* abortButton = buttons.value(QStringLiteral("Abort"));
    QAction* abortItem = items.value(QStringLiteral("mnuClose"));
    // Statuses 0 and 2 log their text and switch aborting off; status 1 reports work under way and
    // switches it on.
    switch (status) {
    case 0:
    case 2:
        abortButton->setEnabled(false);
        abortItem->setEnabled(false);
        AppendFtpLog(text);
        // No run resets the bar after a listing; the file transfers set it per file.
        if (command == CmdList) {
            m_bar.value = 0;
            showBar();
            lblRate->clear();
        }
        break;
    case 1:
        abortButton->setEnabled(true);
        abortItem->setEnabled(true);
        // A range test on the command numbers: whatever lies from CmdRetrieve to CmdStore moves
        // the bar and leaves the log alone, so a command numbered between them would count as a
        // transfer.
        if (command >= CmdRetrieve && command <= CmdStore) {
            applyProgress(m_bar, command, bytes, s.XferLocalSize, s.XferRemoteSize);
            showBar();
        } else {
            AppendFtpLog(text);
        }
        // Shows the amount held in the bar, formatted as a size, not a speed. Other commands do
        // not change that amount, so they repeat the last one.
        lblRate->setText(FormatByteSize(qint64(std::llround(m_bar.value))));
        break;
    default:
        break;
    }
}

void frmFTP2::showBar()
{
    // The bar takes an int: sizes above 2 GB are scaled down.
    const double scale = m_bar.maximum > 2e9 ? m_bar.maximum / 2e9 : 1.0;
    Progress->setMaximum(int(m_bar.maximum / scale));
    Progress->setValue(int(std::min(m_bar.value, m_bar.maximum) / scale));
}

void frmFTP2::onState()
{
    const modftpglob& s = session();
    // Any state other than 2 is treated as closed. The connected button states are not set here
    // but in FtpLogIn, after the first listing has succeeded.
    if (Ftp1.state() == 2) {
        setWindowTitle(QStringLiteral("FTP (Connected to: ") + s.FtpHost + u')');
        AppendFtpLog(QStringLiteral("Connected to: ") + s.FtpHost + QStringLiteral("\r\n"));
    } else {
        setWindowTitle(QStringLiteral("FTP"));
        AppendFtpLog(QStringLiteral("Connection Closed\r\n"));
        SetConnectionButtons(true, false, true);
        vm::emptyView(lvwRemote);
        // Cleared together with the pane, so that the remembered folder never outlives the listing
        // it belongs to.
        m_shownRemoteFolder.clear();
    }
}

void frmFTP2::AddStatusRow(const QString& status, const QString& local, const QString& size, const QString& direction,
                           const QString& remote, const QString& host)
{
    // The constructor appends the row to the list, which then owns it.
    new QTreeWidgetItem(lvwStatus, {status, local, size, direction, remote, host});
    m_lastStatus = status;
}

void frmFTP2::DeleteStatusRows()
{
    if (dialogs().message(this, MsgIcon::None, MsgButtons::OKCancel, QStringLiteral("Confirm Delete Queue Items"),
                          QStringLiteral("Delete queue items selected?"))
        != MsgAnswer::OK)
        return;
    // Deleting an item also takes it out of the tree, and selectedItems returns a separate list,
    // so the loop is not disturbed. Only the rows go; TransferQueue is not changed.
    qDeleteAll(lvwStatus->selectedItems());
}

int frmFTP2::StartDoc(const QString& document)
{
    return ShellOpenDocument(document);
}

}
