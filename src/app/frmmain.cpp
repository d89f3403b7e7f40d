/*
 * Builds the main window: menus, tool bars, status bar, side panel and the area that holds the
 * documents. Menu and tool-bar actions are tied to string keys, and a click looks its key up among
 * the registered handlers or, for "form:" keys, in FormTargets, so handlers can arrive after the
 * rows. refreshEnableStates takes one snapshot of the active document and applies each action's
 * rule to it. It is called from many signals, and a batch counter folds calls together during
 * larger changes. Closing first asks every question, then shuts the windows.
 */
#include "app/frmmain.h"

#include "app/formtargets.h"
#include "app/menuicons.h"
#include "app/menus_fileeditsearch.h"
#include "app/statusbar.h"
#include "app/toolbars12.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/recentfiles.h"
#include "editor/editorcontrol.h"
#include "editor/editorglobals.h"
#include "document/selectiontransforms.h"
#include "platform/files/paths.h"
#include "platform/text/textfile.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/firstfield.h"
#include "platform/windows/focuskeys.h"
#include "platform/windows/toolbarkeys.h"
#include "platform/windows/windowrules.h"
#include "settings/registrylayout.h"
#include "settings/regsettings.h"
#include "syntax/languageforfile.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStringListModel>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace vm::app;

namespace {
// Set at the start of the constructor, so code called while the frame is being built already finds
// it; the destructor clears it.
frmMain* g_mainWindow = nullptr;

// The object names are the keys under which addMenuRows finds these menus. The order here is the
// order on the menu bar.
const MenuTop kTopMenus[] = {
    {"mnuFileTop", "&File"},     {"mnuEditTop", "&Edit"},     {"mnuSearchTop", "&Search"},
    {"mnuInsertTop", "&Insert"}, {"mnuFormatTop", "F&ormat"}, {"mnuViewTop", "&View"},
    {"mnuToolsTop", "&Tools"},   {"mnuWindowTop", "&Window"}, {"mnuHelpTop", "&Help"},
};

}

frmMain* mainWindow() { return g_mainWindow; }

frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
{
    g_mainWindow = this;
    ++m_refreshBatches; // the refresh at the end covers everything built here
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Velmorane"));
    // In place before the first show, which fits this size to the screen like any window's.
    vm::installWindowRules();
    resize(1000, 700);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    picBar = new QWidget(m_splitter);
    picBar->setObjectName(QStringLiteral("picBar"));
    picBar->setAccessibleName(QStringLiteral("Tag panel"));
    auto* panelLayout = new QVBoxLayout(picBar);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    // Hidden explicitly, because tagPanelVisible() tests exactly this state.
    picBar->hide();
    m_area = new QMdiArea(m_splitter);
    m_area->setObjectName(QStringLiteral("mdiArea"));
    m_area->setViewMode(QMdiArea::SubWindowView);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_splitter->addWidget(picBar);
    m_splitter->addWidget(m_area);
    // Index 1 is the document area: it takes the extra width when the window grows, while the side
    // panel keeps its own.
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({220, 780});
    setCentralWidget(m_splitter);

    m_phpFunctions = new QStringListModel(this);
    m_phpSignatures = new QStringListModel(this);

    // The host has to exist before buildStatusBar, which reads the panel texts from it, and before
    // any refresh, which asks it for the active document.
    m_host = new DocumentHost(m_area, this);
    m_host->windowIcon = programIcon(ImageList::ToolBar, 72);

    buildStatusBar();
    buildMenus();
    buildToolbars();

    connect(m_host, &DocumentHost::documentStateChanged, this, &frmMain::refreshEnableStates);
    connect(m_host, &DocumentHost::documentCountChanged, this, &frmMain::refreshEnableStates);
    connect(m_host, &DocumentHost::editMenuRequested, this, [this](const QPoint& at) {
        refreshEnableStates();
        if (QMenu* edit = menu(QStringLiteral("mnuEditTop")))
            edit->popup(at);
    });
    connect(m_host, &DocumentHost::tagPanelToggleRequested, this, [this] { setTagPanelVisible(!tagPanelVisible()); });
    // An opener registered or removed at any time later thus enables or disables its rows without
    // further work by the part that registers it.
    connect(&FormTargets::instance(), &FormTargets::changed, this, &frmMain::refreshEnableStates);
    // Queued: the editors' cached "clipboard holds text" is dropped by a handler connected
    // later, on first use, and must be gone before Paste is decided.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &frmMain::refreshEnableStates,
            Qt::QueuedConnection);
    connect(&RecentFilesNotifier::instance(), &RecentFilesNotifier::changed, this, &frmMain::rebuildRecentMenu);
    // The editor reports selection changes late (on its next update): bring the enable
    // states up to date before a key is matched against the shortcuts.
    qApp->installEventFilter(this);
    // F6 goes round the tool bars, the side panel and the document; Ctrl+Tab leaves any text box.
    vm::installPaneCycle(this, [this] {
        return QList<QWidget*>{Toolbar1, Toolbar2, findChild<QToolBar*>(QStringLiteral("Toolbar4")), picBar, ActiveForm()};
    });
    vm::installTextBoxFocusKeys();
    vm::installFirstFieldFocus();
    // The counter is back at zero, so the next call does the work. All the earlier calls made
    // during construction only marked a refresh as due.
    --m_refreshBatches;
    refreshEnableStates();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    // Installed on the application, this sees the events of all its objects, so the cheap type
    // test comes first. Qt sends ShortcutOverride before it matches shortcuts, and a disabled
    // action's shortcut does not fire. Keys pressed in other windows are left out, and the event
    // is not consumed.
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window() == this)
        refreshEnableStates();
    return QMainWindow::eventFilter(watched, event);
}

