/*
 * Holds the state that the editors of one process share: registered languages, key bindings, quick
 * macros and the last search. Languages are stored under their trimmed, lower-case name and
 * compiled when language() first asks for them; registering a name again discards the compiled
 * form. Bindings are a flat list searched from the front, with the keypad modifier removed from
 * the key looked up. Bindings and macros travel together as one encoded table, and changes to
 * either are announced by keyTableChanged().
 */
#include "editor/editorglobals.h"

#include "editor/compiledlanguage.h"
#include "editor/editorcommands.h"
#include "editor/editorlanguages.h"
#include "editor/keytable.h"

#include <QCoreApplication>

#include <exception>

namespace {
// Returns the owning pointer by reference so that resetInstance() can swap the object. It is empty
// until instance() or resetInstance() fills it.
std::unique_ptr<EditorGlobals>& current()
{
    static std::unique_ptr<EditorGlobals> globals;
    return globals;
}

// Qt marks keys of the numeric pad with KeypadModifier. Without it, Ctrl and the pad's Left
// compare equal to the binding for Ctrl+Left; the other modifiers are kept.
QKeyCombination plain(QKeyCombination key)
{
    return QKeyCombination(key.keyboardModifiers() & ~Qt::KeypadModifier, key.key());
}
}

EditorGlobals::EditorGlobals() { m_bindings = defaultBindings(); }

EditorGlobals& EditorGlobals::instance()
{
    if (!current())
        current().reset(new EditorGlobals);
    return *current();
}

// Deletes the previous object, so references taken from instance() or lastSearch() dangle and
// signal connections to it are gone. The new one has the default keys, no languages, no macros and
// no registered-once flags.
void EditorGlobals::resetInstance() { current().reset(new EditorGlobals); }

bool EditorGlobals::AddEditorLanguage(const QString& name, const EditorLanguageDefinition& definition,
                                      QString* error)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || isBuiltinLanguageName(trimmed)) {
        if (error)
            *error = QCoreApplication::translate("EditorGlobals", "\"%1\" cannot name a language.").arg(name);
        return false;
    }
    // Finds the entry or creates it. Adding " Foo " and later "foo" uses the one key "foo": the
    // name then reads back as "foo" and builds goes from 1 to 2.
    LanguageEntry& entry = m_languages[trimmed.toLower()];
    entry.name = trimmed;
    entry.definition = definition;
    // Makes language() compile the new definition on its next call. Callers that still hold the
    // old shared pointer keep the old compiled language alive.
    entry.compiled.reset();
    ++entry.builds;
    // Sent once the entry is complete, so a slot that calls language() already gets the new
    // definition.
    emit languagesChanged(trimmed);
    return true;
}

bool EditorGlobals::registerOnce(const QString& name, const std::function<EditorLanguageDefinition()>& build)
{
    // Answers true without calling build. Only this method sets the flag, so a language added
    // directly through AddEditorLanguage() is still built and replaced by the first registerOnce()
    // for its name.
    if (m_registeredOnce.isSet(name))
        return true;
    EditorLanguageDefinition definition;
    try {
        definition = build();
    } catch (const std::exception&) {
        // An exception from build ends here as a plain false. The flag is still unset, so the next
        // call runs build again.
        return false;
    }
    if (!AddEditorLanguage(name, definition))
        return false;
    m_registeredOnce.set(name);
    return true;
}

// Returns null for a name that was not registered, which includes the built-in names, as
// AddEditorLanguage() refuses them. The compiled member is mutable so that this const lookup can
// fill it in.
std::shared_ptr<const CompiledLanguage> EditorGlobals::language(const QString& name) const
{
    const auto it = m_languages.constFind(name.trimmed().toLower());
    if (it == m_languages.constEnd())
        return nullptr;
    // Compiled on first use: most languages are never used in a session.
    if (!it->compiled)
        it->compiled = std::make_shared<const CompiledLanguage>(it->name, it->definition);
    return it->compiled;
}

QString EditorGlobals::registeredName(const QString& name) const
{
    const auto it = m_languages.constFind(name.trimmed().toLower());
    return it == m_languages.constEnd() ? QString() : it->name;
}

QStringList EditorGlobals::languageNames() const
{
    QStringList names;
    for (const LanguageEntry& e : m_languages)
        names.append(e.name);
    // QHash has no dependable order; sorting makes the list stable for callers.
    names.sort(Qt::CaseInsensitive);
    return names;
}

int EditorGlobals::languageBuildCount(const QString& name) const
{
    const auto it = m_languages.constFind(name.trimmed().toLower());
    return it == m_languages.constEnd() ? 0 : it->builds;
}

QByteArray EditorGlobals::GetHotKeyTable() const { return encodeKeyTable({m_bindings, m_macros}); }

bool EditorGlobals::SetHotKeyTable(const QByteArray& table, QString* reason)
{
    // Decoded into a local first, so a table that fails to decode leaves the current bindings and
    // macros untouched.
    KeyTable decoded;
    if (!decodeKeyTable(table, &decoded, reason))
        return false;
    m_bindings = decoded.bindings;
    m_macros = decoded.macros;
    emit keyTableChanged();
    return true;
}

