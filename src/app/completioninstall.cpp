/*
 * Connects code completion to the document windows. One shared services object lets the completion
 * code open forms, preview the document and read the PHP lists through the main window. The attach
 * function, run once here and again at each change of the document count, creates controllers for
 * windows that have none.
 */
#include "app/completioninstall.h"

#include "app/formtargets.h"
#include "app/frmmain.h"
#include "app/preview.h"
#include "completion/completioncontroller.h"
#include "completion/vocabulary.h"
#include "document/documents.h"
#include "document/documentwindow.h"

#include <QPointer>
#include <QStringListModel>

namespace vm::app {
namespace {

class MainWindowServices : public completion::CompletionServices {
public:
    explicit MainWindowServices(frmMain& window) : m_window(&window) {}

    bool openForm(const QString& target, const QString& argument) override
    {
        return openFormTarget(target, argument);
    }
    void previewDocument() override
    {
        if (m_window)
            mnuPBrows(0, QString(), m_window);
    }
    QStringList phpFunctions() const override
    {
        return m_window ? m_window->phpFunctions()->stringList() : QStringList();
    }
    QStringList phpSignatures() const override
    {
        return m_window ? m_window->phpSignatures()->stringList() : QStringList();
    }

private:
    QPointer<frmMain> m_window;
};

} // namespace

bool installCompletion(frmMain& window)
{
    DocumentHost* host = window.documentHost();
    if (!host)
        return false;
    auto services = std::make_shared<MainWindowServices>(window);
    auto attach = [host, services] {
        for (DocumentWindow* document : host->documentWindows()) {
            // A later pass meets windows served by an earlier one again; this test keeps them from
            // getting a second controller.
            if (!completion::completionFor(document))
                new completion::CompletionController(document, services);
        }
    };
    QObject::connect(host, &DocumentHost::documentCountChanged, host, attach);
    host->completionListOpen = [](DocumentWindow* document) {
        const completion::CompletionController* controller = completion::completionFor(document);
        return controller && controller->listOpenAtLastPress();
    };
    // Windows that were already open when the connection was made get their controllers from this
    // direct call.
    attach();
    return true;
}

} // namespace vm::app
