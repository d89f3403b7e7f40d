#pragma once

#include "wizards/scriptlibrary/librarystate.h"
#include "wizards/scriptlibrary/scriptlibrary.h"

#include <QDialog>
#include <QPointer>
#include <array>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class frmNewJsb;

// The script library: named scripts with a head part, a body part and a type. Lists,
// shows, saves, removes and inserts them. A floating tool window; one instance.
class frmJavaSCadd : public QDialog {
    Q_OBJECT
public:
    // The one instance; opens the library first. Null (after a message) when it cannot be opened.
    static frmJavaSCadd* instance(QWidget* parent);
    // The instance when it exists.
    static frmJavaSCadd* existing();
    ~frmJavaSCadd() override;

    QListWidget* lstJavaScb = nullptr;
    QComboBox* cmbTip = nullptr;
    std::array<QRadioButton*, 2> Option1{};  // head, body
    QPlainTextEdit* txtHead = nullptr;
    QPlainTextEdit* txtBody = nullptr;
    QCheckBox* Check1 = nullptr;  // "&Select All on Click"
    std::array<QPushButton*, 5> cmdOpt{};  // New..., Save, Remove, Insert, Cancel

    bool Novi() const { return m_state.Novi(); }
    const LibraryState& state() const { return m_state; }
    ScriptLibrary& library() { return m_library; }

    void SaveJS();
    void Otvori(const QString& name);
    void show_entries(qint32 id);
    void Opensc();
    void UbSc(int part);
    void cmdOpt_Click(int index);

    // Called by the new-entry dialog.
    void nameAdded(const QString& name, qint32 id);
    void namingCancelled();

    // Program shut-down: closes without asking or refusing.
    void closeForShutdown();

    // A library failure: its reason in a message.
    void reportFailure(const QString& what, const QString& reason);

    // Every way out passes here: refuses while a new entry is unsaved, else compacts the library.
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit frmJavaSCadd(QWidget* parent);
    void FillScriptList();
    void ShowEntryFields(const std::optional<ScriptParts>& parts);
    void RemoveScript();
    void selectFirst();
    void listClicked();
    void applyButtonRule();
    void applyControls();
    void boxClicked(int part);
    bool scriptSelected() const;
    ScriptParts typedParts() const;
    void compact();

    ScriptLibrary m_library;
    LibraryState m_state;
    QPointer<frmNewJsb> m_naming;
    bool m_placeholder = false;
    bool m_shuttingDown = false;
};
