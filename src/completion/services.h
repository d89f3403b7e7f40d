#pragma once

#include <QString>
#include <QStringList>

namespace vm::completion {

// What the pop-ups need from the main window. The program's installer implements it; tests
// give a recording one.
class CompletionServices {
public:
    virtual ~CompletionServices() = default;
    // Opens the form registered as `target` ("frmKolor", "frmcontentlist", "frmCssPerc"),
    // prepared with `argument`; false when no such form is registered.
    virtual bool openForm(const QString& target, const QString& argument) = 0;
    // Previews the current document in the default browser.
    virtual void previewDocument() = 0;
    // The PHP function names and, line for line, their signatures.
    virtual QStringList phpFunctions() const = 0;
    virtual QStringList phpSignatures() const = 0;
};

} // namespace vm::completion
