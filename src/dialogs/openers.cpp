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
    // Runs at each showing, before the dialog shows.
    std::function<void(QDialog*, const QString&)> prepare;
    bool modal = false;
};

// The current document's selected text; nullopt without a document.
std::optional<QString> selectedText()
{
    DocumentWindow* doc = ActiveDocument();
    return doc ? std::optional<QString>(doc->cdm1->SelText()) : std::nullopt;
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
         [](QDialog* d, const QString&) { static_cast<HyperlinkDialog*>(d)->prepare(selectedText().value_or(QString())); }},
        {"frmHW4", make<AnchorDialog>(),
         [](QDialog* d, const QString&) {
             // Without a document the box keeps the name it last held.
             if (const std::optional<QString> text = selectedText())
                 static_cast<AnchorDialog*>(d)->setName(*text);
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
        if (!dialog)
            dialog = o.create();
        if (o.prepare)
            o.prepare(dialog, argument);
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