int EditorGlobals::GetCommandHotKeyCount(int command) const
{
    return int(std::count_if(m_bindings.cbegin(), m_bindings.cend(),
                             [command](const EditorHotKey& b) { return b.command == command; }));
}

QKeyCombination EditorGlobals::GetCommandHotKey(int command, int index) const
{
    // The index counts down only on bindings of this command, because && skips the decrement for
    // others. With the default keys, Cut has Ctrl+X at index 0 and Shift+Delete at index 1; index
    // 2 runs off the list and gives a default-built combination.
    for (const EditorHotKey& b : m_bindings)
        if (b.command == command && index-- == 0)
            return b.key;
    return QKeyCombination();
}

bool EditorGlobals::UnregisterHotKey(QKeyCombination key)
{
    const auto removed = m_bindings.removeIf([key](const EditorHotKey& b) { return b.key == plain(key); });
    if (removed)
        emit keyTableChanged();
    // False means that the key had no binding; no signal was sent in that case.
    return removed > 0;
}

bool EditorGlobals::RegisterHotKey(QKeyCombination key, int command)
{
    // Commands must be positive because commandForKey() uses 0 for an unbound key.
    if (command <= 0 || key.toCombined() == 0)
        return false;
    // Removing first keeps one command per key: binding Ctrl+H anew takes it from Replace. The new
    // binding goes to the end, so it becomes the last index for its command in GetCommandHotKey().
    m_bindings.removeIf([key](const EditorHotKey& b) { return b.key == plain(key); });
    m_bindings.append({plain(key), command});
    emit keyTableChanged();
    return true;
}

void EditorGlobals::unbindUnboundEditorCommands()
{
    for (const int command : UnboundEditorCommands)
        while (GetCommandHotKeyCount(command) > 0)
            UnregisterHotKey(GetCommandHotKey(command, 0));
}

// Takes the list as it is. Its keys must come without KeypadModifier, since commandForKey() strips
// that from the key it looks up, and if a key is listed twice the first entry wins.
void EditorGlobals::setBindings(const QList<EditorHotKey>& bindings)
{
    m_bindings = bindings;
    emit keyTableChanged();
}

int EditorGlobals::commandForKey(QKeyCombination key) const
{
    const QKeyCombination k = plain(key);
    for (const EditorHotKey& b : m_bindings)
        if (b.key == k)
            return b.command;
    return 0;
}

// Replaces all bindings, custom ones included, but leaves the macros alone.
void EditorGlobals::restoreDefaultKeys() { setBindings(defaultBindings()); }

bool EditorGlobals::addMacro(const EditorMacro& macro)
{
    // The tenth macro is accepted with nine in place; an eleventh is refused and no signal is
    // sent.
    if (m_macros.size() >= MacroSlots)
        return false;
    m_macros.append(macro);
    emit keyTableChanged();
    return true;
}

bool EditorGlobals::deleteMacro(int index)
{
    if (index < 0 || index >= m_macros.size())
        return false;
    // Later macros move down one slot: after deleting index 2, the macro from index 3 is found at
    // 2.
    m_macros.removeAt(index);
    emit keyTableChanged();
    return true;
}

void EditorGlobals::setMacros(const QList<EditorMacro>& macros)
{
    // Keeps the first ten macros and silently drops the rest.
    m_macros = macros.mid(0, MacroSlots);
    emit keyTableChanged();
}

