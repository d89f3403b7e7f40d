#pragma once

#include <QtGlobal>

// The enable states of the script library dialog.
struct LibraryControls {
    bool list = true;
    bool create = true;  // "New..."
    bool save = false;
    bool remove = false;
    bool insert = false;
    bool cancel = true;
    bool operator==(const LibraryControls&) const = default;
};

// What the script library dialog is doing, and the rules that follow from it:
// Browsing -> (New...) Naming -> (OK of the name) Unsaved new script -> (Save) Browsing;
// Naming -> (Cancel or close of the name) Browsing.
class LibraryState {
public:
    enum class Mode { Browsing, Naming, Unsaved };

    Mode mode() const { return m_mode; }
    // True from "New..." until the new script is saved or its naming cancelled.
    bool Novi() const { return m_mode != Mode::Browsing; }
    qint32 currentScriptId() const { return m_id; }
    const LibraryControls& controls() const { return m_controls; }
    bool canClose() const { return !Novi(); }

    void startNaming();
    void namingCancelled();
    void nameAdded(qint32 id);
    void newScriptSaved();
    // A script was shown (0: none, e.g. after a removal).
    void scriptShown(qint32 id);

    // The list rule: "Remove" needs a real script selected and no new one under way.
    void applyListRule(bool scriptSelected);
    // The button rule, run when a part or the type changes: "Save" and "Insert" need three
    // texts and a shown script; "Insert" not while a new one is unsaved; neither while naming.
    void applyButtonRule(bool anyTextEmpty);

private:
    Mode m_mode = Mode::Browsing;
    qint32 m_id = 0;
    LibraryControls m_controls;
};
