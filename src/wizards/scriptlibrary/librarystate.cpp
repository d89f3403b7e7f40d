/*
 * Keeps the dialog's mode, current script id and enable states without touching a widget. The
 * transitions set the mode, and the two rules then derive the buttons from it.
 */
#include "wizards/scriptlibrary/librarystate.h"

void LibraryState::startNaming()
{
    m_mode = Mode::Naming;
    m_controls = {false, false, false, false, false, false};
}

void LibraryState::namingCancelled()
{
    m_mode = Mode::Browsing;
    m_controls.list = m_controls.create = m_controls.cancel = true;
}

void LibraryState::nameAdded(qint32 id)
{
    // The controls stay as startNaming() left them, so list, "New..." and "Cancel" remain off
    // until newScriptSaved().
    m_mode = Mode::Unsaved;
    m_id = id;
}

void LibraryState::newScriptSaved()
{
    m_mode = Mode::Browsing;
    m_controls.list = m_controls.create = m_controls.cancel = true;
}

void LibraryState::scriptShown(qint32 id)
{
    m_id = id;
}

void LibraryState::applyListRule(bool scriptSelected)
{
    m_controls.remove = !Novi() && scriptSelected;
    if (!scriptSelected)
        m_controls.insert = false;
}

void LibraryState::applyButtonRule(bool anyTextEmpty)
{
    // With every text filled but id 0, neither branch runs and both buttons keep their state.
    if (anyTextEmpty || m_mode == Mode::Naming) {
        m_controls.save = m_controls.insert = false;
    } else if (m_id != 0) {
        m_controls.save = true;
        m_controls.insert = !Novi();
    }
}
