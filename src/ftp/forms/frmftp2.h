/*
 * Declares the FTP window, which joins one FtpClient to a local pane, a remote pane, a transfer
 * list and a log. User commands arrive through the actions held in buttons and items, and work on
 * the panes, on TransferQueue or on the client. The client answers through onProgress and onState,
 * which keep the bar, the log and the buttons in step. The window is also the StatusSink that
 * receives the transfer rows. Connection settings are not kept here but in the shared session().
 */
#pragma once

#include "ftp/client/ftpclient.h"
#include "ftp/ftprules.h"
#include "ftp/transferrun.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace vm::ftp {

// Roles of a pane row: its icon key (its kind), its full path, its queued mark.
enum PaneRole { IconKeyRole = Qt::UserRole + 1, TagRole, QueuedRole };

// The FTP window: a local and a remote pane, the transfer status list, the log.
class frmFTP2 : public QMainWindow, private StatusSink {
    Q_OBJECT
public:
    explicit frmFTP2(QWidget* parent = nullptr);
    ~frmFTP2() override;

    // Public members.
    void SetFtpProperties();
    void DoRemoteRefresh(const QString& folder);
    QTreeWidgetItem* RemoteItem(const TransferItem& item) const;
    int StartDoc(const QString& document);

    // Helpers the other parts use.
    static QString NormaliseFolderPath(QString& path, bool remote = false) { return vm::ftp::NormaliseFolderPath(path, remote); }
    // The text must bring its own line break; CR LF pairs are turned into single line feeds.
    void AppendFtpLog(const QString& text);
    // Does nothing for an empty description or a number of 0 or less; otherwise it shows the
    // message, closes the connection and sets FtpErrorShown.
    void ShowFtpError(const QString& description, int number);
    // Abort has no parameter of its own: it is enabled when connect is false.
    void SetConnectionButtons(bool connect, bool disconnect, bool paneCommands);
    void FillLocalDrives();

    // Commands.
    void connectCommand();
    void mnuLogout_Click();
    void abortCommand();
    // The folder is a non-const reference, so callers pass a named copy of the box's text.
    void ListLocalFolder(QString& folder);
    void ListRemoteFolder(const QString& folder);
    void RefreshActivePane();
    void UploadCommand();
    void DownloadCommand();
    void DeleteCommand();
    void NewFolderCommand();
    void RenameCommand();
    void SelectAllCommand();
    void GoUpCommand();
    void EditFileCommand();
    void LaunchViewerCommand();
    void UpdateLocalCommandStates();
    void UpdateRemoteCommandStates();
    // The states of the active pane's commands, for its rows as they are now.
    void UpdateActivePaneStates();
    void QueueLocalSelection(const QString& folder, bool currentOnly);
    void QueueRemoteSelection(const QString& folder, bool currentOnly);
    // Runs TransferQueue: a download into a local folder, an upload into a remote one.
    enum class TransferDirection { Download, Upload };
    void RunQueue(TransferDirection direction, const QString& destination);
    void DeleteStatusRows();
    bool RenameLocalEntry(QTreeWidgetItem* row, const QString& newName);
    bool RenameRemoteItem(QTreeWidgetItem* row, const QString& newName);

    // State 2 is connected. Events can still arrive while a call runs, so test busy() before
    // starting another.
    FtpClient Ftp1;
    QToolBar* tbToolBar = nullptr;
    QComboBox* cmbLocalDir = nullptr;
    QComboBox* cmbRemoteDir = nullptr;
    QTreeWidget* lvwLocal = nullptr;
    QTreeWidget* lvwRemote = nullptr;
    QTreeWidget* lvwStatus = nullptr;
    QLabel* lblLog = nullptr;
    QPlainTextEdit* txtLog = nullptr;
    QProgressBar* Progress = nullptr;
    QLabel* lblRate = nullptr;
    QLabel* lblFileName = nullptr;
    QLabel* lblFileSize = nullptr;
    QMenu* mnuActions = nullptr;
    // Button keys and menu names do not overlap, so a lookup may try one table and then the other.
    QHash<QString, QAction*> buttons;   // tool-bar buttons by key
    QHash<QString, QAction*> items;     // menu items by name

    bool LocalPaneActive = true;
    bool RemotePaneActive = false;
    bool StatusListActive = false;
    // Reset when a login starts and set once an error has been shown.
    bool FtpErrorShown = false;
    bool TransferRunning = false;
    bool DragStarted = false;
    QList<TransferItem> TransferQueue;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The base class is private, so outside code cannot use the window as a StatusSink; only the
    // window can hand itself over as one.
    void AddStatusRow(const QString& status, const QString& local, const QString& size, const QString& direction,
                      const QString& remote, const QString& host) override;
    void buildActions();
    void buildLayout();
    void onProgress(int command, int status, const QString& text, qint64 bytes);
    // Scales m_bar down to the int range of the widget, so code changes m_bar first and then calls
    // this.
    void showBar();
    void onState();
    void FtpLogIn();
    void setEnabledKeyed(const QStringList& keys, bool on);
    void applyStates(const CommandStates& st, bool remote);
    void fillPane(QTreeWidget* pane, const QList<PaneRow>& rows);
    // Names in the log what interrupted uploads left in the listed folder.
    void logServerTemporaries();
    QList<PaneRow> paneRows(QTreeWidget* pane) const;
    void sortPane(QTreeWidget* pane, int column, bool descending);
    void RecordLocalFolder(const QString& folder);
    static QString MissingFolderText(const QString& folder);
    void MarkLocalFolderBox(const QString& folder);
    void openLocalRow(QTreeWidgetItem* row, bool doubleClick);
    void openRemoteRow(QTreeWidgetItem* row, bool doubleClick);
    void EnterRemoteFolder(const QString& folder);
    void GoUpRemoteFolder();
    void ProbeRemoteLink(QTreeWidgetItem* row);
    void RememberRemoteFolder();
    void ReturnToShownRemoteFolder(const QString& stopped);
    void NewLocalFolder();
    void NewRemoteFolder();
    void EditRemoteFile(bool viewer);
    void OpenInEditor(const QString& path);
    void markRow(QTreeWidget* pane, int index, bool queued);
    void UnmarkQueuedRows(bool localPane);
    void queueFrom(QTreeWidget* pane, const QString& folder, bool currentOnly);
    void EnableFolderBoxes(bool local, bool remote);
    void ShowTransferFile(const QString& text, const QString& sizeText);
    RunHooks runHooks();
    void endTransfer(bool upload);
    // The test for work that needs the server: a connection alone is not enough while another call
    // is running.
    bool connectedAndIdle() const { return Ftp1.state() == 2 && !Ftp1.busy(); }
    void beep();
    void startDrag(QTreeWidget* source);
    void dropOn(QTreeWidget* target, QTreeWidget* source, QTreeWidgetItem* row);

    // Holds the true amounts; the Progress widget may show scaled ones.
    ProgressBar m_bar;
    // Either 0 or -1, flipped by each header click of the pane; -1 means descending.
    int m_localSortToggle = 0;
    int m_remoteSortToggle = 0;
    int m_localSortColumn = 0;
    int m_remoteSortColumn = 0;
    bool m_localDescending = false;
    bool m_remoteDescending = false;
    // True while a close waits for the client to become idle, so that only one polling timer
    // exists.
    bool m_closing = false;
    QString m_shownRemoteFolder;   // the folder whose listing the remote pane shows
    QString m_lastStatus;          // the status of the last row a run added
    // Restarted by each change in the local folder box; the folder is listed when it runs out.
    QTimer m_localTyping;
    QPoint m_pressPos;
};

}
