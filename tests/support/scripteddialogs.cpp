/*
 * Answers dialog requests from a queue of expectations instead of opening windows. The expect
 * calls append to the queue; each service call packs what it was asked into a Request and gives it
 * to take(), which logs it, compares it with the head of the queue and either hands that entry out
 * or reports a mismatch. The service call then turns the entry, or the lack of one, into its
 * answer. Scripts that are alive together are linked through m_previous, and a shared list lets a
 * dying script mend the links of the others.
 */
#include "support/scripteddialogs.h"

#include <QTest>

#include <utility>

namespace vm::test {

namespace {
const char* kindName(ScriptedDialogs::Kind kind)
{
    // Indexed by the value of Kind, so the names must stay in the order of that enum, one for each
    // value.
    static const char* const names[] = {"message box", "input box", "Open dialog", "Save dialog", "folder dialog",
                                        "colour dialog", "font dialog", "print dialog", "page setup dialog"};
    return names[int(kind)];
}
}

namespace {
// The scripts alive, in the order they were made.
QList<ScriptedDialogs*>& liveScripts()
{
    // First used inside a script's constructor, so the list is complete before the static fallback
    // script is and is destroyed after it; that script's destructor still needs it.
    static QList<ScriptedDialogs*> scripts;
    return scripts;
}
}

// The service in use is remembered before setDialogs() puts this script in its place; read
// afterwards, it would be this script itself.
ScriptedDialogs::ScriptedDialogs()
    : m_mismatch([](const QString& text) { QTest::qFail(qPrintable(text), __FILE__, __LINE__); })
    , m_previous(&vm::dialogs())
{
    vm::setDialogs(this);
    liveScripts().append(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    // A script may die before the one made after it (a test replacing its script): the later
    // one then falls back to what this one replaced, never to this one.
    liveScripts().removeOne(this);
    // Say A was made over the real service and B over A. When A dies first, B's m_previous changes
    // from A to the real service, so B later restores that and not a dead object.
    for (ScriptedDialogs* later : liveScripts())
        if (later->m_previous == this)
            later->m_previous = m_previous;
    // A script that is not the current service leaves the current one installed.
    if (&vm::dialogs() == this)
        vm::setDialogs(m_previous);
}

void ScriptedDialogs::installFallback()
{
    // Any script already in use reports unscripted dialogs too, so the empty one must not be put
    // over it.
    if (dynamic_cast<ScriptedDialogs*>(&vm::dialogs()))
        return;
    static ScriptedDialogs fallback;   // answers nothing: every request fails the running test
}

// Fills in the two fields that take() compares; the caller adds the answer for its kind.
ScriptedDialogs::Expectation ScriptedDialogs::expectation(Kind kind, const QString& contains)
{
    Expectation e;
    e.kind = kind;
    e.contains = contains;
    return e;
}

void ScriptedDialogs::setMismatchHandler(std::function<void(const QString&)> handler) { m_mismatch = std::move(handler); }

QStringList ScriptedDialogs::messageTexts() const
{
    QStringList texts;
    for (const Request& r : m_requests)
        if (r.kind == Kind::Message)
            texts << r.text;
    return texts;
}

void ScriptedDialogs::expectMessage(vm::MsgAnswer answer, const QString& textContains)
{
    Expectation e = expectation(Kind::Message, textContains);
    e.answer = answer;
    m_expected << e;
}

// The answer is not known yet: message() works it out from the request's own default button when
// the box is asked for.
void ScriptedDialogs::expectDefaultAnswer(const QString& textContains)
{
    Expectation e = expectation(Kind::Message, textContains);
    e.byDefault = true;
    m_expected << e;
}

// std::nullopt scripts a cancelled box, while an empty string is an accepted, empty text.
void ScriptedDialogs::expectInput(std::optional<QString> answer, const QString& promptContains)
{
    Expectation e = expectation(Kind::Input, promptContains);
    e.text = std::move(answer);
    m_expected << e;
}

void ScriptedDialogs::expectOpenFile(const QStringList& files, int filterIndex)
{
    Expectation e = expectation(Kind::OpenFile, QString());
    e.files = files;
    e.filterIndex = filterIndex;
    m_expected << e;
}

void ScriptedDialogs::expectSaveFile(const QString& file, int filterIndex)
{
    Expectation e = expectation(Kind::SaveFile, QString());
    // An empty name leaves the list empty, which fileAnswer() turns into a result that is not
    // accepted.
    if (!file.isEmpty())
        e.files = {file};
    e.filterIndex = filterIndex;
    m_expected << e;
}

void ScriptedDialogs::expectFolder(const QString& folder)
{
    Expectation e = expectation(Kind::Folder, QString());
    e.text = folder;
    m_expected << e;
}

void ScriptedDialogs::expectColor(std::optional<QColor> answer)
{
    Expectation e = expectation(Kind::Color, QString());
    e.color = answer;
    m_expected << e;
}

void ScriptedDialogs::expectFont(std::optional<QFont> answer)
{
    Expectation e = expectation(Kind::Font, QString());
    e.font = answer;
    m_expected << e;
}

void ScriptedDialogs::expectPrint(bool accept)
{
    Expectation e = expectation(Kind::Print, QString());
    e.accept = accept;
    m_expected << e;
}

void ScriptedDialogs::expectPageSetup(bool accept)
{
    Expectation e = expectation(Kind::PageSetup, QString());
    e.accept = accept;
    m_expected << e;
}

// A mismatch leaves the expectation in the queue: pending() still counts it, and the next request
// is compared with it again.
std::optional<ScriptedDialogs::Expectation> ScriptedDialogs::take(const Request& request)
{
    // Logged before any check, so requests() also holds the requests that did not match.
    m_requests << request;
    // Only message and input requests carry a text. The others are quoted by their title, which
    // print and page setup leave empty.
    const QString quoted = request.text.isEmpty() ? request.title : request.text;
    if (m_expected.isEmpty()) {
        m_mismatch(QStringLiteral("Unscripted %1: \"%2\"").arg(QLatin1String(kindName(request.kind)), quoted));
        return std::nullopt;
    }
    const Expectation& next = m_expected.first();
    const QString haystack = request.kind == Kind::Message || request.kind == Kind::Input ? request.text : request.title;
    if (next.kind != request.kind || (!next.contains.isEmpty() && !haystack.contains(next.contains))) {
        m_mismatch(QStringLiteral("Unexpected %1: \"%2\" (the script expected a %3%4)")
                       .arg(QLatin1String(kindName(request.kind)), quoted, QLatin1String(kindName(next.kind)),
                            next.contains.isEmpty() ? QString()
                                                    : QStringLiteral(" containing \"%1\"").arg(next.contains)));
        return std::nullopt;
    }
    // The entry leaves the queue before its action runs, because a dialog opened by that action
    // enters take() again and must meet the next expectation. It is held by value, so changes to
    // the queue meanwhile do not touch it. The exchange empties the stored action, so the entry
    // returned no longer carries it.
    Expectation taken = m_expected.takeFirst();
    if (taken.meanwhile)
        std::exchange(taken.meanwhile, {})();
    return taken;
}

// Attaches to the expectation added last, so it belongs right after the expect call it goes with.
// A second call for the same expectation replaces the first action.
void ScriptedDialogs::whileAsked(std::function<void()> action)
{
    if (m_expected.isEmpty())
        m_mismatch(QStringLiteral("whileAsked() before any expectation"));
    else
        m_expected.last().meanwhile = std::move(action);
}

vm::MsgAnswer ScriptedDialogs::message(QWidget* parent, const vm::MessageRequest& request)
{
    Request r;
    r.kind = Kind::Message;
    r.parent = parent;
    r.title = request.title;
    r.text = request.text;
    r.icon = request.icon;
    r.buttons = request.buttons;
    r.defaultAnswer = vm::defaultAnswer(request);
    const auto e = take(r);
    if (e)
        return e->byDefault ? r.defaultAnswer : e->answer;
    // Reached only after a mismatch. The answer must be one the box could give: a Yes/No box has
    // no Cancel, so it gets No.
    switch (request.buttons) {
    case vm::MsgButtons::OK: return vm::MsgAnswer::OK;
    case vm::MsgButtons::YesNo: return vm::MsgAnswer::No;
    case vm::MsgButtons::AbortRetryIgnore: return vm::MsgAnswer::Abort;
    default: return vm::MsgAnswer::Cancel;
    }
}

std::optional<QString> ScriptedDialogs::input(QWidget*, const QString& prompt, const QString& title,
                                              const QString& defaultText)
{
    Request r;
    r.kind = Kind::Input;
    r.title = title;
    r.text = prompt;
    r.defaultText = defaultText;
    const auto e = take(r);
    return e ? e->text : std::nullopt;
}

namespace {
ScriptedDialogs::Request fileRequest(ScriptedDialogs::Kind kind, const vm::FileDialogRequest& request)
{
    ScriptedDialogs::Request r;
    r.kind = kind;
    r.title = request.title;
    r.filter = request.filter;
    r.directory = request.directory;
    r.fileName = request.fileName;
    return r;
}

// Accepted means at least one file: {"a.txt"} is accepted, an empty list is a cancel. The filter
// index is passed on in both cases.
vm::FileDialogResult fileAnswer(const QStringList& files, int filterIndex)
{
    vm::FileDialogResult result;
    result.accepted = !files.isEmpty();
    result.files = files;
    result.filterIndex = filterIndex;
    return result;
}
}

vm::FileDialogResult ScriptedDialogs::openFile(QWidget*, const vm::FileDialogRequest& request)
{
    const auto e = take(fileRequest(Kind::OpenFile, request));
    return e ? fileAnswer(e->files, e->filterIndex) : vm::FileDialogResult{};
}

vm::FileDialogResult ScriptedDialogs::saveFile(QWidget*, const vm::FileDialogRequest& request)
{
    const auto e = take(fileRequest(Kind::SaveFile, request));
    return e ? fileAnswer(e->files, e->filterIndex) : vm::FileDialogResult{};
}

QString ScriptedDialogs::folder(QWidget*, const QString& title, const QString& directory, const QString& root)
{
    Request r;
    r.kind = Kind::Folder;
    r.title = title;
    r.directory = directory;
    r.root = root;
    const auto e = take(r);
    // expectFolder() sets the text even for a cancel, as an empty string, so a cancel and a
    // mismatch both give an empty path.
    return e ? e->text.value_or(QString()) : QString();
}

// The initial colour does not go into the request, so a test cannot check it through requests();
// font() leaves out its initial font likewise.
std::optional<QColor> ScriptedDialogs::color(QWidget*, const QColor&, const QString& title)
{
    Request r;
    r.kind = Kind::Color;
    r.title = title;
    const auto e = take(r);
    return e ? e->color : std::nullopt;
}

std::optional<QFont> ScriptedDialogs::font(QWidget*, const QFont&, const QString& title)
{
    Request r;
    r.kind = Kind::Font;
    r.title = title;
    const auto e = take(r);
    return e ? e->font : std::nullopt;
}

// The request holds only its kind, so just the order of the dialogs is checked, and the printer is
// left untouched. A mismatch counts as refused.
bool ScriptedDialogs::print(QWidget*, QPrinter&)
{
    Request r;
    r.kind = Kind::Print;
    const auto e = take(r);
    return e && e->accept;
}

bool ScriptedDialogs::pageSetup(QWidget*, QPrinter&)
{
    Request r;
    r.kind = Kind::PageSetup;
    const auto e = take(r);
    return e && e->accept;
}

}