frmMain::~frmMain()
{
    // Document windows go before the frame's members they report to.
    m_host->blockSignals(true);
    const QList<QMdiSubWindow*> subs = m_area->subWindowList();
    for (QMdiSubWindow* sub : subs)
        delete sub;
    if (g_mainWindow == this)
        g_mainWindow = nullptr;
}

DocumentWindow* frmMain::ActiveForm() const { return m_host->ActiveForm(); }

// Menus.

void frmMain::buildMenus()
{
    for (const MenuTop& top : kTopMenus) {
        auto* m = menuBar()->addMenu(QString::fromUtf8(top.caption));
        m->setObjectName(QString::fromLatin1(top.objectName));
        m_menus.insert(m->objectName(), m);
        connect(m, &QMenu::aboutToShow, this, [this, m] {
            if (m->objectName() == QLatin1String("mnuEditTop"))
                editMenuAboutToShow();
            // value() returns a copy of the list, so a hook may register another hook while the
            // loop runs. The refresh comes after the hooks because they can change rows or
            // handlers.
            for (const auto& hook : m_openHooks.value(m->objectName()))
                hook();
            refreshEnableStates();
        });
    }
    // This must precede syntaxMenu(): up to here only the top menus exist, and the sub-menu
    // "mnuEdit18" is used below without a null check.
    installFileEditSearch(*this);

    // Edit > Syntax: one exclusive tick.
    QMenu* syntax = syntaxMenu();
    auto* group = new QActionGroup(this);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    int index = 0;
    for (const SyntaxRow& row : syntaxRows()) {
        QAction* a = syntax->addAction(QString::fromUtf8(row.caption));
        a->setObjectName(QStringLiteral("mnuLang%1").arg(index));
        a->setCheckable(true);
        // Without an entry, applyEnable leaves the action alone, so the language rows stay enabled
        // with or without a document. An entry can exist already if a deleted action had the same
        // address.
        m_enable.remove(a);
        group->addAction(a);
        m_actions.insert(a->objectName(), a);
        connect(a, &QAction::triggered, this, [this, index] { chooseLanguage(index); });
        ++index;
    }
    action(QStringLiteral("mnuLang0"))->setChecked(true);
}

QMenu* frmMain::menu(const QString& objectName) const { return m_menus.value(objectName); }
QAction* frmMain::action(const QString& objectName) const { return m_actions.value(objectName); }
QMenu* frmMain::syntaxMenu() const { return menu(QStringLiteral("mnuEdit18")); }

