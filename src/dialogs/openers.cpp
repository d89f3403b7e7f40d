#include "dialogs/openers.h"

#include "dialogs/classificationdialog.h"
#include "dialogs/colourdialog.h"
#include "dialogs/datetimedialog.h"
#include "dialogs/flashdialog.h"
#include "dialogs/fontfamilydialog.h"
#include "dialogs/listdialogs.h"
#include "dialogs/htmlcharactersdialog.h"
#include "dialogs/fonttagdialog.h"
#include "dialogs/imagedialog.h"
#include "dialogs/layerdialog.h"
#include "dialogs/linkdialogs.h"
#include "dialogs/pageproperties.h"
#include "dialogs/smalldialogs.h"
#include "dialogs/tabledialog.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorcontrol.h"
#include "platform/windows/firstfield.h"

#include <QHash>
#include <QPointer>

#include <functional>
#include <optional>

namespace vm::elementdialogs {
namespace {
struct Opener {
    const char* name;
    std::function<QDialog*()> create;
    // Runs at each showing, before the dialog shows; false: it is not shown.
    std::function<bool(QDialog*, const QString&)> prepare;
    bool modal = false;
};

// Puts the current document's selected text in a text box of the dialog, asked of the memory
// rule first: false when refused (the refusal shown). Without a document nothing is put.
bool putSelection(const std::function<void(const QString&)>& put)
{
    DocumentWindow* doc = ActiveDocument();
    if (!doc)
        return true;
    const std::optional<QString> selection =
        doc->cdm1->CopyText(vm::memorybudget::Step::TextBox, EditorControl::Copied::Selection);
    if (selection)
        put(*selection);
    return selection.has_value();
}

template <class T>
std::function<QDialog*()> make()
{
    return [] { return new T; };
}

const std::vector<Opener>& openers()
{
    static const std::vector<Opener> list = {
        {"frmHW0", make<PagePropertiesDialog>(), {}},
        {"frmHW1", make<ImageDialog>(), {}},
        {"frmHW2", make<FlashDialog>(), {}},
        {"frmHW3", make<HyperlinkDialog>(),
         [](QDialog* d, const QString&) {
             if (!ActiveDocument())
                 static_cast<HyperlinkDialog*>(d)->prepare(QString());
             return putSelection([d](const QString& text) { static_cast<HyperlinkDialog*>(d)->prepare(text); });
         }},
        {"frmHW4", make<AnchorDialog>(),
         [](QDialog* d, const QString&) {
             // Without a document the box keeps the name it last held.
             return putSelection([d](const QString& text) { static_cast<AnchorDialog*>(d)->setName(text); });
         }},
        {"frmHW5", make<TableDialog>(), {}},
        {"frmHW6", make<RuleDialog>(), {}},
        {"frmHW7", make<SoundDialog>(), {}},
        {"frmHW8", make<MarqueeDialog>(), {}},
        {"frmHW9", make<LayerDialog>(), {}},
        {"frmTagColor", make<FontTagDialog>(), {}},
        {"frmFontGen", make<FontFamilyDialog>(), {}, true},
        {"frmBullet", [] { return new ListDialog(false); }, {}, true},
        {"frmNumber", [] { return new ListDialog(true); }, {}, true},
        {"frmCharSpec", make<CharacterGridDialog>(), {}},
        {"frmKolor", make<ColourDialog>(), {}},
        {"frmKalendar", make<DateTimeDialog>(), {}},
        // "meta" writes a whole meta element (modeless); "value" and anything else the bare
        // value, modal.
        {"frmcontentlist", make<ClassificationDialog>(),
         [](QDialog* d, const QString& argument) {
             static_cast<ClassificationDialog*>(d)->Izpanela = argument == u"meta" ? -1 : 0;
             d->setWindowModality(argument == u"meta" ? Qt::NonModal : Qt::WindowModal);
             return true;
         }},
    };
    return list;
}

QHash<QString, QPointer<QDialog>>& instances()
{
    static QHash<QString, QPointer<QDialog>> open;
    return open;
}
} // namespace

QStringList elementDialogNames()
{
    QStringList names;
    for (const Opener& o : openers())
        names << QLatin1String(o.name);
    return names;
}

QWidget* openElementDialog(const QString& name, const QString& argument)
{
    for (const Opener& o : openers()) {
        if (name != QLatin1String(o.name))
            continue;
        QPointer<QDialog>& dialog = instances()[name];
        const bool made = !dialog;
        if (made)
            dialog = o.create();
        if (o.prepare && !o.prepare(dialog, argument)) {
            // Refused: nothing opens; a dialog made for this showing goes again.
            if (made)
                delete dialog.data();
            return nullptr;
        }
        if (o.modal || dialog->windowModality() != Qt::NonModal) {
            dialog->setWindowModality(Qt::WindowModal);
            dialog->open();
        } else {
            dialog->show();
        }
        // Each showing starts at the first field, as a new dialog does.
        vm::focusFirstField(dialog);
        dialog->raise();
        dialog->activateWindow();
        return dialog;
    }
    return nullptr;
}

} // namespace vm::elementdialogs
