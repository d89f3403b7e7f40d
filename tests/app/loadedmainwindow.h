#pragma once

// A main window loaded as at start-up, in a private home with scripted dialogs. Closing it
// confirms every document first, so no unscripted question is asked on the way out.

#include "app/frmmain.h"
#include "app/startup.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QString>

#include <memory>

namespace vm::test {

class LoadedMainWindow {
public:
    LoadedMainWindow()
        : m_frame(std::make_unique<frmMain>())
    {
        m_frame->show();
        vm::app::loadMainWindow(*m_frame, QString());
    }
    ~LoadedMainWindow() { close(); }

    frmMain& frame() { return *m_frame; }
    ScriptedDialogs& dialogs() { return m_dialogs; }

    // Drops the window; the result is the number of scripted answers left unused.
    int close()
    {
        if (m_frame) {
            for (DocumentWindow* doc : m_frame->documentHost()->documentWindows())
                doc->setCloseConfirmed(true);
            m_frame.reset();
        }
        return m_dialogs.pending();
    }

private:
    TestHome m_home;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<frmMain> m_frame;
};

} // namespace vm::test