void frmMain::addMenuRows(const QString& menuObjectName, MenuRows rows, const QString& beforeObjectName)
{
    QMenu* top = menu(menuObjectName);
    if (!top)
        return;
    // With an empty or unknown name this is null, and insertAction then appends. Rows put before
    // the same action keep their order. Only depth 0 uses it, since the action sits in the top
    // menu.
    QAction* before = beforeObjectName.isEmpty() ? nullptr : action(beforeObjectName);
    // The menu each depth adds to; a holder opens the level below it.
    QList<QMenu*> levels{top};
    for (size_t i = 0; i < rows.size(); ++i) {
        const MenuRow& row = rows[i];
        // levels holds the open menus from the top down. For depths 0, 1, 1, 0 the first row opens
        // a sub-menu and levels has two entries; the next two rows go into it; the last cuts
        // levels back to one and lands in the top menu. A row deeper than any open level is
        // skipped.
        if (row.depth < 0 || row.depth >= levels.size())
            continue;
        levels.resize(row.depth + 1);
        QMenu* target = levels.at(row.depth);
        // A row without a handler opens a sub-menu, unless it is a plain item that never acts.
        const bool hasChildren = i + 1 < rows.size() && rows[i + 1].depth > row.depth;
        const bool holder = !*row.handler && (hasChildren || row.enable != EnableRule::Never);
        QAction* a = addRow(target, row, holder, row.depth == 0 ? before : nullptr);
        if (a->menu())
            levels.append(a->menu());
    }
    refreshEnableStates();
}

QAction* frmMain::addRow(QMenu* target, const MenuRow& row, bool holder, QAction* before)
{
    const QString name = QString::fromLatin1(row.objectName);
    const QString caption = QString::fromUtf8(row.caption);
    QAction* a = nullptr;
    // Stays empty for separators, sub-menus and plain items; applyEnable then goes by the rule
    // alone.
    QString handlerKey;
    // Tested before holder, because a separator row without a handler can arrive with that flag
    // set.
    if (caption == QLatin1String("-")) {
        a = new QAction(target);
        a->setSeparator(true);
    } else if (holder) {
        auto* sub = new QMenu(caption, target);
        sub->setObjectName(name);
        m_menus.insert(name, sub);
        a = sub->menuAction();
    } else if (!*row.handler) {
        a = new QAction(caption, target);
    } else {
        a = new QAction(caption, target);
        if (*row.shortcut)
            a->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut), QKeySequence::PortableText));
        a->setCheckable(row.checkable);
        handlerKey = QString::fromLatin1(row.handler);
        const QString key = handlerKey;
        // Only the key is captured. The handler is looked up at the click, so it may be registered
        // or replaced after the row was made.
        connect(a, &QAction::triggered, this, [this, key] { runHandler(key); });
    }
    a->setObjectName(name);
    // A whole entry: an action deleted earlier at the same address leaves nothing behind.
    m_enable.insert(a, {row.enable, handlerKey, true});
    target->insertAction(before, a);
    // Object names have to be unique: a second action under the same name replaces the first here,
    // and refreshes no longer reach the first.
    m_actions.insert(name, a);
    // Shortcuts work while the menu bar is closed.
    if (!a->shortcut().isEmpty())
        addAction(a);
    return a;
}

void frmMain::setHandler(const QString& key, std::function<void()> handler)
{
    // A handler already stored under this key is replaced. The refresh enables the rows that were
    // waiting for it.
    m_handlers.insert(key, std::move(handler));
    refreshEnableStates();
}

bool frmMain::hasHandler(const QString& key) const
{
    // Skips the five characters of "form:" and takes the part before the first bar, so
    // "form:frmHW3|text" asks for the target "frmHW3".
    if (key.startsWith(QLatin1String("form:")))
        return hasFormTarget(key.mid(5).section(u'|', 0, 0));
    return m_handlers.contains(key);
}

bool frmMain::runHandler(const QString& key)
{
    // "form:target|argument" opens the target prepared with the argument.
    if (key.startsWith(QLatin1String("form:")))
        return openFormTarget(key.mid(5).section(u'|', 0, 0), key.mid(5).section(u'|', 1));
    const auto it = m_handlers.constFind(key);
    if (it == m_handlers.constEnd())
        return false;
    // Shortcuts can fire between state changes: act only on what the rules allow now.
    refreshEnableStates();
    // Run from a copy, because the handler may call setHandler and so change the table the
    // iterator points into.
    const std::function<void()> handler = it.value();
    handler();
    // The handler may have changed the text, the selection or the active document, on which the
    // rules depend.
    refreshEnableStates();
    return true;
}

void frmMain::setMenuOpenHook(const QString& menuObjectName, std::function<void()> hook)
{
    // Hooks add up: a further call for the same menu does not replace the earlier hook, and they
    // run in the order of registration.
    m_openHooks[menuObjectName].append(std::move(hook));
}

