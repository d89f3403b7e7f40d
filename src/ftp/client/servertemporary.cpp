/*
 * Makes the names of an upload's temporary files on the server and recognises them again in a
 * listing. serverTemporaryPath() builds a name from the prefix, suffix and ending constants, and
 * serverTemporaryKind() takes names apart by the same constants, so changing one also changes
 * which leftovers are recognised. serverTemporaryText() puts that answer into words for the user.
 * temporaryNameRefused() works on the server's reply lines instead of on names.
 */
#include "ftp/client/servertemporary.h"

#include "ftp/client/listingparser.h"
#include "platform/files/staletemporaries.h"

#include <cctype>

namespace vm::ftp {

namespace {
const QString kUpload = QStringLiteral("velmorane-upload-");
const QString kOld = QStringLiteral("velmorane-old-");
const QString kEnding = QStringLiteral(".part");
// Has to match the length of what randomTemporarySuffix() returns, or the names made here would
// not be recognised later.
constexpr qsizetype kSuffix = 6;
constexpr qsizetype kMaxName = 255;   // the longest name most file systems take

bool randomPart(QStringView text)
{
    for (QChar c : text)
        if (!(c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    // A view cut from a name that is too short comes out shorter, and fails here.
    return text.size() == kSuffix;
}

bool hexPart(QStringView text)
{
    for (QChar c : text)
        if (!(c.isDigit() || (c >= u'a' && c <= u'f')))
            return false;
    // A byte is two digits, so an odd count cannot come from toHex(); capitals are refused above
    // because toHex() writes small letters.
    return !text.isEmpty() && text.size() % 2 == 0;
}

// ".velmorane-upload-XXXXXX.part" or ".velmorane-upload-XXXXXX-HEX.part".
bool hiddenForm(const QString& name, const QString& prefix, QString* forName)
{
    // The 1 is the leading dot: for ".velmorane-upload-" the suffix starts at 1 + 17 = 18.
    const qsizetype start = 1 + prefix.size();
    if (!name.startsWith(u'.') || !QStringView(name).mid(1).startsWith(prefix) || !name.endsWith(kEnding)
        || name.size() < start + kSuffix + kEnding.size() || !randomPart(QStringView(name).mid(start, kSuffix)))
        return false;
    // What stands between suffix and ending: nothing, or for a target "a.txt" the text
    // "-612e747874".
    const QStringView rest = QStringView(name).mid(start + kSuffix).chopped(kEnding.size());
    // The short form made for long targets: still a temporary, but whose it is cannot be told.
    if (rest.isEmpty()) {
        forName->clear();
        return true;
    }
    if (!rest.startsWith(u'-') || !hexPart(rest.mid(1)))
        return false;
    *forName = decodeName(QByteArray::fromHex(rest.mid(1).toLatin1()));
    return true;
}

// The earlier form: "velmorane-upload-XXXXXX-NAME".
bool visibleForm(const QString& name, const QString& prefix, QString* forName)
{
    // Where the target's name begins: 17 + 6 + 1 = 24 for an upload, with the hyphen at 23. A name
    // no longer than that has no target in it and is refused.
    const qsizetype rest = prefix.size() + kSuffix + 1;
    if (name.size() <= rest || !name.startsWith(prefix) || name.at(rest - 1) != u'-'
        || !randomPart(QStringView(name).mid(prefix.size(), kSuffix)))
        return false;
    *forName = name.mid(rest);
    return true;
}
}

QByteArray serverTemporaryPath(const QByteArray& remote, ServerTemporary kind)
{
    // Without a slash this is -1, which makes the whole of remote the target and leaves the folder
    // part empty.
    const qsizetype slash = remote.lastIndexOf('/');
    const QByteArray target = remote.mid(slash + 1);
    QByteArray name = '.' + (kind == ServerTemporary::OldCopy ? kOld : kUpload).toLatin1() + vm::randomTemporarySuffix();
    // Hexadecimal takes two characters for each byte of the target. With a suffix of six, an
    // upload has 24 + 1 + 2n + 5 <= 255, so targets up to 112 bytes are written into the name and
    // longer ones are left out.
    if (name.size() + 1 + 2 * target.size() + kEnding.size() <= kMaxName)
        name += '-' + target.toHex();
    return remote.left(slash + 1) + name + kEnding.toLatin1();
}

ServerTemporary serverTemporaryKind(const QString& name, QString* forName)
{
    QString target;
    for (const auto& [prefix, kind] : {std::pair{kUpload, ServerTemporary::Upload}, std::pair{kOld, ServerTemporary::OldCopy}}) {
        if (hiddenForm(name, prefix, &target) || visibleForm(name, prefix, &target)) {
            // Written on a match alone; for any other name the caller's string stays as it was.
            if (forName)
                *forName = target;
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
        // An empty target means the short form of the name, so the text has to do without it.
        if (target.isEmpty())
            return QStringLiteral("Left by an interrupted upload; the file it was for was not changed by it. It may be deleted.");
        return QStringLiteral("Left by an interrupted upload of %1; %1 itself was not changed by it. "
                              "It may be deleted.").arg(target);
    case ServerTemporary::OldCopy:
        if (target.isEmpty())
            return QStringLiteral("An earlier file, kept aside while an upload replaced it and left by an interruption. "
                                  "The upload's log names the file; when that file is missing, rename this one back to it.");
        return QStringLiteral("The earlier %1, kept aside while an upload replaced it and left by an interruption. "
                              "When %1 is missing, rename this file back to it.").arg(target);
    case ServerTemporary::None:
        break;
    }
    return QString();
}

bool temporaryNameRefused(const QByteArray& lastSent, const QList<QByteArray>& replies)
{
    if (!lastSent.toUpper().startsWith("STOR "))
        return false;
    QByteArray last;
    for (const QByteArray& line : replies) {
        // Takes a line with a bare three-character code or a code followed by a space. A line such
        // as "550-text" belongs to a longer reply that is still going on, and is passed over.
        if (line.size() < 3 || (line.size() > 3 && line[3] != ' ') || !std::isdigit(uchar(line[0])))
            continue;
        if (line[0] == '1')
            return false;   // the transfer began: whatever came after is no refusal of the name
        last = line;
    }
    // The last final reply decides: 553 gives true, 452 gives false, and so does having no reply
    // at all.
    return last.startsWith('5');
}

}
