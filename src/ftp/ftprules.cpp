/*
 * Works out the FTP window's texts, sort order, command states and input checks without touching a
 * widget or the network. Results are mostly plain return values, but NormaliseFolderPath rewrites
 * its argument, applyProgress updates the bar it is given and ResetFtpCancel changes the session.
 * Icon keys stand for a row's kind in rowKindOfIcon, isFolderIcon and SortPaneEntries, so a new
 * key has to be considered in all three.
 */
#include "ftp/ftprules.h"

#include "ftp/modftpglob.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace vm::ftp {

QString FormatByteSize(qint64 n)
{
    if (n < 1)
        return QString();
    if (n <= 1000)
        return QString::number(n) + QStringLiteral(" B");
    // The byte form ends at 1000, not 1024, so 1001 is already divided and rounds to 1.0 KB.
    const QLocale locale;
    if (n <= 1048576)
        return locale.toString(double(n) / 1024.0, 'f', 1) + QStringLiteral(" KB");
    return locale.toString(double(n) / 1048576.0, 'f', 1) + QStringLiteral(" MB");
}

QString permissionText(int bits)
{
    if (bits == 0)
        return QString();
    // Bit 8 is the first letter and bit 0 the last: 0644 has bits 8, 7, 5 and 2 set, which fill
    // positions 0, 1, 3 and 6. Higher bits are ignored.
    QString text(9, u'-');
    for (int i = 0; i < 9; ++i)
        if (bits & (1 << (8 - i)))
            text[i] = QLatin1Char("rwx"[i % 3]);
    return text;
}

QString NormaliseFolderPath(QString& path, bool remote)
{
    Q_UNUSED(remote)   // both forms end with "/" here
    QString text = path;
    const qsizetype open = text.indexOf(u'[');
    const qsizetype close = text.indexOf(u']');
    if (open >= 0 && close >= 0)
        text = text.left(open) + text.mid(close + 1);
    // Trimmed after the label is cut, so the space in "[x] /a" goes too and the result is "/a/".
    // Empty text becomes "/".
    text = text.trimmed();
    if (!text.endsWith(u'/'))
        text += u'/';
    path = text;
    return text;
}

QString goUpFolder(const QString& folder)
{
    QString text = folder;
    // The closing slash must go first, or lastIndexOf would find it and the folder would be its
    // own parent.
    text.chop(1);
    const qsizetype slash = text.lastIndexOf(u'/');
    return slash < 0 ? folder : text.left(slash + 1);
}

QString UniqueNewFolderName(const std::function<bool(const QString&)>& taken)
{
    const QString base = QStringLiteral("New Folder");
    if (!taken(base))
        return base;
    for (int n = 0; n < 32767; ++n) {
        const QString name = base + QString::number(n);
        if (!taken(name))
            return name;
    }
    // Empty means that the plain name and all 32768 numbered ones are taken.
    return QString();
}

void applyProgress(ProgressBar& bar, int command, qint64 bytes, qint64 localSize, qint64 remoteSize)
{
    double p = double(bytes);
    if (command == 14)
        p += double(localSize);
    else if (command == 17)
        p += double(remoteSize);
    if (command == 17) {
        if (bar.maximum < p)
            bar.maximum = p;
        else
            bar.value = p;
        return;
    }
    // On reaching the maximum the bar shows full at the old range, then the range grows a tenth
    // past the count: with maximum 100 and p 200, value becomes 100 and maximum 220. A next count
    // of 210 is then drawn as 210 of 220.
    if (bar.maximum <= p) {
        bar.value = bar.maximum;
        bar.maximum = p + p / 10;
    } else {
        bar.value = p;
    }
}

QString transferPromptTitle(bool uploading)
{
    return uploading ? QStringLiteral("Storing File...") : QStringLiteral("Retrieving File...");
}

// The side that would be replaced is named first: the remote file when uploading, the local one
// when downloading.
QString transferPromptMessage(const modftpglob& s)
{
    if (s.XferIsFolder) {   // a folder's sizes are not known: names only
        const QString local = s.XferLocalDir + s.XferLocalName;
        const QString remote = s.XferRemoteDir + s.XferRemoteName;
        return QStringLiteral("Overwrite ") + (s.XferUploading ? remote : local) + QStringLiteral(" with ")
            + (s.XferUploading ? local : remote);
    }
    const QString local = s.XferLocalDir + s.XferLocalName + u'(' + QString::number(s.XferLocalSize) + u')';
    const QString remote = s.XferRemoteDir + s.XferRemoteName + u'(' + QString::number(s.XferRemoteSize) + u')';
    return s.XferUploading ? QStringLiteral("Overwrite ") + remote + QStringLiteral(" with ") + local
                           : QStringLiteral("Overwrite ") + local + QStringLiteral(" with ") + remote;
}