EnableState frmMain::enableState() const
{
    EnableState s;
    s.macros = EditorGlobals::instance().macroCount();
    DocumentWindow* doc = ActiveForm();
    // Without a document only the macro count is filled in; the other fields keep the defaults of
    // EnableState.
    if (!doc)
        return s;
    EditorControl* e = doc->cdm1;
    s.document = true;
    s.dirty = doc->state().Dirty;
    s.selection = e->hasSelectedText();
    s.canUndo = e->CanUndo();
    s.canRedo = e->CanRedo();
    s.canCut = e->CanCut();
    s.canCopy = e->CanCopy();
    s.canPaste = e->CanPaste();
    s.whitespace = e->WhitespaceVisible();
    return s;
}

void frmMain::applyEnable(QAction* a, const EnableState& state) const
{
    if (a->isSeparator())
        return;
    const auto it = m_enable.constFind(a);
    if (it == m_enable.constEnd())
        return;
    // Two conditions must hold: the rule allows the action in this state, and its handler, if it
    // names one, is registered. A Save button with a handler is still disabled while no document
    // is open.
    a->setEnabled(ruleAllows(it->rule, state) && (it->handler.isEmpty() || hasHandler(it->handler)));
}

void frmMain::setRule(QAction* action, EnableRule rule)
{
    // operator[] creates the entry when there is none, and an existing handler key is kept. The
    // ruled mark makes refreshes include a menu action; actions in m_toolActions are refreshed
    // without it.
    EnableEntry& entry = m_enable[action];
    entry.rule = rule;
    entry.ruled = true;
}

void frmMain::setHandlerKey(QAction* action, const QString& key) { m_enable[action].handler = key; }

frmMain::RefreshBatch::RefreshBatch(frmMain& frame) : m_frame(&frame) { ++frame.m_refreshBatches; }

frmMain::RefreshBatch::~RefreshBatch()
{
    // Batches can nest. With two open the counter is 2, and refresh calls only set the due flag;
    // the inner end brings it to 1, the outer to 0, and a single refresh runs if one was asked
    // for.
    if (m_frame && --m_frame->m_refreshBatches == 0 && m_frame->m_refreshDue)
        m_frame->refreshEnableStates();
}

void frmMain::refreshEnableStates()
{
    if (m_refreshBatches > 0) {
        m_refreshDue = true;
        return;
    }
    m_refreshDue = false;
    // Taken once for the whole pass, so that all actions are judged by the same state and the
    // editor is queried only once.
    const EnableState state = enableState();
    for (QAction* a : std::as_const(m_actions)) {
        // value() does not create an entry for an unknown action, which operator[] would do.
        if (m_enable.value(a).ruled)
            applyEnable(a, state);
    }
    for (QAction* a : std::as_const(m_toolActions))
        applyEnable(a, state);
    if (QAction* ws = action(QStringLiteral("mnuEdit16")))
        ws->setChecked(state.whitespace);
}

void frmMain::editMenuAboutToShow()
{
    MarkCurrentLanguage();
}

void frmMain::MarkCurrentLanguage()
{
    DocumentWindow* doc = ActiveForm();
    const QString language = doc ? doc->cdm1->Language() : QString();
    // The first row is the fallback, both without a document and for a language that no row names;
    // the loop therefore starts at 1. Rows are matched by their caption, so captions have to equal
    // the names Language() returns.
    QAction* match = action(QStringLiteral("mnuLang0"));
    for (int i = 1; i < int(syntaxRows().size()); ++i) {
        QAction* a = action(QStringLiteral("mnuLang%1").arg(i));
        if (a && a->text() == language) {
            match = a;
            break;
        }
    }
    if (match)
        match->setChecked(true);
}

void frmMain::chooseLanguage(int index)
{
    const auto rows = syntaxRows();
    if (index < 0 || index >= int(rows.size()))
        return;
    // The tick is set even when no document is open; the next MarkCurrentLanguage puts it back in
    // line with the active document.
    if (QAction* a = action(QStringLiteral("mnuLang%1").arg(index)))
        a->setChecked(true);
    DocumentWindow* doc = ActiveForm();
    if (!doc)
        return;
    doc->cdm1->SetLanguage(QString::fromLatin1(rows[index].language));
    // The name is read back from the editor, so the panel shows the language it reports. Panel 4
    // is also the one whose click opens this menu.
    m_host->setPanelText(4, SyntaxPanelText(doc->cdm1->Language()));
}

// Tool bars.

