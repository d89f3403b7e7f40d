#pragma once

#include "editor/languagedefinition.h"

#include <QByteArray>
#include <QHash>
#include <QKeyCombination>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class CompiledLanguage;

// One key binding: a key combination that runs an editor command.
struct EditorHotKey {
    QKeyCombination key;
    int command = 0;
    friend bool operator==(const EditorHotKey& a, const EditorHotKey& b)
    {
        return a.key == b.key && a.command == b.command;
    }
};

// One recorded step of a quick macro: a Scintilla message, or a facade command (message 0).
struct EditorMacroStep {
    quint32 message = 0;   // Scintilla message number, 0 for a facade command
    quint32 parameter = 0; // wParam, or the facade command number
    QByteArray text;       // the text argument of the message, if any
    friend bool operator==(const EditorMacroStep&, const EditorMacroStep&) = default;
};
using EditorMacro = QList<EditorMacroStep>;

// Which definition procedures have registered their language this run. The flag is set
// only after the language was built and added, so a failed definition is tried again.
class RegisteredOnceFlags {
public:
    bool isSet(const QString& name) const { return m_set.contains(name.toLower()); }
    void set(const QString& name) { m_set.insert(name.toLower()); }
    void clear() { m_set.clear(); }

private:
    QSet<QString> m_set;
};

// The editors' application-wide object: language registry, key table and quick macros.
// One per process (instance()); tests make a fresh one with resetInstance().
class EditorGlobals : public QObject {
    Q_OBJECT
public:
    static constexpr int MacroSlots = 10;
    static constexpr std::array<int, 7> UnboundEditorCommands{197, 140, 198, 161, 129, 139, 160};

    static EditorGlobals& instance();
    static void resetInstance();

    // Languages. Names compare case-insensitively and read back as registered.
    bool AddEditorLanguage(const QString& name, const EditorLanguageDefinition& definition,
                           QString* error = nullptr);
    // Builds and adds a language unless its flag is set; the flag is set only on success.
    bool registerOnce(const QString& name, const std::function<EditorLanguageDefinition()>& build);
    RegisteredOnceFlags& registeredOnceFlags() { return m_registeredOnce; }
    std::shared_ptr<const CompiledLanguage> language(const QString& name) const;
    QString registeredName(const QString& name) const; // "" when not registered
    QStringList languageNames() const;
    int languageBuildCount(const QString& name) const; // how often a name was (re)built

    // Key table, shared by every editor.
    QByteArray GetHotKeyTable() const;
    bool SetHotKeyTable(const QByteArray& table, QString* reason = nullptr);
    int GetCommandHotKeyCount(int command) const;
    QKeyCombination GetCommandHotKey(int command, int index) const;
    bool UnregisterHotKey(QKeyCombination key);
    bool RegisterHotKey(QKeyCombination key, int command);
    void unbindUnboundEditorCommands();
    const QList<EditorHotKey>& bindings() const { return m_bindings; }
    void setBindings(const QList<EditorHotKey>& bindings);
    int commandForKey(QKeyCombination key) const; // 0 when unbound
    static QList<EditorHotKey> defaultBindings();
    void restoreDefaultKeys();

    // Quick macros: ten slots, filled in order.
    int macroCount() const { return int(m_macros.size()); }
    const QList<EditorMacro>& macros() const { return m_macros; }
    bool addMacro(const EditorMacro& macro); // false when all slots are in use
    bool deleteMacro(int index);
    void setMacros(const QList<EditorMacro>& macros);

    // Last search, shared by every editor so Find Next works after switching documents.
    struct Search {
        QString text;
        QString replacement;
        bool matchCase = false;
        bool wholeWord = false;
        bool regularExpression = false;
        bool forward = true;
        bool wrap = true;
    };
    Search& lastSearch() { return m_search; }

    // Bytes of the key table last installed from the store, so a reload can be skipped.
    QByteArray lastInstalledTable;

signals:
    void keyTableChanged();
    void languagesChanged(const QString& name);

private:
    EditorGlobals();

    struct LanguageEntry {
        QString name;
        EditorLanguageDefinition definition;
        mutable std::shared_ptr<const CompiledLanguage> compiled; // built by language()
        int builds = 0;
    };
    QHash<QString, LanguageEntry> m_languages; // key: lower-case name
    RegisteredOnceFlags m_registeredOnce;
    QList<EditorHotKey> m_bindings;
    QList<EditorMacro> m_macros;
    Search m_search;
};
