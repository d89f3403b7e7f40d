#include "editor/selectionoffer.h"

#include "editor/editorcontrol.h"
#include "editor/heldbytesform.h"
#include "platform/text/kept.h"
#include "platform/text/pagetext.h"

#include <cstdint>
#include <cstring>

#include <sys/mman.h>

namespace {
constexpr qsizetype kHugePage = qsizetype(2) << 20;

// A copy of its own, in huge pages where it is large: in pages of 4 KB a copy of a large
// selection costs a page fault every 4 KB, over a second at 100 MB on a loaded machine.
QByteArray ownCopy(QByteArrayView bytes)
{
    QByteArray copy(bytes.size(), Qt::Uninitialized);
    if (bytes.size() >= kHugePage) {
        const auto at = reinterpret_cast<std::uintptr_t>(copy.data());
        const std::uintptr_t page = at & ~std::uintptr_t(4095);
        madvise(reinterpret_cast<void*>(page), std::size_t(bytes.size()) + (at - page), MADV_HUGEPAGE);
    }
    std::memcpy(copy.data(), bytes.data(), std::size_t(bytes.size()));
    return copy;
}

// The editor's mark of a block (rectangular) selection, as its own paste reads it.
const QString kRectangularFormat = QStringLiteral("text/x-qscintilla-rectangular");
const QString kTextFormat = QStringLiteral("text/plain");
}

QString unaskedCopyRefusal(const EditorControl& editor, qint64 bytes)
{
    return bytes < vm::memorybudget::askedFrom ? QString() : editor.refusalFor(vm::memorybudget::Step::Drag, bytes);
}

SelectionOffer::SelectionOffer(const EditorControl* editor, qint64 start, qint64 end)
    : m_editor(editor), m_start(start), m_end(end), m_inPage(true)
{
}

SelectionOffer::SelectionOffer(const EditorControl* editor, const QByteArray& copied, bool rectangular)
    : m_editor(editor), m_rectangular(rectangular), m_bytes(copied)
{
}

qint64 SelectionOffer::size() const
{
    return m_inPage ? m_end - m_start : m_bytes.size();
}

const QByteArray& SelectionOffer::text() const
{
    if (m_ready || m_refused)
        return m_bytes;
    const EditorControl* editor = m_editor;
    // The editor settles its offer before it goes: one left unmade has nothing to be made from.
    if (!editor || !unaskedCopyRefusal(*editor, size()).isEmpty()) {
        m_refused = true;
        m_bytes.clear();
        return m_bytes;
    }
    if (m_inPage) {
        const auto* at = reinterpret_cast<const char*>(
            editor->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, long(m_start), long(m_end - m_start)));
        const QByteArray page = QByteArray::fromRawData(at, m_end - m_start);
        addHeldForm(page);
        m_bytes = editor->shownOutside(page);
        // Nothing held in it gives back the view itself: the offer keeps a copy of its own.
        if (!m_bytes.isDetached())
            m_bytes = ownCopy(m_bytes);
        m_inPage = false;
    } else {
        addHeldForm(m_bytes);
        m_bytes = editor->shownOutside(m_bytes);
    }
    m_ready = true;
    ++m_made;
    return m_bytes;
}

void SelectionOffer::addHeldForm(const QByteArray& page) const
{
    // Copied only when it is kept: a page's large selection is not.
    heldbytesform::add(&m_held, page, false);
}

bool SelectionOffer::mayHoldBytes() const
{
    const EditorControl* editor = m_editor;
    if (!editor || m_ready || size() > heldbytesform::kLargestOffered)
        return false;
    if (!m_inPage)
        return vm::charsets::holdsHeld(m_bytes);
    const auto* at = reinterpret_cast<const char*>(
        editor->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, long(m_start), long(m_end - m_start)));
    return vm::charsets::holdsHeld(QByteArrayView(at, m_end - m_start));
}

void SelectionOffer::settle() const
{
    text();
}

bool SelectionOffer::beforeChange(qint64 position, qint64 inserted, qint64 deleted) const
{
    if (!m_inPage || m_ready || m_refused) {
        settle();
        return false;
    }
    if (position >= m_end)
        return true;
    if (position + deleted <= m_start) {
        const qint64 shift = inserted - deleted;
        m_start += shift;
        m_end += shift;
        return true;
    }
    settle();
    return false;
}

bool SelectionOffer::offered() const
{
    if (m_ready || m_refused)
        return !m_refused;
    const EditorControl* editor = m_editor;
    if (!editor || !unaskedCopyRefusal(*editor, size()).isEmpty())
        m_refused = true;
    return !m_refused;
}

QStringList SelectionOffer::formats() const
{
    if (!offered())
        return {};
    // A middle click back into the page takes its own form: whether there is one is known once made.
    if (mayHoldBytes())
        text();
    QStringList formats = m_rectangular ? QStringList{kTextFormat, kRectangularFormat} : QStringList{kTextFormat};
    return formats + m_held.formats();
}

QVariant SelectionOffer::retrieveData(const QString& format, QMetaType type) const
{
    if (format == kRectangularFormat && m_rectangular && offered())
        return QByteArray();
    if (m_held.hasFormat(format))
        return m_held.data(format);
    if (format != kTextFormat)
        return QVariant();
    const QByteArray& bytes = text();
    if (m_refused)
        return QVariant();
    if (type.id() == QMetaType::QByteArray)
        return bytes;
    return vm::pagetext::text(bytes, vm::pagetext::LoneSurrogate::EachByte);
}