void frmMain::buildToolbars()
{
    auto addBar = [this](const char* name, const char* title, std::span<const ToolButtonRow> rows) {
        QToolBar* bar = addToolBar(QString::fromLatin1(title));
        bar->setObjectName(QString::fromLatin1(name));
        for (const ToolButtonRow& row : rows) {
            if (row.style == ButtonStyle::Separator) {
                bar->addSeparator();
                continue;
            }
            const QString key = QString::fromLatin1(row.key);
            auto* a = new QAction(programIcon(ImageList::ToolBar, row.image), QString::fromLatin1(row.toolTip), bar);
            a->setObjectName(QStringLiteral("tb_") + key);
            a->setToolTip(QString::fromLatin1(row.toolTip));
            a->setCheckable(row.style == ButtonStyle::Check);
            // The key stored here decides only whether the button is enabled. The click below runs
            // "tb:" plus the row's key in any case, even where later code stores another key for
            // the enable test.
            setHandlerKey(a, QStringLiteral("tb:") + key);
            setRule(a, EnableRule::Always);
            connect(a, &QAction::triggered, this, [this, key] { runHandler(QStringLiteral("tb:") + key); });
            bar->addAction(a);
            m_toolActions.insert(key, a);
        }
        return bar;
    };
    Toolbar1 = addBar("Toolbar1", "Standard", toolbar1Rows());
    Toolbar2 = addBar("Toolbar2", "HTML", toolbar2Rows());
    for (QToolBar* bar : {Toolbar1, Toolbar2})
        vm::letKeysIntoToolBar(bar);

    // Open: a drop-down of the recent files when there are any.
    m_openButton = qobject_cast<QToolButton*>(Toolbar1->widgetForAction(toolAction(QStringLiteral("Open"))));
    m_recentMenu = new QMenu(this);
    m_recentMenu->setObjectName(QStringLiteral("recentFiles"));
    // Filled again on each opening, so the rows are current. The direct call that follows decides
    // whether the button gets a drop-down at all.
    connect(m_recentMenu, &QMenu::aboutToShow, this, &frmMain::rebuildRecentMenu);
    rebuildRecentMenu();

    // Wizards: the button face opens page properties, its arrow the wizard list.
    auto* wizards = new QMenu(this);
    wizards->setObjectName(QStringLiteral("wizardsMenu"));
    static const QHash<QString, QString> wizardTargets{
        {QStringLiteral("w1"), QStringLiteral("frmHW0")},
        {QStringLiteral("w3"), QStringLiteral("frmCSS2")},
        {QStringLiteral("w4"), QStringLiteral("frmMenuWizard")}};
    for (const ToolMenuRow& row : wizardMenuRows()) {
        const QString caption = QString::fromUtf8(row.caption);
        if (caption == QLatin1String("-")) {
            wizards->addSeparator();
            continue;
        }
        QAction* a = wizards->addAction(caption);
        const QString target = wizardTargets.value(QString::fromLatin1(row.key));
        a->setObjectName(QStringLiteral("tb_") + QString::fromLatin1(row.key));
        setHandlerKey(a, QStringLiteral("form:") + target);
        setRule(a, EnableRule::Always);
        // Opens the form directly, with no test for a document, unlike the button face.
        connect(a, &QAction::triggered, this, [target] { openFormTarget(target); });
        m_toolActions.insert(QString::fromLatin1(row.key), a);
    }
    if (auto* button = qobject_cast<QToolButton*>(Toolbar2->widgetForAction(toolAction(QStringLiteral("Wizards"))))) {
        button->setMenu(wizards);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }

    // What the buttons do; rows without a handler stay disabled.
    auto rule = [this](const char* key, EnableRule r) {
        if (QAction* a = toolAction(QString::fromLatin1(key)))
            setRule(a, r);
    };
    // The document is looked up at the click, not when the handler is made, and nothing happens if
    // there is none.
    auto onEditor = [](std::function<void(EditorControl*)> fn) {
        return [fn] {
            if (DocumentWindow* doc = ActiveDocument())
                fn(doc->cdm1);
        };
    };
    // Forwards by key, so the menu handler need not exist yet when the button is set up, and a
    // replacement is picked up.
    auto viaHandler = [this](const QString& handlerKey) { return [this, handlerKey] { runHandler(handlerKey); }; };

    setHandler(QStringLiteral("tb:New"), viaHandler(QStringLiteral("form:frmOther")));
    // The button's enabled state now depends on the form being registered, while its click still
    // goes through "tb:New", which forwards to the same form.
    setHandlerKey(m_toolActions.value(QStringLiteral("New")), QStringLiteral("form:frmOther"));
    setHandler(QStringLiteral("tb:Open"), viaHandler(QStringLiteral("mnuFile_Open")));
    setHandler(QStringLiteral("tb:Save"), [] {
        if (DocumentWindow* doc = ActiveDocument())
            doc->SaveScr();
    });
    rule("Save", EnableRule::Document);
    for (const char* key : {"Print", "PrintPreview"})
        rule(key, EnableRule::Document);
    // These buttons are enabled only once the menu part has registered its print handlers, and
    // then only with a document.
    setHandlerKey(m_toolActions.value(QStringLiteral("Print")), QStringLiteral("mnuFile_Print"));
    setHandlerKey(m_toolActions.value(QStringLiteral("PrintPreview")), QStringLiteral("mnuFile_PP"));
    setHandler(QStringLiteral("tb:Print"), viaHandler(QStringLiteral("mnuFile_Print")));
    setHandler(QStringLiteral("tb:PrintPreview"), viaHandler(QStringLiteral("mnuFile_PP")));
    setHandler(QStringLiteral("tb:Cut"), onEditor([](EditorControl* e) { e->Cut(); }));
    setHandler(QStringLiteral("tb:Copy"), onEditor([](EditorControl* e) { e->Copy(); }));
    setHandler(QStringLiteral("tb:Paste"), onEditor([](EditorControl* e) { e->Paste(); }));
    setHandler(QStringLiteral("tb:Delet"), onEditor([](EditorControl* e) {
        // Deleting is done by replacing the selection with an empty text; the button shares the
        // rule of Cut.
        e->ReplaceSelection(vm::memorybudget::Step::Delete, [](const AskedSelection&) { return QString(); });
    }));
    setHandler(QStringLiteral("tb:Undo"), onEditor([](EditorControl* e) { e->Undo(); }));
    setHandler(QStringLiteral("tb:Redo"), onEditor([](EditorControl* e) { e->Redo(); }));
    setHandler(QStringLiteral("tb:Find"), onEditor([](EditorControl* e) { e->ExecuteCmd(EditorCmdFind); }));
    setHandler(QStringLiteral("tb:Replace"), onEditor([](EditorControl* e) { e->ExecuteCmd(EditorCmdReplace); }));
    rule("Cut", EnableRule::CanCut);
    rule("Copy", EnableRule::CanCopy);
    rule("Paste", EnableRule::CanPaste);
    rule("Delet", EnableRule::CanCut);
    rule("Undo", EnableRule::CanUndo);
    rule("Redo", EnableRule::CanRedo);
    rule("Find", EnableRule::Document);
    rule("Replace", EnableRule::Document);

    // HTML tool bar: the forms of other parts, by target name.
    static const QHash<QString, QString> formButtons{
        {QStringLiteral("Spell"), QStringLiteral("frmRtfSpell")},   {QStringLiteral("FTP"), QStringLiteral("frmFTP2")},
        {QStringLiteral("Tabela"), QStringLiteral("frmHW5")},       {QStringLiteral("InsImage"), QStringLiteral("frmHW1")},
        {QStringLiteral("Mapa"), QStringLiteral("frmPicHotspot")},  {QStringLiteral("Sloj"), QStringLiteral("frmHW9")},
        {QStringLiteral("Boje"), QStringLiteral("frmKolor")}};
    for (auto it = formButtons.cbegin(); it != formButtons.cend(); ++it) {
        QAction* a = toolAction(it.key());
        // The enable test asks for the form's opener and the click uses the "tb:" handler set
        // below. A button whose form is not registered therefore stays disabled.
        setHandlerKey(a, QStringLiteral("form:") + it.value());
        setRule(a, EnableRule::Document);
        const QString target = it.value();
        setHandler(QStringLiteral("tb:") + it.key(), [target] {
            if (ActiveDocument())
                openFormTarget(target);
        });
    }
    // Wizards: its drop-down works without a document, the button face needs one.
    QAction* wizardsButton = toolAction(QStringLiteral("Wizards"));
    // The rule stays at Always from addBar, since disabling the button would also lock its
    // drop-down. The test for a document is made in the handler instead.
    setHandlerKey(wizardsButton, QStringLiteral("form:frmHW0"));
    setHandler(QStringLiteral("tb:Wizards"), [] {
        if (ActiveDocument())
            openFormTarget(QStringLiteral("frmHW0"));
    });
    QAction* link = toolAction(QStringLiteral("Link"));
    setHandlerKey(link, QStringLiteral("form:frmHW3"));
    setRule(link, EnableRule::Document);
    setHandler(QStringLiteral("tb:Link"), [] {
        if (ActiveDocument())
            openFormTarget(QStringLiteral("frmHW3"));
    });
    for (const auto& [key, handler] : {std::pair{"Pismo", "mnuFile_Mail"}, std::pair{"PreviewB", "mnuFile_DV"}}) {
        QAction* a = toolAction(QString::fromLatin1(key));
        setHandlerKey(a, QString::fromLatin1(handler));
        setRule(a, EnableRule::Document);
        setHandler(QStringLiteral("tb:") + QString::fromLatin1(key), viaHandler(QString::fromLatin1(handler)));
    }
    setHandler(QStringLiteral("tb:BrziB"), [this] {
        // The click toggled the button already; the panel follows it. Without a document
        // the click only releases the button.
        QAction* button = toolAction(QStringLiteral("BrziB"));
        if (ActiveForm())
            setTagPanelVisible(button->isChecked());
        else
            button->setChecked(false);
    });
    setHandler(QStringLiteral("tb:Opcije"), [] {
        if (DocumentWindow* doc = ActiveDocument())
            doc->OpcijeSc();
    });
    rule("Opcije", EnableRule::Document);
    // The constructor holds a batch open at this point, so this call only marks the refresh as
    // due.
    refreshEnableStates();
}

