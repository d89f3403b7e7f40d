/*
 * Puts a text into clipboard or drag data under a type of the program's own, and reads it back
 * from there.
 */
#include "editor/heldbytesform.h"

#include "platform/text/kept.h"

#include <QMimeData>

namespace heldbytesform {
namespace {
const QString kTextType = QStringLiteral("application/x-velmorane-held-text");
}

void add(QMimeData* data, QByteArrayView utf8, bool asked)
{
    if (!data || (!asked && utf8.size() > kLargestOffered) || !vm::charsets::holdsHeld(utf8))
        return;
    data->setData(kTextType, utf8.toByteArray());
}

std::optional<QByteArray> take(const QMimeData* data)
{
    if (!data || !data->hasFormat(kTextType))
        return std::nullopt;
    QByteArray utf8 = data->data(kTextType);
    // Any program can offer data under this type, so the content is checked before it is handed
    // on.
    if (!QByteArrayView(utf8).isValidUtf8())
        return std::nullopt;
    return utf8;
}
}
