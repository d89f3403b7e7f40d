/*
 * Lets a copy of a document's text be spell-checked in its own window and written back over the
 * stretch it came from. create makes the copy on a worker, fills the box and records what each
 * replacement character stands for; the constructor marks the source range. Start runs the checker
 * on the box, and finishCheck clears up after it. Apply writes if the document is still open and
 * the range unedited, first restoring the held bytes, then the line ends.
 */
#include "proofing/spelling/frmrtfspell.h"

#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorcontrol.h"
#include "platform/text/charsets.h"
#include "platform/text/pagetext.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/workprogress.h"
#include "proofing/spelling/boxtext.h"
#include "proofing/spelling/spellingcheckerform2.h"
#include "proofing/spelling/trackedrange.h"
#include "proofing/toolwindow.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace vm::proofing {

namespace {
// A QPointer, so it turns null when the closed window is deleted and the next showFor makes a new
// one.
QPointer<frmRtfSpell> g_instance;
const QString kTitle = QStringLiteral("Spelling");

QString plainText(QString text)
{
    // Pairs go first: replacing lone carriage returns before them would turn each CRLF into two
    // line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}
}

ShownCopy shownCopy(const QString& text)
{
    ShownCopy copy{EditorControl::shownOutside(text), {}};
    // With nothing replaced there is nothing to restore, and the empty boxes tell
    // withHeldBytesBack to return the edited text as it is.
    if (copy.shown == text)
        return copy;
    // Boxes marked apart from a U+FFFD the text holds as a character, by a noncharacter the
    // text does not hold (past U+FDD0 and U+FDD1, which Qt's text documents keep for frames).
    char16_t marker = 0xFDD2;
    while (marker < 0xFDEF && text.contains(QChar(marker)))
        ++marker;
    if (text.contains(QChar(marker)))
        return copy;
    QList<QByteArray> held;
    const QString marked =
        QString::fromUtf8(vm::charsets::withHeldAs(text.toUtf8(), QString(QChar(marker)).toUtf8(), false, &held));
    // Walks both kinds in text order, so boxes[k] belongs to the k-th U+FFFD of the shown text.
    // For a held byte, then a typed U+FFFD, boxes is the byte's text followed by U+FFFD itself.
    qsizetype next = 0;
    for (const QChar c : marked) {
        if (c == QChar(0xFFFD))
            copy.boxes << QString(c);
        else if (c == QChar(marker))
            copy.boxes << QString::fromUtf8(held.value(next++));
    }
    return copy;
}

QString withHeldBytesBack(const QString& edited, const ShownCopy& copy)
{
    if (copy.boxes.isEmpty())
        return edited;
    QList<qsizetype> at;
    for (qsizetype i = 0; i < edited.size(); ++i)
        if (edited[i] == QChar(0xFFFD))
            at << i;
    const QStringList& boxes = copy.boxes;
    QStringList given(at.size(), QString(QChar(0xFFFD)));
    if (at.size() == boxes.size()) {
        given = boxes;
    } else {
        // A U+FFFD typed or deleted: only those before and after the change are known.
        const QString& shown = copy.shown;
        const qsizetype most = std::min(shown.size(), edited.size());
        qsizetype start = 0;
        while (start < most && shown[start] == edited[start])
            ++start;
        qsizetype end = 0;
        // The suffix may not reach into the prefix, so no character counts for both. With shown
        // a?b?c and edited a?bc, where ? is U+FFFD, start is 3 and end is 1: the remaining one at
        // offset 1 lies in the prefix and gets boxes[0].
        while (end < most - start && shown[shown.size() - 1 - end] == edited[edited.size() - 1 - end])
            ++end;
        for (qsizetype k = 0; k < at.size() && at[k] < start && k < boxes.size(); ++k)
            given[k] = boxes[k];
        // Counted from the back, since a change in the middle shifts the indexes of what follows
        // but not their distance from the end.
        for (qsizetype k = 0; k < at.size() && at[at.size() - 1 - k] >= edited.size() - end && k < boxes.size(); ++k)
            given[at.size() - 1 - k] = boxes[boxes.size() - 1 - k];
    }
    QString out;
    out.reserve(edited.size());
    qsizetype from = 0;
    for (qsizetype k = 0; k < at.size(); ++k) {
        out += QStringView(edited).sliced(from, at[k] - from);
        out += given[k];
        // Skips the single U+FFFD in edited; what replaced it may have another length, which is
        // why positions are taken from edited and not from out.
        from = at[k] + 1;
    }
    out += QStringView(edited).sliced(from);
    return out;
}

QString textForDocument(const QString& boxText, const QString& lineEnd)
{
    QString text = boxText;
    if (lineEnd != QLatin1String("\n"))
        text.replace(QLatin1Char('\n'), lineEnd);
    return text;
}

frmRtfSpell* frmRtfSpell::create(DocumentWindow* doc, QWidget* parent)
{
    // The checked copy goes back over the stretch it came from.
    if (!doc || !doc->cdm1->PlainSelectionFor(QStringLiteral("Spelling")))
        return nullptr;
    // A large page's copy is made on a worker and goes into the box a piece at a time, under one
    // progress window that answers all along.
    const QString label = QStringLiteral("Copying the text into the Spelling window...");
    vm::WorkProgress progress(doc->cdm1, label, true);
    ShownCopy copy;
    // The worker fills the local copy by reference. Line breaks are made single before shownCopy,
    // so the shown text agrees with what boxText later reads from the box.
    if (!doc->cdm1->WorkApart(
            vm::memorybudget::Step::Spelling, EditorControl::Copied::SelectionElsePage, label,
            [&copy](const QByteArray& text, const std::atomic<bool>&) { copy = shownCopy(plainText(vm::pagetext::text(text))); },
            nullptr, &progress))
        return nullptr;
    // The unique_ptr deletes the window if filling is refused; release hands ownership to the
    // caller.
    auto window = std::unique_ptr<frmRtfSpell>(new frmRtfSpell(doc, parent));
    if (!fillBox(window->rtf1, copy.shown, progress))
        return nullptr;
    window->m_copy = std::move(copy);
    // textChanged was connected by the constructor, so filling the box can have enabled Apply; it
    // waits for a real edit.
    window->Command2->setEnabled(false);
    return window.release();
}

frmRtfSpell::frmRtfSpell(DocumentWindow* doc, QWidget* parent) : QDialog(parent), m_doc(doc)
{
    setWindowTitle(kTitle);
    rtf1 = new QPlainTextEdit;
    rtf1->setAccessibleName(QStringLiteral("Text"));
    rtf1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Check1 = new QCheckBox(QStringLiteral("&WardWrap"));
    Check1->setAccessibleName(QStringLiteral("WardWrap"));
    Command1 = new QPushButton(QStringLiteral("&Start"));
    Command2 = new QPushButton(QStringLiteral("&Apply"));
    Command3 = new QPushButton(QStringLiteral("Cancel"));
    auto* row = new QHBoxLayout;
    row->addWidget(Check1);
    row->addStretch();
    for (QPushButton* b : {Command1, Command2, Command3}) {
        b->setAccessibleName(b->text().remove(QLatin1Char('&')));
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rtf1, 1);
    layout->addLayout(row);
    resize(560, 380);

    connect(Check1, &QCheckBox::toggled, this, [this](bool on) {
        rtf1->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    });
    connect(rtf1, &QPlainTextEdit::textChanged, this, [this] { Command2->setEnabled(true); });
    connect(Command1, &QPushButton::clicked, this, &frmRtfSpell::PocniSpl);
    connect(Command2, &QPushButton::clicked, this, &frmRtfSpell::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &QDialog::reject);

    Check1->setChecked(true);
    EditorControl* editor = doc->cdm1;
    const bool whole = !editor->hasSelectedText();
    // Read from the editor again, after the copy was made, so the selection must still be the
    // copied one at this point.
    const long start = whole ? 0 : editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long end = whole ? editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH)
                           : editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    m_range = new TrackedRange(editor, start, end, whole);
}

