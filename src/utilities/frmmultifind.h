#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QStatusBar;
class QTabWidget;
class QToolButton;

namespace vm {
class SearchRun;
class ReplaceRun;
}

// "Multiple Find & Replace": find a text in the files of a folder tree, or replace a text in
// the files of one folder. One instance; Close hides it with its state, the close box ends it.
class frmMultiFind : public QDialog {
    Q_OBJECT
public:
    explicit frmMultiFind(QWidget* parent = nullptr);
    ~frmMultiFind() override;

    QTabWidget* TabStrip1;
    // Find page.
    QLineEdit* txLoc;
    QToolButton* cmBrowse;
    QListWidget* Fil;
    QCheckBox* chSub;
    QCheckBox* chFileCase;
    QComboBox* txPattern;
    QComboBox* txFindFiles;
    QListView* lvFiles;
    QStandardItemModel* results;
    QPushButton* cmSearchPath;   // Find
    QPushButton* cmCancelPath;   // Stop
    QPushButton* cmNo;           // Close
    QPushButton* cmProblems;     // Files not searched
    QStatusBar* SB;
    QLabel* elapsed;
    // Replace page.
    QLineEdit* Text3;
    QToolButton* Command7;
    QListWidget* File1;
    QPlainTextEdit* Text1;
    QPlainTextEdit* text2;
    QCheckBox* Check3;   // backups
    QCheckBox* Check2;   // selected files only
    QCheckBox* Check6;   // match case
    QPushButton* Command6;   // Filter
    QPushButton* Command1;   // Replace
    QPushButton* Command2;   // Stop
    QPushButton* Command3;   // Skip
    QPushButton* Command4;   // Font
    QPushButton* Command5;   // Close
    QProgressBar* ProgressBar1;
    QListWidget* failures;
    QStatusBar* SB2;
    QLabel* elapsed2;

    QString ReplaceFilter;

    void Cisti();
    void bonovo();
    void ApplyReplaceFilter();

    // Find page.
    void find();
    void stopSearch();
    bool searchRunning() const;
    // Every file that could not be searched in the last run, with its reason.
    QStringList searchProblems() const { return m_problems; }
    // Replace page.
    void replace();
    void stopReplace();
    bool replaceRunning() const;

    void browseFind();
    void browseReplace();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildFindPage();
    QWidget* buildReplacePage();
    void fillFileList();
    void fillReplaceList();
    void openResult(const QModelIndex& index);
    void showProblems();
    void pollSearch();
    void finishSearch(vm::SearchRun* run);
    void pollReplace();
    void finishReplace(vm::ReplaceRun* run);
    void reportNotStarted(QStatusBar* bar, const QString& what, const QString& reason);
    void chooseFont();
    void showFilterDialog();
    void close_();

    QPointer<vm::SearchRun> m_search;
    QPointer<vm::ReplaceRun> m_replace;
    QStringList m_problems;
    QString m_searchFolder;
    QTimer m_poll;
    QElapsedTimer m_clock;
    QStringList m_written;
    QStringList m_replaceLinks;   // links beside the listed files: never changed, always reported
    bool m_replaceStopped = false;
};