QAction* frmMain::toolAction(const QString& key) const { return m_toolActions.value(key); }

void frmMain::SetFormatBandFlag()
{
    auto* bar = findChild<QToolBar*>(QStringLiteral("Toolbar4"));
    // The break puts the bar on a row of its own. Testing for it first makes repeated calls
    // harmless.
    if (bar && !toolBarBreak(bar))
        insertToolBarBreak(bar);
}

void frmMain::rebuildRecentMenu()
{
    // Both are assigned in buildToolbars; the button is null if the bar has no tool button for
    // "Open".
    if (!m_openButton || !m_recentMenu)
        return;
    const QStringList recent = LoadRecentFiles();
    m_recentMenu->clear();
    int n = 1;
    for (const QString& path : recent) {
        QAction* a = m_recentMenu->addAction(path);
        a->setObjectName(QStringLiteral("tbRec%1").arg(n++));
        connect(a, &QAction::triggered, this, [path] {
            // A file that is already open is only brought forward. Otherwise the path moves to the
            // top of the list only after it has opened successfully.
            if (ActivateOpenDocument(path))
                return;
            if (OpenFileInNewDocument(path))
                MoveRecentFileToTop(path);
        });
    }
    if (recent.isEmpty()) {
        // Without recent files the menu is detached and the popup mode reset, so the button is a
        // plain Open button without an arrow.
        m_openButton->setMenu(nullptr);
        m_openButton->setPopupMode(QToolButton::DelayedPopup);
    } else if (m_openButton->menu() != m_recentMenu) {
        m_openButton->setMenu(m_recentMenu);
        m_openButton->setPopupMode(QToolButton::MenuButtonPopup);
    }
}

