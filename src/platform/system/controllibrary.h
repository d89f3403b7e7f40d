#pragma once

#include <QLibrary>
#include <QString>
#include <QStringList>

class QWidget;

namespace vm {

// Controls of the colour picker library (libcorvalin). The program never links the library:
// it loads it at run time and drives its controls only through Qt's meta-object system, by
// property name, invokeMethod and signals connected by signature.
class ControlLibrary {
public:
    // A control by class name ("Corvalin.ColorPicker") from the library the program ships with.
    // On failure: nullptr, and one message through the dialog service with the loader's reason.
    static QWidget* create(const QString& className, QWidget* parent);

    // Next to the executable, then the install lib dir, then the folders of LD_LIBRARY_PATH.
    static QStringList defaultCandidates();

    explicit ControlLibrary(QStringList candidates);
    ControlLibrary(const ControlLibrary&) = delete;
    ControlLibrary& operator=(const ControlLibrary&) = delete;

    QWidget* createControl(const QString& className, QWidget* parent);

    // Why the last load or creation failed; empty when it succeeded.
    QString errorString() const { return m_error; }

private:
    using CreateFn = QWidget* (*)(const char*, QWidget*);
    using ColorDialogFn = int (*)(QWidget*, qint32*, void*);
    using SetColorDialogFn = void (*)(ColorDialogFn, void*);

    bool load();
    void report(QWidget* parent, const QString& reason);

    QStringList m_candidates;
    QLibrary m_library; // never unloaded: its controls may outlive any one caller
    bool m_tried = false;
    CreateFn m_create = nullptr;
    QString m_error;
};

}