frmRtfSpell::~frmRtfSpell()
{
    delete m_range;
}

frmRtfSpell* frmRtfSpell::instance() { return g_instance; }

frmRtfSpell* frmRtfSpell::showFor(DocumentWindow* doc)
{
    if (!doc)
        return nullptr;
    // An open window is brought forward with the copy it already holds, even if doc is another
    // document.
    if (!g_instance) {
        g_instance = create(doc, mainFrame());
        if (!g_instance)
            return nullptr;
        g_instance->setAttribute(Qt::WA_DeleteOnClose);
    }
    g_instance->show();
    g_instance->raise();
    g_instance->activateWindow();
    return g_instance;
}

void frmRtfSpell::warn(const QString& text)
{
    vm::dialogs().message(this, vm::MsgIcon::Exclamation, vm::MsgButtons::OK, kTitle, text);
}

void frmRtfSpell::PocniSpl()
{
    if (rtf1->document()->isEmpty()) {
        vm::dialogs().message(this, vm::MsgIcon::Information, vm::MsgButtons::OK, kTitle,
                              QStringLiteral("The spelling check is complete."));
        return;
    }
    if (m_checker)
        return;
    // The check reads a copy of the box's text, and lays its longest paragraph out again to show
    // what it found: asked first.
    if (const qint64 units = rtf1->document()->characterCount(); units >= vm::memorybudget::askedFrom) {
        qint64 longest = 0;
        for (QTextBlock block = rtf1->document()->begin(); block.isValid(); block = block.next())
            longest = std::max<qint64>(longest, block.length());
        if (const QString why = vm::memorybudget::stepRefusal(vm::memorybudget::Step::SpellingCheck, units, units, longest);
            !why.isEmpty()) {
            warn(why);
            return;
        }
    }
    keepSelectionVisible(rtf1);
    m_checker = new SpellingCheckerForm2(rtf1, this);
    if (!m_checker->load()) {
        // Deleting the checker also clears the QPointer, without which the next Start would return
        // early.
        delete m_checker;
        return;
    }
    // The check can be over as soon as loading ends. The dialog is then not shown and finished is
    // not emitted, so the end is handled here directly.
    if (m_checker->session().CheckDone) {
        finishCheck();
        return;
    }
    connect(m_checker, &QDialog::finished, this, &frmRtfSpell::finishCheck);
    m_checker->setWindowModality(Qt::ApplicationModal);
    m_checker->show();
}