// Status bar.

void frmMain::buildStatusBar()
{
    statusBar()->setObjectName(QStringLiteral("SB1"));
    SB1 = new StatusBarPanels(statusBar());
    // The signal connected below reports only later changes, so the present texts are copied
    // first. Panels are numbered from 1.
    for (int i = 1; i <= 4; ++i)
        SB1->setPanel(i, m_host->panelText(i), false);
    connect(m_host, &DocumentHost::panelTextChanged, SB1, &StatusBarPanels::setPanel);
    connect(SB1, &StatusBarPanels::panelClicked, this, [this](int panel, const QPoint& at) {
        if (panel == 3) {
            OsveziKB();
        } else if (panel == 4) {
            // The menu is opened here without the Edit menu, whose opening otherwise sets the
            // tick, so it has to be set first.
            MarkCurrentLanguage();
            syntaxMenu()->popup(at);
        }
    });
}

void frmMain::OsveziKB()
{
    DocumentWindow* doc = ActiveForm();
    if (!doc)
        return;
    doc->refreshSizePanel();
}

// Tag panel.

void frmMain::setTagPanelWidget(QWidget* widget)
{
    auto* layout = picBar->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        // takeAt hands over the layout item but not the widget, so both are released. deleteLater
        // lets the old widget finish an event it may be handling. The new widget must be a
        // different one; null just empties the panel.
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    if (widget)
        layout->addWidget(widget);
}

// isHidden reports the panel's own setting, where isVisible would also be false while the main
// window is not shown.
bool frmMain::tagPanelVisible() const { return !picBar->isHidden(); }

QStringListModel* frmMain::phpFunctions() const
{
    // The lists are read on first use, so starting the program does not wait for the files.
    readPhpLists();
    return m_phpFunctions;
}

