#pragma once

#include "completion/services.h"
#include "completion/triggers.h"
#include "editor/editorrange.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <memory>
#include <optional>

class DocumentWindow;
class EditorControl;
class QListWidget;
class QListWidgetItem;

namespace vm::completion {

// The completion pop-ups of one document window: eight lists over its editor, opened by what
// is typed, chosen from by Enter or a double-click. The editor keeps the keyboard focus: typed
// characters go into the document and narrow the open list.
class CompletionController : public QObject {
    Q_OBJECT
public:
    CompletionController(DocumentWindow* window, std::shared_ptr<CompletionServices> services);
    ~CompletionController() override;

    // The eight lists, each built the first time it is asked for.
    enum class Popup { Tag, Tag2, Tag3, Css, CssValue, Css3, Php1, Php2 };
    QListWidget* list(Popup which);
    QListWidget* lstTag() { return list(Popup::Tag); }           // tag names
    QListWidget* lstTag2() { return list(Popup::Tag2); }         // attribute names
    QListWidget* lstTag3() { return list(Popup::Tag3); }         // attribute values
    QListWidget* lstCSS() { return list(Popup::Css); }           // style-sheet properties
    QListWidget* lstCSSvalue() { return list(Popup::CssValue); } // style-sheet values
    QListWidget* lstCSS3() { return list(Popup::Css3); }         // font families, several marked at once
    QListWidget* lstPhp1() { return list(Popup::Php1); }         // PHP functions
    QListWidget* lstPhp2() { return list(Popup::Php2); }         // their signatures, never shown

    // Fills and opens the attribute list of a tag.
    void ListaVrednostiDruga(const QString& tagName);
    // The value step after an attribute was chosen: values, the colour form or a file name.
    void ListaVrednostiPrva(const QString& attributeName);
    // Fills and opens a style-sheet value list (lstCSSvalue or lstCSS3) for a property.
    void ListaCSS2(QListWidget* list, const QString& property);

    // Whether a list is showing, and whether one was when the last mouse press arrived.
    bool anyListVisible() const;
    bool listOpenAtLastPress() const { return m_openAtPress; }
    // Hides every list (and a PHP signature in the size panel).
    void hideAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget* makeList(Popup which);
    // The list when it has been built, else null: for looking, never for showing.
    QListWidget* built(Popup which) const { return m_lists[size_t(which)]; }
    bool isShowing(Popup which) const;
    CompletionLanguage language() const;
    void onKeyDown(int key, Qt::KeyboardModifiers modifiers, bool* handled);
    void onTyped(QChar character);
    void onScrolled();
    void onSelectionChanged();
    void runTyped(TypedAction action);
    void openTagList();
    void openAttributeListAtCaret();
    void openCssProperties(bool selectFirst);
    void openPhpFunctions();
    void PlacePopupAtCaret();
    void place(QListWidget* list);
    void fillList(QListWidget* list, const QStringList& items);
    void show(QListWidget* list, bool selectFirst);
    void hide(QListWidget* list);
    void moveSelection(int key);
    bool enterInList();
    // Moves the caret over the ">" a tag choice left after it, when that ">" is the very next
    // key; false (and nothing done) otherwise.
    bool stepOverBracket(int key, Qt::KeyboardModifiers modifiers);
    // Selects the first entry that begins with what was typed; false when none does.
    bool narrow();
    void choose(QListWidget* list, QListWidgetItem* item);
    void chooseTag(const QString& name);
    void chooseAttribute(const QString& name);
    void chooseValue(const QString& value);
    void chooseProperty(const QString& property);
    void chooseCssValue(const QString& value);
    void chooseFonts();
    void choosePhp(int row);
    // Removes what was typed since the open list opened; false when the caret moved away.
    void removeTyped();
    QString ChooseFileTitle();
    QString ChooseWebColor();
    bool caretWhereExpected() const;

    QPointer<DocumentWindow> m_window;
    EditorControl* m_editor = nullptr;
    std::shared_ptr<CompletionServices> m_services;
    bool InCssRule = false;
    int PopupLeft = 0;
    int PopupTop = 0;
    std::array<QListWidget*, 8> m_lists{};
    QListWidget* m_active = nullptr; // the list that keys and typing go to
    QString m_typed;                 // typed since it opened
    int m_openLine = 0;
    int m_openColumn = 0;
    bool m_openedByBlank = false;    // the attribute list, opened by a blank at the caret
    bool m_marked = false;           // the user moved or narrowed to an entry since it opened
    std::optional<EditorRange> m_afterTagChoice; // the caret a tag choice left, until the next key
    QString m_attribute;             // the attribute whose values are offered
    QString m_property;              // the property whose values are offered
    bool m_openAtPress = false;
    bool m_choosing = false;
};

// The completion of a document window, or null.
CompletionController* completionFor(DocumentWindow* window);

} // namespace vm::completion
