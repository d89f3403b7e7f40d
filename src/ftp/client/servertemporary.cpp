#include "ftp/client/servertemporary.h"

#include "platform/staletemporaries.h"

namespace vm::ftp {

namespace {
const QString kUpload = QStringLiteral("velmorane-upload-");
const QString kOld = QStringLiteral("velmorane-old-");
constexpr qsizetype kSuffix = 6;

bool randomPart(QStringView text)
{
    for (QChar c : text)
        if (!(c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    return text.size() == kSuffix;
}
}

QByteArray serverTemporaryPath(const QByteArray& remote, ServerTemporary kind)
{
    const qsizetype slash = remote.lastIndexOf('/');
    const QByteArray prefix = (kind == ServerTemporary::OldCopy ? kOld : kUpload).toLatin1();
    return remote.left(slash + 1) + prefix + vm::randomTemporarySuffix() + '-' + remote.mid(slash + 1);
}

ServerTemporary serverTemporaryKind(const QString& name, QString* forName)
{
    for (const auto& [prefix, kind] : {std::pair{kUpload, ServerTemporary::Upload}, std::pair{kOld, ServerTemporary::OldCopy}}) {
        const qsizetype rest = prefix.size() + kSuffix + 1;
        if (name.size() > rest && name.startsWith(prefix) && name.at(rest - 1) == u'-'
            && randomPart(QStringView(name).mid(prefix.size(), kSuffix))) {
            if (forName)
                *forName = name.mid(rest);
            return kind;
        }
    }
    return ServerTemporary::None;
}

QString serverTemporaryText(const QString& name)
{
    QString target;
    switch (serverTemporaryKind(name, &target)) {
    case ServerTemporary::Upload:
        return QStringLiteral("Left by an interrupted upload of %1; %1 itself was not changed by it. "
                              "It may be deleted.").arg(target);
    case ServerTemporary::OldCopy:
        return QStringLiteral("The earlier %1, kept aside while an upload replaced it and left by an interruption. "
                              "When %1 is missing, rename this file back to it.").arg(target);
    case ServerTemporary::None:
        break;
    }
    return QString();
}

}