QStringListModel* frmMain::phpSignatures() const
{
    readPhpLists();
    return m_phpSignatures;
}

void frmMain::readPhpLists() const
{
    if (m_phpListsRead)
        return;
    // Set before reading: the files are tried once, and a failed read is not repeated in this
    // window's lifetime.
    m_phpListsRead = true;
    const QDir data(vm::paths::programDataDir());
    m_phpFunctions->setStringList(LoadFileIntoList(data.filePath(QStringLiteral("phpfunc.dat"))));
    m_phpSignatures->setStringList(LoadFileIntoList(data.filePath(QStringLiteral("phpvred.dat"))));
}

void frmMain::setTagPanelVisible(bool visible)
{
    // Only this path saves the choice; showTagPanel changes the display and leaves the stored
    // setting as it is.
    vm::SaveRegSetting(vm::reg::App, vm::reg::SectionData, vm::reg::TagPanel, vm::regBoolText(visible));
    showTagPanel(visible);
}

void frmMain::showTagPanel(bool visible)
{
    picBar->setVisible(visible);
    // Both the menu row and the button follow the panel, whichever of them caused the change.
    // setChecked does not emit triggered, so this does not come back into their handlers.
    if (QAction* view = action(QStringLiteral("mnuView1")))
        view->setChecked(visible);
    if (QAction* button = toolAction(QStringLiteral("BrziB")))
        button->setChecked(visible);
    emit tagPanelVisibilityChanged(visible);
}

// Keys, hand-over and close.

void frmMain::Unregisterdugme()
{
    EditorGlobals::instance().unbindUnboundEditorCommands();
}

bool frmMain::openHandedOverFile(const QString& path)
{
    // Open documents are tried first, so one whose file has since disappeared from disk is still
    // activated instead of being reported as missing.
    bool ok = ActivateOpenDocument(path);
    // The path came from another start, perhaps a file manager's: the message names it.
    if (!ok && !QFileInfo::exists(path))
        vm::dialogs().message(this, vm::MsgIcon::Critical, vm::MsgButtons::OK, QStringLiteral("Open File Error"),
                              QStringLiteral("File not found: %1").arg(QDir::toNativeSeparators(path)));
    else if (!ok)
        ok = OpenFileInNewDocument(path) != nullptr;
    // The window comes to the front after a failure too; the result says only whether the document
    // is there.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    return ok;
}

void frmMain::addCloseQuery(QObject* owner, std::function<bool()> ask)
{
    // A query lives as long as its owner. If the owner is a widget, it is asked only while
    // visible; any other object is asked each time. Returning false stops the closing.
    m_closeQueries.append({owner, std::move(ask)});
}

void frmMain::closeEvent(QCloseEvent* event)
{
    m_closing = true;
    const auto refuse = [&] {
        m_closing = false;
        event->ignore();
    };
    m_closeQueries.removeIf([](const CloseQuery& q) { return q.owner.isNull(); });
    // Guarded pointers, because a widget that agreed may be destroyed while a later question is
    // waiting for its answer.
    QList<QPointer<QWidget>> agreed;
    // Loops over a copy, since a question may add queries; an owner destroyed in the meantime is
    // tested for inside the loop.
    for (const CloseQuery& query : QList<CloseQuery>(m_closeQueries)) {
        auto* widget = qobject_cast<QWidget*>(query.owner.data());
        if (query.owner.isNull() || (widget && !widget->isVisible()))
            continue;
        if (!query.ask())
            return refuse();
        if (widget)
            agreed.append(widget);
    }
    const QList<DocumentWindow*> docs = m_host->documentWindows();
    for (DocumentWindow* doc : docs) {
        // Closed under an earlier question: asked about already.
        if (doc->isClosed())
            continue;
        // Brought to the front so that the user sees which document the question is about.
        m_host->activate(doc);
        if (!doc->queryClose())
            return refuse();
    }
    for (const QPointer<QWidget>& widget : agreed) {
        if (widget)
            widget->hide();
    }
    // Sent when all have agreed and before the document windows are told to close, so listeners
    // can still reach them.
    emit closeProceeding();
    for (DocumentWindow* doc : docs)
        doc->setCloseConfirmed(true);
    m_area->closeAllSubWindows();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // By default Qt quits only when the last visible window without a parent has closed, so a
        // remaining one could keep the program running.
        if (w != this && w->isVisible())
            w->close();
    }
    event->accept();
}
