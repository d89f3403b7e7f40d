#pragma once

#include <QByteArray>
#include <QMimeData>
#include <QPointer>

class EditorControl;

// Why a copy of `bytes` bytes of the editor's text that the user did not ask for (X11's
// selection, a drag) cannot be made now; "" when it can. Only a copy of a megabyte or more is put
// to the memory rule: reading what is free costs about 0.15 ms, and a smaller copy takes at most
// 7 MB (the rule's figure for a drag), inside the 64 MB the rule keeps spare in every answer.
QString unaskedCopyRefusal(const EditorControl& editor, qint64 bytes);

// X11's selection as an editor offers it to other programs (a middle click pastes it): the text
// is made only when someone asks for it, once, never at each change of the selection. Until then
// it is a stretch of the page or the bytes the editing engine copied for it; the editor tells it
// of each change of the page before it is made (beforeChange()) and has it made before the page
// goes (settle()), so that it is the text as it was when offered. It leaves as the page shows it
// (held bytes as U+FFFD, the page's own form beside them), and is made only when the memory rule lets it: else nothing is offered.
class SelectionOffer : public QMimeData {
    Q_OBJECT
public:
    // The bytes [start, end) of the editor's text.
    SelectionOffer(const EditorControl* editor, qint64 start, qint64 end);
    // Bytes of the editor's text copied already; `rectangular` marks a block for the editor's paste.
    SelectionOffer(const EditorControl* editor, const QByteArray& copied, bool rectangular);

    // Makes the text now: the page it comes from is about to go.
    void settle() const;
    // The page is about to change at byte `position`, `inserted` bytes put in or `deleted` taken
    // out there: a stretch of the page the change does not reach stays one (moved by a change
    // before it); one it reaches, or bytes copied already (which of them are held bytes is known
    // from the page as it is now), are made now. False once the offer no longer needs the page.
    bool beforeChange(qint64 position, qint64 inserted, qint64 deleted) const;
    // How many times the text was made (0 or 1).
    int made() const { return m_made; }

    QStringList formats() const override;

protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override;

private:
    // The text as it leaves, made at the first need; empty when the memory rule refused it.
    const QByteArray& text() const;
    qint64 size() const;
    // Whether there is (or may still be) text to give.
    bool offered() const;
    // The page's own form of `page`, for a paste into a page that keeps its held bytes (heldbytesform).
    void addHeldForm(const QByteArray& page) const;
    // Whether the text, not made yet, may carry the page's own form.
    bool mayHoldBytes() const;

    QPointer<const EditorControl> m_editor;
    mutable qint64 m_start = 0;
    mutable qint64 m_end = 0;
    bool m_rectangular = false;
    // The copied bytes until made, then the text as it leaves.
    mutable QByteArray m_bytes;
    mutable bool m_inPage = false;   // still a stretch of the page: nothing copied yet
    mutable bool m_ready = false;    // m_bytes is the text as it leaves
    mutable bool m_refused = false;
    mutable int m_made = 0;
    mutable QMimeData m_held;   // the page's own form, when the text holds a byte
};
