/*
 * Runs each FTP operation as one blocking transfer on a single curl easy handle, which a multi
 * handle drives so that another thread can interrupt it. An operation calls prepare() to reset the
 * options and the record of the last exchange, sets its own options, and then calls perform().
 * While curl works, the debug callback feeds the control connection's lines to reply() and sent(),
 * and methods read the collected replies afterwards to learn what the server supports or refused.
 * That record lasts until the next prepare(), so whatever is needed later must be copied first.
 * Whole-file uploads build on this with a sequence of renames, whose clean-up steps go on after an
 * abort.
 */
#include "ftp/client/ftpsession.h"

#include "ftp/client/filesink.h"
#include "ftp/client/listingparser.h"
#include "ftp/client/localfolder.h"
#include "ftp/client/servertemporary.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <curl/curl.h>
#include <utility>

namespace vm::ftp {

namespace {

constexpr long kBufferSize = 256 * 1024;
// At most ten progress events a second reach the window.
constexpr qint64 kProgressIntervalMs = 100;
// How long a clean-up waits for the server to finish with an aborted transfer before trying again.
constexpr qint64 kSettleMs = 1000;

// The steady clock does not jump when the system time is changed, so differences between two
// readings are usable as intervals.
qint64 steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// No real folder comes near these; a server that streams a listing without end is cut off here.
constexpr qsizetype kMaxListingBytes = 256 * 1024 * 1024;
// Lines are limited as well as bytes because many short lines stay far below the byte limit; lines
// must average about 134 bytes before the byte limit is the first one reached.
constexpr qsizetype kMaxListingLines = 2'000'000;

struct ListingSink {
    QByteArray data;
    qsizetype lines = 0;
    // Lets list() tell its own limit from a failed connection, since curl reports a mere write
    // error for the former.
    bool tooLong = false;
};

size_t appendToListing(char* data, size_t size, size_t n, void* userp)
{
    auto* sink = static_cast<ListingSink*>(userp);
    const qsizetype length = qsizetype(size * n);
    sink->lines += std::count(data, data + length, '\n');
    // Both limits are tested before appending, so data never grows past kMaxListingBytes.
    // Returning fewer bytes than curl offered is what makes it fail the transfer.
    if (sink->data.size() + length > kMaxListingBytes || sink->lines > kMaxListingLines) {
        sink->tooLong = true;
        return 0;   // ends the transfer
    }
    sink->data.append(data, length);
    return size * n;
}

// Holds a reference and a borrowed pointer, so the objects behind them must live until perform()
// returns.
struct RetrieveSink {
    FileSink& file;
    qint64* lineEnds;   // counted only when asked for
};

size_t writeToFile(char* data, size_t size, size_t n, void* userp)
{
    auto* sink = static_cast<RetrieveSink*>(userp);
    const size_t length = size * n;
    if (sink->lineEnds)
        *sink->lineEnds += std::count(data, data + length, '\n');
    // A failed local write reports 0 bytes taken, which ends the download as a curl write error.
    return sink->file.write(data, qint64(length)) ? length : 0;
}

size_t readFromFile(char* buffer, size_t size, size_t n, void* userp)
{
    auto* file = static_cast<QFile*>(userp);
    const qint64 got = file->read(buffer, qint64(size * n));
    // Curl takes 0 as the end of the file, so a read error needs the separate abort value;
    // otherwise a broken read would pass for a complete upload.
    return got < 0 ? CURL_READFUNC_ABORT : size_t(got);
}

// Without a write function curl would print received data to standard output.
size_t discard(char*, size_t size, size_t n, void*) { return size * n; }

// Slashes stay as they are so that curl still sees the folder structure; other reserved or
// non-ASCII bytes are escaped and reach the server unchanged, "a b" travelling as "a%20b".
QByteArray percentEncoded(const QByteArray& path)
{
    return path.toPercentEncoding("/");
}

// A CR or LF inside a name would end the FTP command and start another one, and a NUL would cut
// off the C string handed to curl.
bool safeCommandBytes(const QByteArray& bytes)
{
    return !bytes.contains('\r') && !bytes.contains('\n') && !bytes.contains('\0');
}

} // namespace

FtpSession::FtpSession()
{
    m_easy = curl_easy_init();
    m_multi = curl_multi_init();
}

// The multi handle owns the connection cache, so freeing it closes the control connection. No call
// may be running at this point.
FtpSession::~FtpSession()
{
    curl_multi_cleanup(m_multi);
    curl_easy_cleanup(m_easy);
}

QByteArray FtpSession::url(const QByteArray& path) const
{
    // "/%2F" makes the path absolute instead of relative to the log-in folder.
    QByteArray host = m_options.host.trimmed().toUtf8();
    // An IPv6 address needs brackets, or its colons would be confused with the port separator:
    // "::1" becomes "[::1]".
    if (host.contains(':') && !host.startsWith('['))
        host = '[' + host + ']';
    QByteArray rel = path.startsWith('/') ? path.mid(1) : path;
    return "ftp://" + host + ':' + QByteArray::number(m_options.port) + "/%2F" + percentEncoded(rel);
}

QByteArray FtpSession::rootUrl() const
{
    const QByteArray u = url("");
    return u.left(u.size() - 3);   // without the "%2F": no folder change at all
}

// Sets what all transfers share. It has to come before a caller's own options, because the reset
// wipes them; the reset does not close live connections, so the log-in is reused.
void FtpSession::prepare(const QByteArray& path, int command)
{
    curl_easy_reset(m_easy);
    m_command = command;
    m_pending.clear();
    m_lastReply.clear();
    // Replies to the previous command are gone from here on, which is why callers evaluate or copy
    // them before issuing another.
    m_replies.clear();
    m_lastSent.clear();
    m_error[0] = 0;
    m_moved = 0;
    m_lastEmit = 0;
    const QByteArray u = url(path);
    curl_easy_setopt(m_easy, CURLOPT_URL, u.constData());
    const QByteArray user = m_options.user.toUtf8();
    const QByteArray pass = m_options.password.toUtf8();
    curl_easy_setopt(m_easy, CURLOPT_USERNAME, user.isEmpty() ? "anonymous" : user.constData());
    curl_easy_setopt(m_easy, CURLOPT_PASSWORD, pass.constData());
    // Null selects passive mode. "-" selects active mode and lets curl use the local address of
    // the control connection.
    curl_easy_setopt(m_easy, CURLOPT_FTPPORT, m_options.passive ? nullptr : "-");
    curl_easy_setopt(m_easy, CURLOPT_FTP_USE_EPSV, 1L);
    // Changes straight to the target's folder with one CWD instead of one for each path component.
    curl_easy_setopt(m_easy, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    // At least 1, because 0 makes curl use its own default or switches a check off.
    const long t = std::max(1, m_options.timeoutSeconds);
    curl_easy_setopt(m_easy, CURLOPT_CONNECTTIMEOUT, t);
    curl_easy_setopt(m_easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, t);
    curl_easy_setopt(m_easy, CURLOPT_ACCEPTTIMEOUT_MS, t * 1000);
    // Together with the next option this ends a transfer that averages below 1 byte a second for t
    // seconds. A slow but moving transfer has no overall time limit.
    curl_easy_setopt(m_easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(m_easy, CURLOPT_LOW_SPEED_TIME, t);
    // Keeps curl from using signals for time-outs, which is unsuitable in a program with several
    // threads.
    curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_easy, CURLOPT_BUFFERSIZE, kBufferSize);
    curl_easy_setopt(m_easy, CURLOPT_UPLOAD_BUFFERSIZE, kBufferSize);
    curl_easy_setopt(m_easy, CURLOPT_ERRORBUFFER, m_error);
    // Curl calls the debug function only in verbose mode; without this no replies would be
    // collected, and feature detection and the upload fallbacks would have nothing to read.
    curl_easy_setopt(m_easy, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(m_easy, CURLOPT_DEBUGFUNCTION, &FtpSession::debugCallback);
    curl_easy_setopt(m_easy, CURLOPT_DEBUGDATA, this);
    // Turns the progress callback on; curl leaves it off by default.
    curl_easy_setopt(m_easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(m_easy, CURLOPT_XFERINFOFUNCTION, &FtpSession::progressCallback);
    curl_easy_setopt(m_easy, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &discard);
    // Curl copies the URL and the credentials; the byte arrays may go.
}

int FtpSession::debugCallback(CURL*, int type, char* data, size_t size, void* self)
{
    auto* s = static_cast<FtpSession*>(self);
    // Informational text counts as a step too, and makes perform() call curl again without
    // waiting. Payload data does not.
    if (type == CURLINFO_TEXT || type == CURLINFO_HEADER_IN || type == CURLINFO_HEADER_OUT)
        s->m_stepped = true;
    if (type == CURLINFO_HEADER_IN)
        s->reply(QByteArray(data, qsizetype(size)));
    else if (type == CURLINFO_HEADER_OUT)
        s->sent(QByteArray(data, qsizetype(size)));
    return 0;
}

int FtpSession::progressCallback(void* self, qint64, qint64 dlnow, qint64, qint64 ulnow)
{
    auto* s = static_cast<FtpSession*>(self);
    // A nonzero return makes curl end the transfer, so an abort also takes effect inside a long
    // curl_multi_perform() call.
    if (s->m_aborts.load() != s->m_stopUnless)
        return 1;
    const qint64 now = dlnow + ulnow;
    if (now != s->m_moved) {
        // The count is updated even when the event is held back by the interval; perform() reports
        // the final figure from it.
        s->m_moved = now;
        const qint64 ms = steadyMs();
        if (ms - s->m_lastEmit >= kProgressIntervalMs && s->m_progress) {
            s->m_lastEmit = ms;
            s->m_progress(s->m_command, 1, QString(), now);
        }
    }
    return 0;
}

void FtpSession::reply(const QByteArray& chunk)
{
    // A chunk need not end at a line end, so the rest waits in m_pending: "220 He" followed by
    // "llo\r\n" yields the single line "220 Hello".
    m_pending += chunk;
    qsizetype nl;
    while ((nl = m_pending.indexOf('\n')) >= 0) {
        QByteArray line = m_pending.left(nl);
        m_pending.remove(0, nl + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        m_replies.push_back(line);
        // Three digits and a space mark the last line of a reply. "230-Welcome" is a continuation
        // and goes to m_replies alone, while "230 Done" also becomes m_lastReply.
        if (line.size() >= 3 && std::isdigit(uchar(line[0])) && (line.size() == 3 || line[3] == ' '))
            m_lastReply = line;
        if (m_progress)
            m_progress(CmdControl, 1, decodeName(line) + QStringLiteral("\r\n"), 0);
    }
}

void FtpSession::sent(const QByteArray& chunk)
{
    QByteArray line = chunk.trimmed();
    // The password is masked before the line is stored or reported, so neither m_lastSent nor the
    // log holds it.
    if (line.toUpper().startsWith("PASS "))
        line = "PASS ****";
    m_lastSent = line;
    if (m_progress)
        m_progress(CmdControl, 1, decodeName(line) + QStringLiteral("\r\n"), 0);
}

FtpResult FtpSession::failure(int curlCode, int command)
{
    FtpResult r;
    // The abort counter is checked as well as the code, since an abort can surface as some other
    // curl error.
    if (curlCode == CURLE_ABORTED_BY_CALLBACK || m_aborts.load() != m_stopUnless) {
        r.code = FtpErrSessionLost;
        r.description = QStringLiteral("The command was aborted.");
    } else {
        r.code = FtpErrCurlBase + curlCode;
        // Curl does not fill the error buffer for each failure; its generic text for the code
        // stands in then.
        QString text = QString::fromUtf8(*m_error ? m_error : curl_easy_strerror(CURLcode(curlCode)));
        if (m_options.passive && (curlCode == CURLE_FTP_WEIRD_PASV_REPLY || curlCode == CURLE_FTP_WEIRD_227_FORMAT))
            text += QStringLiteral(" The server refused passive mode; clear \"&Passive Transfers\" in Accounts.");
        if (!m_lastReply.isEmpty())
            text += QStringLiteral(" (") + decodeName(m_lastReply) + u')';
        r.description = text;
        // Broken connections are reported as FtpErrSessionLost, but a connection that was never
        // made keeps its curl number: code 7 is returned as 107.
        if (curlCode == CURLE_COULDNT_CONNECT || curlCode == CURLE_RECV_ERROR || curlCode == CURLE_SEND_ERROR
            || curlCode == CURLE_GOT_NOTHING || curlCode == CURLE_PARTIAL_FILE)
            r.code = curlCode == CURLE_COULDNT_CONNECT ? r.code : FtpErrSessionLost;
    }
    if (m_progress)
        m_progress(command, 2, decodeName(m_lastReply) + QStringLiteral("\r\n"), 0);
    return r;
}

FtpResult FtpSession::perform(int command, bool tidyUp)
{
    // Normal calls compare against the cleared count, tidy-up calls against the present one. With
    // 3 aborts and 2 cleared, a normal call stops at once, whereas a tidy-up runs until the count
    // reaches 4.
    m_stopUnless = tidyUp ? m_aborts.load() : m_clearedAt.load();
    // After an abort the user waits: tidying up gets only a few seconds.
    if (tidyUp && aborted()) {
        // Overrides the limits set in prepare(): 180 seconds become 5, and a shorter setting stays
        // as it is.
        const long t = std::clamp(m_options.timeoutSeconds, 1, 5);
        curl_easy_setopt(m_easy, CURLOPT_CONNECTTIMEOUT, t);
        curl_easy_setopt(m_easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, t);
        curl_easy_setopt(m_easy, CURLOPT_LOW_SPEED_TIME, t);
    }
    m_stepped = false;
    curl_multi_add_handle(m_multi, m_easy);
    CURLcode result = CURLE_OK;
    bool done = false;
    while (!done) {
        // Tested before curl is called, so a session with an uncleared abort sends nothing for a
        // normal call.
        if (m_aborts.load() != m_stopUnless) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        int running = 0;
        if (curl_multi_perform(m_multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(m_multi, &left)) {
            if (msg->msg == CURLMSG_DONE) {
                result = msg->data.result;
                done = true;
            }
        }
        // A step on the control connection can leave the next one (opening the data
        // connection after a passive-mode reply) waiting for another call without a socket or
        // time-out to wake the poll: call again at once after any such step.
        if (!done && !std::exchange(m_stepped, false))
            curl_multi_poll(m_multi, nullptr, 0, 200, nullptr);
    }
    // Needed on each way out of the loop: a handle still attached could not be added again by the
    // next call. Removing an unfinished transfer also ends it.
    curl_multi_remove_handle(m_multi, m_easy);
    if (result != CURLE_OK)
        return failure(result, command);
    if (m_progress) {
        // Sends the last byte count, which the progress interval may have held back.
        if (m_moved > 0)
            m_progress(command, 1, QString(), m_moved);
        m_progress(command, 0, QString(), m_moved);
    }
    return {};
}

FtpResult FtpSession::login(QByteArray* entryPath)
{
    // What was learned about the previous server's uploads is forgotten, so the new session tries
    // temporary names again.
    m_loggedIn = false;
    m_storeDirect = false;
    m_saidDirect = false;
    m_refusesTemporary.clear();
    prepare("/", CmdLogin);
    // A NOBODY request on the root only logs in (no CWD of our own folder, no transfer).
    curl_easy_setopt(m_easy, CURLOPT_URL, rootUrl().constData());
    curl_easy_setopt(m_easy, CURLOPT_NOBODY, 1L);
    // The leading "*" tells curl to carry on if the server refuses the command, so a server
    // without FEAT can still be logged in to.
    curl_slist* quote = curl_slist_append(nullptr, "*FEAT");
    curl_easy_setopt(m_easy, CURLOPT_QUOTE, quote);
    FtpResult r = perform(CmdLogin);
    // Curl does not copy the list, so it must exist until perform() is over. The next prepare()
    // drops the stale pointer from the handle.
    curl_slist_free_all(quote);
    if (!r.ok())
        return r;
    char* entry = nullptr;
    curl_easy_getinfo(m_easy, CURLINFO_FTP_ENTRY_PATH, &entry);
    *entryPath = entry ? QByteArray(entry) : QByteArray("/");
    if (!entryPath->startsWith('/'))
        *entryPath = '/' + *entryPath;
    bool utf8 = false, rest = false;
    m_mlsd = false;
    // Has to run before command() below, which clears m_replies. Feature lines are indented, hence
    // the trimming.
    for (const QByteArray& l : m_replies) {
        const QByteArray f = l.trimmed().toUpper();
        m_mlsd = m_mlsd || f.startsWith("MLSD") || f.startsWith("MLST");
        utf8 = utf8 || f == "UTF8";
        rest = rest || f.startsWith("REST STREAM");
    }
    QList<QByteArray> setup;
    if (utf8)
        setup << "*OPTS UTF8 ON";
    if (m_mlsd)
        setup << "*OPTS MLST type;size;modify;UNIX.mode;";
    if (!rest)
        setup << "TYPE I" << "REST 0";
    FtpResult s = command(CmdQuote, setup);
    m_canResume = rest || s.ok();
    m_loggedIn = true;
    return {};
}

FtpResult FtpSession::command(int commandCode, const QList<QByteArray>& lines)
{
    return quote(commandCode, lines, false);
}

// Sends the lines in order and stops at the first refused one without a leading "*"; after a
// refused RNFR, its RNTO is therefore not sent.
FtpResult FtpSession::quote(int commandCode, const QList<QByteArray>& lines, bool tidyUp)
{
    if (lines.isEmpty())
        return {};
    // All lines are checked before the first is sent, so a bad name cannot leave a sequence half
    // done.
    for (const QByteArray& l : lines)
        if (!safeCommandBytes(l))
            return {FtpErrUnsafeName, QStringLiteral("A name holds a line break or NUL and was not sent.")};
    prepare("/", commandCode);
    curl_easy_setopt(m_easy, CURLOPT_URL, rootUrl().constData());
    curl_easy_setopt(m_easy, CURLOPT_NOBODY, 1L);
    curl_slist* quote = nullptr;
    for (const QByteArray& l : lines)
        quote = curl_slist_append(quote, l.constData());
    curl_easy_setopt(m_easy, CURLOPT_QUOTE, quote);
    FtpResult r = perform(commandCode, tidyUp);
    curl_slist_free_all(quote);
    return r;
}

FtpResult FtpSession::checkFolder(const QByteArray& folder)
{
    if (!safeCommandBytes(folder))
        return {FtpErrUnsafeName, QStringLiteral("A name holds a line break or NUL and was not sent.")};
    // The trailing slash makes curl treat the path as a folder and change into it; with NOBODY no
    // listing follows, so success means the folder could be entered.
    QByteArray dir = folder.endsWith('/') ? folder : folder + '/';
    prepare(dir, CmdControl);
    curl_easy_setopt(m_easy, CURLOPT_NOBODY, 1L);
    return perform(CmdControl);
}

FtpResult FtpSession::list(const QByteArray& folder, FtpListing* out, bool forceList)
{
    if (!safeCommandBytes(folder))
        return {FtpErrUnsafeName, QStringLiteral("A name holds a line break or NUL and was not sent.")};
    QByteArray dir = folder.endsWith('/') ? folder : folder + '/';
    prepare(dir, CmdList);
    ListingSink sink;
    curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &appendToListing);
    curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, &sink);
    // forceList gives a plain LIST, curl's default for a folder, even where MLSD is available.
    const bool mlsd = m_mlsd && !forceList;
    if (mlsd)
        curl_easy_setopt(m_easy, CURLOPT_CUSTOMREQUEST, "MLSD");
    FtpResult r = perform(CmdList);
    // Tested before r, which holds just the write error caused by the callback.
    if (sink.tooLong) {
        FtpResult stopped{FtpErrTooLong, QStringLiteral("The listing of %1 was stopped: it is longer than any folder holds "
                                                        "(over %2 lines or %3 MB).")
                                             .arg(decodeName(folder))
                                             .arg(kMaxListingLines)
                                             .arg(kMaxListingBytes / (1024 * 1024))};
        // Stopping the transfer dropped the control connection: log in again now, with the
        // session's settings, so the session goes on as before.
        QByteArray entry;
        const FtpResult again = login(&entry);
        if (!again.ok())
            stopped = {FtpErrSessionLost, stopped.description + QStringLiteral(" Logging in again failed: ") + again.description};
        return stopped;
    }
    // On failure *out is left untouched.
    if (r.ok())
        *out = mlsd ? parseMlsd(sink.data) : parseList(sink.data);
    return r;
}

FtpResult FtpSession::size(const QByteArray& path, qint64* size)
{
    if (!safeCommandBytes(path))
        return {FtpErrUnsafeName, QStringLiteral("A name holds a line break or NUL and was not sent.")};
    prepare(path, CmdControl);
    curl_easy_setopt(m_easy, CURLOPT_NOBODY, 1L);
    // No modification time is requested, which saves a command.
    curl_easy_setopt(m_easy, CURLOPT_FILETIME, 0L);
    FtpResult r = perform(CmdControl);
    curl_off_t len = -1;
    curl_easy_getinfo(m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &len);
    *size = len;
    // An empty file gives 0 and is a valid answer; -1 means curl learned no size.
    if (r.ok() && len < 0)
        return {FtpErrNotFound, QStringLiteral("The server gave no size for the file.")};
    return r;
}

// The descriptor remains the caller's and stays open. The offset is passed to curl for the
// server's side; this method does not itself seek the file. *moved counts the bytes of this call
// without the offset.
FtpResult FtpSession::retrieveInto(const QByteArray& remote, int fd, qint64 offset, qint64* moved, qint64* announced,
                                    qint64* lineEnds)
{
    *moved = 0;
    *announced = -1;
    if (lineEnds)
        *lineEnds = 0;
    if (!safeCommandBytes(remote))
        return {FtpErrUnsafeName, QStringLiteral("A name holds a line break or NUL and was not sent.")};
    QFile file;
    // The sink does the buffering; QFile's own buffer would only add a copy.
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        return {FtpErrLocalFile, file.errorString()};
    prepare(remote, CmdRetrieve);
    FileSink sink(file);
    RetrieveSink counted{sink, lineEnds};
    curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &writeToFile);
    curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, &counted);
    if (m_options.transferType == 0)
        curl_easy_setopt(m_easy, CURLOPT_TRANSFERTEXT, 1L);
    if (offset > 0)
        curl_easy_setopt(m_easy, CURLOPT_RESUME_FROM_LARGE, curl_off_t(offset));
    FtpResult r = perform(CmdRetrieve);
    *moved = m_moved;
    curl_off_t length = -1;
    if (curl_easy_getinfo(m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
        *announced = length;
    // What arrived before a failure is kept for a resume.
    if (!sink.flush())
        return {FtpErrLocalFile, file.errorString()};
    return r;
}

FtpResult FtpSession::store(const QString& local, const QByteArray& remote, qint64 offset, qint64* moved)
{
    *moved = 0;
    // Opened through its folder: a link another user planted there is not followed.
    const QFileInfo info(local);
    QString why;
    const LocalFolder folder = LocalFolder::open(info.absolutePath(), &why);
    // A folder that cannot be opened is turned into a missing source carrying the reason, so one
    // check below covers both cases.
    LocalSource source = folder.isOpen() ? openSource(folder, info.fileName()) : LocalSource{LocalSource::Missing, -1, why};
    why = sourceRefusal(source, local);
    if (!why.isEmpty())
        return {FtpErrLocalFile, why};
    QFile file;
    // The QFile takes over the descriptor and closes it on return.
    file.open(source.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    FtpResult r = store(file, remote, offset, moved);
    if (r.code == FtpErrLocalFile)
        r.description = local + QStringLiteral(": ") + r.description;
    return r;
}

// Looks at finished replies: with '3' and "350", "350 Ready" matches but "350-Ready" does not. An
// empty code accepts any reply with that first digit.
bool FtpSession::replyStarted(char digit, const QByteArray& code) const
{
    for (const QByteArray& line : m_replies)
        if (line.size() >= 4 && line[0] == digit && line[3] == ' ' && (code.isEmpty() || line.startsWith(code)))
            return true;
    return false;
}

// Returns -1 when the mode is unknown, which includes a target that does not exist yet; store()
// then leaves permissions alone.
int FtpSession::remoteMode(const QByteArray& path)
{
    if (!m_mlsd || !quote(CmdQuote, {"*MLST " + path}, false).ok())
        return -1;
    for (const QByteArray& line : std::as_const(m_replies)) {
        const QByteArray facts = line.toLower();
        const qsizetype at = facts.indexOf("unix.mode=");
        if (at < 0 || !facts.contains("type=file;"))
            continue;
        // From "type=file;unix.mode=0644; a.sh" this cuts "0644", read as octal 420. The mask
        // below keeps the nine permission bits, so 04755 becomes 0755.
        QByteArray value = facts.mid(at + 10, facts.indexOf(';', at) - at - 10);
        if (value.startsWith("0o"))   // as some servers write octal
            value.remove(0, 2);
        bool ok = false;
        const int mode = value.toInt(&ok, 8);
        return ok ? mode & 0777 : -1;
    }
    return -1;
}

FtpResult FtpSession::storeDirect(QFile& file, const QByteArray& remote, qint64* moved, const QString& why)
{
    if (!m_saidDirect) {
        m_saidDirect = true;
        note(QStringLiteral("Uploading straight to the files' names: %1. An interrupted upload now leaves part of a "
                            "file at its name.")
                 .arg(why));
    }
    // An earlier attempt under the temporary name may have read the file to its end, and storeAt()
    // does not rewind for offset 0.
    if (!file.seek(0))
        return {FtpErrLocalFile, file.errorString()};
    return storeAt(file, remote, 0, moved);
}

FtpResult FtpSession::store(QFile& file, const QByteArray& remote, qint64 offset, qint64* moved)
{
    *moved = 0;
    if (!safeCommandBytes(remote))
        return {FtpErrUnsafeName, QStringLiteral("A name holds a line break or NUL and was not sent.")};
    // Keeps the final slash: "/pub/a.txt" gives "/pub/".
    const QByteArray folder = remote.left(remote.lastIndexOf('/') + 1);
    // Continuing the file at its name is what a resume asks for.
    if (offset > 0 || m_storeDirect || m_refusesTemporary.contains(folder))
        return storeAt(file, remote, offset, moved);
    const QByteArray temp = serverTemporaryPath(remote, ServerTemporary::Upload);
    const QString tempName = decodeName(temp.mid(temp.lastIndexOf('/') + 1));
    const QString name = decodeName(remote.mid(remote.lastIndexOf('/') + 1));
    // Asked before the upload, since its own command would overwrite the m_lastSent and m_replies
    // examined after a failure.
    const int mode = remoteMode(remote);
    FtpResult r = storeAt(file, temp, 0, moved);
    if (!r.ok()) {
        // Refused for good before any data: nothing was made, and the folder will refuse the
        // next file's temporary as well.
        if (!aborted() && temporaryNameRefused(m_lastSent, m_replies)) {
            m_refusesTemporary.insert(folder);
            return storeDirect(file, remote, moved,
                               QStringLiteral("the server refused the temporary name %1 (%2)").arg(tempName, decodeName(m_lastReply)));
        }
        removeTemporary(temp, name);
        return r;
    }
    // The new file takes the old one's permissions (a script stays executable).
    if (mode >= 0)
        quote(CmdQuote, {"SITE CHMOD " + QByteArray::number(mode, 8) + ' ' + temp}, true);
    if (quote(CmdQuote, {"RNFR " + temp, "RNTO " + remote}, true).ok())
        return r;
    // Both the text and the 350 check are taken now, because size() clears the replies.
    const QString refusal = decodeName(m_lastReply);
    const bool renames = replyStarted('3', "350");
    qint64 size = -1;
    // Without a 350 the server did not accept RNFR; without a size there is no known old file in
    // the way. Moving an old file aside would help in neither case.
    if (!renames || !this->size(remote, &size).ok()) {
        removeTemporary(temp, name);
        m_storeDirect = true;
        return storeDirect(file, remote, moved,
                           QStringLiteral("the server refused to rename %1 to %2 (%3)").arg(tempName, name, refusal));
    }
    // A server that does not rename over a file: the old one goes aside for the moment.
    const QByteArray old = serverTemporaryPath(remote, ServerTemporary::OldCopy);
    const QString oldName = decodeName(old.mid(old.lastIndexOf('/') + 1));
    if (!quote(CmdQuote, {"RNFR " + remote, "RNTO " + old}, true).ok()) {
        removeTemporary(temp, name);
        m_storeDirect = true;
        return storeDirect(file, remote, moved,
                           QStringLiteral("the server refused to rename over %1 (%2)").arg(name, refusal));
    }
    if (!quote(CmdQuote, {"RNFR " + temp, "RNTO " + remote}, true).ok()) {
        // Saved before the attempt to restore the old file replaces the reply.
        const QString why = decodeName(m_lastReply);
        // Puts the old file back under its name. If that fails too, both versions are left on the
        // server and the log names them.
        if (!quote(CmdQuote, {"RNFR " + old, "RNTO " + remote}, true).ok()) {
            note(QStringLiteral("%1 is on the server as %2, its earlier version as %3.").arg(name, tempName, oldName));
            return {int(FtpErrCurlBase) + int(CURLE_QUOTE_ERROR), QStringLiteral("The new %1 could not be put in place: %2").arg(name, why)};
        }
        removeTemporary(temp, name);
        m_storeDirect = true;
        return storeDirect(file, remote, moved, QStringLiteral("the server refused to rename %1 to %2 (%3)").arg(tempName, name, why));
    }
    // The old copy goes last, once the new file has its name, so a complete version exists
    // throughout the exchange. A failed deletion is logged but the upload still counts as
    // successful.
    if (!quote(CmdQuote, {"DELE " + old}, true).ok())
        note(QStringLiteral("The earlier %1 stays on the server as %2.").arg(name, oldName));
    return r;
}

void FtpSession::removeTemporary(const QByteArray& temp, const QString& name)
{
    if (quote(CmdQuote, {"DELE " + temp}, true).ok())
        return;
    // Right after an abort the server may still be busy with the file, or the connection
    // still closing: once more when that settled, unless the user aborts again meanwhile.
    const unsigned aborts = m_aborts.load();
    const qint64 until = steadyMs() + kSettleMs;
    // The poll may return early, so the remaining time is worked out again: after 300 ms, 700 are
    // left.
    for (qint64 left = kSettleMs; left > 0 && m_aborts.load() == aborts; left = until - steadyMs())
        curl_multi_poll(m_multi, nullptr, 0, int(left), nullptr);
    if (m_aborts.load() == aborts && quote(CmdQuote, {"DELE " + temp}, true).ok())
        return;
    const QString tempName = decodeName(temp.mid(temp.lastIndexOf('/') + 1));
    note(QStringLiteral("%1 stays on the server as %2: deleting it failed (%3). %1 itself was not changed by the "
                        "upload; %2 may be deleted.")
             .arg(name, tempName, decodeName(m_lastReply)));
}

FtpResult FtpSession::storeAt(QFile& file, const QByteArray& remote, qint64 offset, qint64* moved)
{
    *moved = 0;
    // For offset 0 the file's present position is used, so the caller must supply it at the start.
    if (offset > 0 && !file.seek(offset))
        return {FtpErrLocalFile, file.errorString()};
    prepare(remote, CmdStore);
    curl_easy_setopt(m_easy, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(m_easy, CURLOPT_READFUNCTION, &readFromFile);
    curl_easy_setopt(m_easy, CURLOPT_READDATA, &file);
    // Curl is told what remains to be sent: a 1000-byte file continued at 400 announces 600.
    curl_easy_setopt(m_easy, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size() - offset));
    if (offset > 0)
        curl_easy_setopt(m_easy, CURLOPT_APPEND, 1L);
    if (m_options.transferType == 0) {
        curl_easy_setopt(m_easy, CURLOPT_TRANSFERTEXT, 1L);
        curl_easy_setopt(m_easy, CURLOPT_CRLF, 1L);
        // Converting line ends makes the data longer, "a\n" growing from 2 bytes to 3, so the
        // file's size would be a wrong promise; -1 means unknown.
        curl_easy_setopt(m_easy, CURLOPT_INFILESIZE_LARGE, curl_off_t(-1));
    }
    FtpResult r = perform(CmdStore);
    *moved = m_moved;
    return r;
}

void FtpSession::abort()
{
    // Counted before the wake-up, so the loop in perform() sees the change when it wakes. A
    // counter rather than a flag lets a tidy-up tell a new abort from the one it follows.
    m_aborts.fetch_add(1);
    curl_multi_wakeup(m_multi);
}

// Must not overlap a running call or abort(), as both use the handles replaced here. Options and
// abort counts are kept, and the next login() opens a new connection.
void FtpSession::close()
{
    // Dropping the handles closes the cached control connection.
    curl_multi_cleanup(m_multi);
    curl_easy_cleanup(m_easy);
    m_easy = curl_easy_init();
    m_multi = curl_multi_init();
    m_loggedIn = false;
}

}