// Supplies the starting table for the constructor and for restoreDefaultKeys(). A command may have
// several keys, and their order here is the index order of GetCommandHotKey(). A key must be
// listed once only, as a second entry for it would never be reached.
QList<EditorHotKey> EditorGlobals::defaultBindings()
{
    using K = QKeyCombination;
    const Qt::KeyboardModifier C = Qt::ControlModifier;
    const Qt::KeyboardModifier S = Qt::ShiftModifier;
    const Qt::KeyboardModifier A = Qt::AltModifier;
    const Qt::KeyboardModifiers CS = C | S;
    // Some keys need more than one row: Return and the keypad's Enter have different key codes,
    // and Qt reports Shift+Tab as Key_Backtab, so that is bound with and without Shift.
    return {
        {K(Qt::Key_Down), EditorCmdLineDown},
        {K(Qt::Key_Up), EditorCmdLineUp},
        {K(Qt::Key_Left), EditorCmdCharLeft},
        {K(Qt::Key_Right), EditorCmdCharRight},
        {K(C, Qt::Key_Left), EditorCmdWordLeft},
        {K(C, Qt::Key_Right), EditorCmdWordRight},
        {K(Qt::Key_Home), EditorCmdHome},
        {K(Qt::Key_End), EditorCmdLineEnd},
        {K(C, Qt::Key_Home), EditorCmdDocumentStart},
        {K(C, Qt::Key_End), EditorCmdDocumentEnd},
        {K(Qt::Key_PageUp), EditorCmdPageUp},
        {K(Qt::Key_PageDown), EditorCmdPageDown},
        {K(S, Qt::Key_Down), EditorCmdLineDownExtend},
        {K(S, Qt::Key_Up), EditorCmdLineUpExtend},
        {K(S, Qt::Key_Left), EditorCmdCharLeftExtend},
        {K(S, Qt::Key_Right), EditorCmdCharRightExtend},
        {K(CS, Qt::Key_Left), EditorCmdWordLeftExtend},
        {K(CS, Qt::Key_Right), EditorCmdWordRightExtend},
        {K(S, Qt::Key_Home), EditorCmdHomeExtend},
        {K(S, Qt::Key_End), EditorCmdLineEndExtend},
        {K(CS, Qt::Key_Home), EditorCmdDocumentStartExtend},
        {K(CS, Qt::Key_End), EditorCmdDocumentEndExtend},
        {K(S, Qt::Key_PageUp), EditorCmdPageUpExtend},
        {K(S, Qt::Key_PageDown), EditorCmdPageDownExtend},
        {K(A | S, Qt::Key_Down), EditorCmdLineDownRectExtend},
        {K(A | S, Qt::Key_Up), EditorCmdLineUpRectExtend},
        {K(A | S, Qt::Key_Left), EditorCmdCharLeftRectExtend},
        {K(A | S, Qt::Key_Right), EditorCmdCharRightRectExtend},
        {K(A | S, Qt::Key_Home), EditorCmdHomeRectExtend},
        {K(A | S, Qt::Key_End), EditorCmdLineEndRectExtend},
        {K(A | S, Qt::Key_PageUp), EditorCmdPageUpRectExtend},
        {K(A | S, Qt::Key_PageDown), EditorCmdPageDownRectExtend},
        {K(Qt::Key_Backspace), EditorCmdDeleteBack},
        {K(S, Qt::Key_Backspace), EditorCmdDeleteBack},
        {K(Qt::Key_Delete), EditorCmdDelete},
        {K(C, Qt::Key_Backspace), EditorCmdDeleteWordLeft},
        {K(C, Qt::Key_Delete), EditorCmdDeleteWordRight},
        {K(Qt::Key_Return), EditorCmdNewLine},
        {K(Qt::Key_Enter), EditorCmdNewLine},
        {K(S, Qt::Key_Return), EditorCmdNewLine},
        {K(Qt::Key_Tab), EditorCmdTab},
        {K(S, Qt::Key_Backtab), EditorCmdBackTab},
        {K(Qt::Key_Backtab), EditorCmdBackTab},
        {K(Qt::Key_Escape), EditorCmdCancel},
        {K(Qt::Key_Insert), EditorCmdToggleOvertype},
        {K(C, Qt::Key_Down), EditorCmdScrollLineDown},
        {K(C, Qt::Key_Up), EditorCmdScrollLineUp},
        // The seven commands the main window unbinds so its own shortcuts reach it.
        {K(C, Qt::Key_X), EditorCmdCut},
        {K(S, Qt::Key_Delete), EditorCmdCut},
        {K(C, Qt::Key_V), EditorCmdPaste},
        {K(S, Qt::Key_Insert), EditorCmdPaste},
        {K(C, Qt::Key_C), EditorCmdCopy},
        {K(C, Qt::Key_Insert), EditorCmdCopy},
        {K(C, Qt::Key_L), EditorCmdLineCut},
        {K(C, Qt::Key_Z), EditorCmdUndo},
        {K(A, Qt::Key_Backspace), EditorCmdUndo},
        {K(C, Qt::Key_Y), EditorCmdRedo},
        {K(CS, Qt::Key_L), EditorCmdLineDelete},
        {K(C, Qt::Key_A), EditorCmdSelectAll},
        {K(C, Qt::Key_F), EditorCmdFind},
        {K(Qt::Key_F3), EditorCmdFindNext},
        {K(S, Qt::Key_F3), EditorCmdFindPrevious},
        {K(C, Qt::Key_F3), EditorCmdFindNextWord},
        {K(CS, Qt::Key_F3), EditorCmdFindPreviousWord},
        {K(C, Qt::Key_H), EditorCmdReplace},
        {K(C, Qt::Key_G), EditorCmdGoToLine},
        {K(C, Qt::Key_F2), EditorCmdToggleBookmark},
        {K(Qt::Key_F2), EditorCmdNextBookmark},
        {K(S, Qt::Key_F2), EditorCmdPreviousBookmark},
        {K(CS, Qt::Key_U), EditorCmdUppercase},
        {K(C, Qt::Key_U), EditorCmdLowercase},
        {K(CS, Qt::Key_R), EditorCmdRecordMacro},
        {K(CS, Qt::Key_P), EditorCmdPlayMacro1},
        {K(C | A, Qt::Key_T), EditorCmdToggleWhitespace},
    };
}
