#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

namespace vm::app {

// The forms and tools that menu rows and tool-bar buttons open, by target name ("frmHW5",
// "frmRtfSpell", "ConvertHtmlToText"...). The part that builds a form registers its opener;
// until then every row that needs it is shown disabled.
// The argument carries what a form is prepared with (the selected text for the hyperlink and
// anchor dialogs, the tab for the options dialog); most openers ignore it.
using FormOpener = std::function<void(const QString& argument)>;

class FormTargets : public QObject {
    Q_OBJECT
public:
    static FormTargets& instance();

    void setOpener(const QString& target, FormOpener opener);
    bool has(const QString& target) const;
    // False, doing nothing, when the target has no opener.
    bool open(const QString& target, const QString& argument = {}) const;

signals:
    void changed();

private:
    QHash<QString, FormOpener> m_openers;
};

inline bool hasFormTarget(const QString& target) { return FormTargets::instance().has(target); }
inline bool openFormTarget(const QString& target, const QString& argument = {})
{
    return FormTargets::instance().open(target, argument);
}

}