void frmRtfSpell::finishCheck()
{
    SpellingCheckerForm2* checker = m_checker;
    // Cleared before the message box, whose event loop runs while it is open, so a repeated call
    // finds no checker and returns.
    m_checker = nullptr;
    if (!checker)
        return;
    if (!checker->session().SpellCancelled)
        vm::dialogs().message(this, vm::MsgIcon::Information, vm::MsgButtons::OK, kTitle,
                              QStringLiteral("The spelling check is complete."));
    // Deleted later because this can be running inside the checker's own finished signal.
    checker->deleteLater();
    rtf1->setFocus();
}

void frmRtfSpell::Command2_Click()
{
    // A closed window may linger until the event loop deletes it.
    DocumentHost* host = DocumentHost::instance();
    if (!m_doc || !m_range || !m_range->editor() || !host || !host->documentWindows().contains(m_doc.data())) {
        warn(QStringLiteral("The document this text was copied from has been closed. Nothing was written."));
        return;
    }
    if (m_range->edited()) {
        warn(QStringLiteral("The text this copy came from was changed in the document since it was copied. "
                            "Nothing was written; copy your corrections by hand or start again."));
        return;
    }
    EditorControl* editor = m_range->editor();
    editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, m_range->start(), m_range->end());
    // The stretch is replaced by a text made of a copy of the box's, and kept by the page's undo;
    // the box lays its text out again as the window goes: asked before the copy is made; refused,
    // the copy stays to be written later.
    if (!editor->ReplaceSelectionIfMade(vm::memorybudget::Step::SpellingApply,
                                        [this, editor](const AskedSelection&) -> std::optional<QString> {
            // The box holds the copy as it shows outside: the range of held bytes there came from outside.
            const QString edited = boxText(rtf1);
            // Returning nothing abandons the write with the range still alive, so Apply can be
            // tried again.
            if (!editor->takesOutside(edited))
                return std::nullopt;
            delete m_range;
            // Held bytes go back first: that step compares edited with the shown copy, which has
            // single line feeds. Converting line ends before it would cut the matching prefix
            // short at the first CRLF.
            return textForDocument(withHeldBytesBack(edited, m_copy), m_doc->lineEnd());
        }))
        return;
    close();
}

}