bool transferResumeAllowed(const modftpglob& s)
{
    if (s.FtpTransferType == 0 || s.XferNoResume || s.XferIsFolder)
        return false;   // ASCII offsets do not match the server's bytes
    // The target must be shorter than the source: 400 bytes of 1000 can be resumed, equal sizes
    // cannot. Only a download also depends on FtpCanResume.
    if (s.XferUploading)
        return s.XferRemoteSize < s.XferLocalSize;
    return s.XferLocalSize < s.XferRemoteSize && s.FtpCanResume;
}

void ResetFtpCancel(modftpglob& s)
{
    // A cancel outlives this call only if it was given for all items; otherwise it is cleared.
    s.FtpCancel = s.XferApplyToAll == 1 && s.FtpCancel;
}

RowKind rowKindOfIcon(const QString& iconKey)
{
    if (iconKey == QLatin1String("Cdup"))
        return RowKind::Up;
    if (iconKey == QLatin1String("FolderClose") || iconKey == QLatin1String("FolderLink"))
        return RowKind::Folder;
    if (iconKey == QLatin1String("Link"))
        return RowKind::Link;
    return RowKind::File;
}

bool isFolderIcon(const QString& iconKey)
{
    // "Link" counts as a folder here, although rowKindOfIcon gives it a kind of its own.
    return iconKey == QLatin1String("FolderClose") || iconKey == QLatin1String("FolderLink")
        || iconKey == QLatin1String("Link");
}

CommandStates commandStates(bool remotePane, RowKind row, bool connected)
{
    CommandStates st;
    // No row and the up entry are alike in having nothing to rename or delete.
    const bool hasText = row != RowKind::None && row != RowKind::Up;
    st.renameDelete = hasText ? Tri::On : Tri::Off;
    if (remotePane) {
        st.edit = Tri::Off;
        st.refreshItem = connected ? Tri::On : Tri::Off;
        st.paneButtons = connected ? Tri::On : Tri::Off;
        st.upload = connected ? Tri::Off : Tri::Keep;
        st.download = connected ? Tri::On : Tri::Keep;
    } else {
        st.edit = row == RowKind::File ? Tri::On : Tri::Off;
        st.refreshItem = Tri::Keep;
        st.paneButtons = Tri::On;
        st.upload = connected ? Tri::On : Tri::Keep;
        st.download = connected ? Tri::Off : Tri::Keep;
    }
    return st;
}

namespace {
double leadingNumber(const QString& text)
{
    // Only the start of the text has to be a number: " 42abc" gives 42. Text without one gives 0,
    // which both parsers refuse as below 1.
    static const QRegularExpression re(QStringLiteral("^\\s*([+-]?(\\d+(\\.\\d*)?|\\.\\d+))"));
    const QRegularExpressionMatch m = re.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}
}

std::optional<int> parseTimeout(const QString& text)
{
    const double v = leadingNumber(text);
    if (v < 1 || v > 9999)
        return std::nullopt;
    return int(std::lround(v));
}

std::optional<int> parsePort(const QString& text)
{
    // Rounded before the range check, so 65535.4 passes as 65535; parseTimeout checks first and
    // refuses 9999.4.
    const double v = std::round(leadingNumber(text));
    if (v < 1 || v > 65535)
        return std::nullopt;
    return int(v);
}

}

namespace vm::ftp {
QList<PaneRow> SortPaneEntries(QList<PaneRow> rows, int column, bool descending)
{
    auto group = [](const PaneRow& r) {
        if (r.icon == QLatin1String("Cdup"))
            return 0;
        return r.icon == QLatin1String("FolderClose") ? 1 : 2;
    };
    // Stable, so rows with equal texts keep the order they came in.
    std::stable_sort(rows.begin(), rows.end(), [&](const PaneRow& a, const PaneRow& b) {
        const int ga = group(a), gb = group(b);
        // Decided before the direction is looked at, so the up entry and folders stay on top in a
        // descending sort as well.
        if (ga != gb)
            return ga < gb;
        // value() gives an empty string for a column the row lacks, so a short row still compares.
        const int c = a.texts.value(column).compare(b.texts.value(column), Qt::CaseInsensitive);
        return descending ? c > 0 : c < 0;
    });
    return rows;
}
}
