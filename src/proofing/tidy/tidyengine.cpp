/*
 * Runs libtidy over a text in memory and gathers the cleaned bytes, the messages, the counts and
 * the options in effect into a TidyResult. run checks and converts a QString for runUtf8, which
 * sets the options, then parses, repairs, diagnoses and saves, in that order. libtidy pulls its
 * input through Feed, where a stop request can cut the parse short, and pushes its output into
 * Sink. One mutex, held from the making of the document to its release, makes runs take turns. The
 * output keeps its own encoding until output() or outputUtf8() decodes it.
 */
#include "proofing/tidy/tidyengine.h"

#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

#include <iconv.h>

#include <memory>
#include <mutex>
#include <new>

namespace vm::proofing {

namespace {

struct DocDeleter {
    void operator()(TidyDoc doc) const { tidyRelease(doc); }
};
using DocHandle = std::unique_ptr<std::remove_pointer_t<TidyDoc>, DocDeleter>;

// Owns the memory libtidy allocates for its messages. Copying is barred because two owners would
// free the same block.
struct Buffer {
    TidyBuffer buf{};
    Buffer() { tidyBufInit(&buf); }
    ~Buffer() { tidyBufFree(&buf); }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    QByteArray bytes() const
    {
        // bp stays null until something is written, so a run without messages gives an empty
        // array.
        return buf.bp ? QByteArray(reinterpret_cast<const char*>(buf.bp), int(buf.size)) : QByteArray();
    }
};

// The text fed a byte at a time; asked to stop, it ends there, as if the text did.
struct Feed {
    // Both pointers lead into bytes owned elsewhere, which must outlive the parse.
    const uchar* at;
    const uchar* end;
    const std::atomic<bool>* stop;
    int untilLook = kLookEvery;
    bool stopped = false;
    static constexpr int kLookEvery = 1 << 16;

    static int TIDY_CALL getByte(void* data)
    {
        auto* feed = static_cast<Feed*>(data);
        if (feed->at == feed->end)
            return int(EndOfStream);
        // The flag is read once in 65536 calls, not for each byte. Moving end back to at makes
        // atEnd agree that the text is over.
        if (--feed->untilLook == 0) {
            feed->untilLook = kLookEvery;
            if (feed->stop && feed->stop->load(std::memory_order_relaxed)) {
                feed->stopped = true;
                feed->end = feed->at;
                return int(EndOfStream);
            }
        }
        // The bytes are unsigned, so 0xC3 comes out as 195 and cannot be taken for EndOfStream,
        // which is -1 as an int.
        return *feed->at++;
    }
    static void TIDY_CALL ungetByte(void* data, byte) { --static_cast<Feed*>(data)->at; }
    static Bool TIDY_CALL atEnd(void* data)
    {
        auto* feed = static_cast<Feed*>(data);
        return feed->at == feed->end ? yes : no;
    }
};

// The cleaned text, kept or dropped as it comes. Memory running out is told once libtidy is left:
// no exception crosses it.
struct Sink {
    QByteArray* bytes;
    bool ranOut = false;
    static void TIDY_CALL putByte(void* data, byte b)
    {
        auto* sink = static_cast<Sink*>(data);
        // bytes is null when the output is to be dropped. After a failed append the rest is
        // ignored too, so no text with a gap in it builds up.
        if (!sink->bytes || sink->ranOut)
            return;
        try {
            sink->bytes->append(char(b));
        } catch (const std::bad_alloc&) {
            sink->ranOut = true;
        }
    }
};

// libtidy keeps some state of its own between documents (its message language, read from the
// environment as each document is made).
std::mutex& runs()
{
    static std::mutex m;
    return m;
}

QString fromMacRoman(const QByteArray& bytes)
{
    iconv_t cd = iconv_open("UTF-8", "MACINTOSH");
    // Without the converter the ASCII part still comes out right, as Latin-1 shares it.
    if (cd == iconv_t(-1))
        return QString::fromLatin1(bytes);
    QByteArray in = bytes;
    // A Mac Roman character takes at most 3 bytes in UTF-8, so 4 for each is enough. For 10 ASCII
    // bytes the buffer has 44; 34 stay unused and the text is cut to 10.
    QByteArray out(bytes.size() * 4 + 4, Qt::Uninitialized);
    char* inp = in.data();
    size_t inLeft = size_t(in.size());
    char* outp = out.data();
    size_t outLeft = size_t(out.size());
    iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    out.truncate(int(out.size() - qsizetype(outLeft)));
    return QString::fromUtf8(out);
}

bool decodedAsUtf8(const QString& encoding)
{
    // ASCII output counts as UTF-8 as well, being a subset of it.
    return encoding != QLatin1String("latin1") && encoding != QLatin1String("mac");
}

QString decodeOutput(const QByteArray& bytes, const QString& encoding)
{
    if (encoding == QLatin1String("latin1"))
        return QString::fromLatin1(bytes);
    if (encoding == QLatin1String("mac"))
        return fromMacRoman(bytes);
    return QString::fromUtf8(bytes);
}

// Lists the options that differ from libtidy's defaults, and the two encodings in any case.
QString configurationOf(TidyDoc doc)
{
    QString lines;
    for (TidyIterator it = tidyGetOptionList(doc); it;) {
        TidyOption opt = tidyGetNextOption(doc, &it);
        if (!opt || tidyOptGetCategory(opt) == TidyInternalCategory)
            continue;
        const TidyOptionId id = tidyOptGetId(opt);
        // char-encoding only sets both of these; they are listed whatever their value so the
        // lines read back the same in any order.
        if (id == TidyCharEncoding)
            continue;
        const bool always = id == TidyInCharEncoding || id == TidyOutCharEncoding;
        QString value;
        if (tidyOptGetType(opt) == TidyString) {
            const ctmbstr current = tidyOptGetValue(doc, id);
            const ctmbstr fallback = tidyOptGetDefault(opt);
            // A null string and an empty one count as equal here, so an unset option is not listed
            // as changed.
            if (!always && QByteArray(current ? current : "") == QByteArray(fallback ? fallback : ""))
                continue;
            value = QString::fromUtf8(current);
        } else {
            if (!always && tidyOptGetInt(doc, id) == tidyOptGetDefaultInt(opt))
                continue;
            // Options with named choices are given by that name; plain numbers have none and are
            // written in digits.
            const ctmbstr current = tidyOptGetCurrPick(doc, id);
            value = current ? QString::fromUtf8(current) : QString::number(tidyOptGetInt(doc, id));
        }
        lines += QString::fromUtf8(tidyOptGetName(opt)) + QStringLiteral(": ") + value + QLatin1Char('\n');
    }
    return lines;
}

} // namespace

QString textRefusedByTidy(const QString& text)
{
    int line = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\n'))
            ++line;
        if (c.unicode() == 0)
            return QStringLiteral("The document holds a NUL character on line %1; Tidy cannot read it.").arg(line);
        // A proper pair is stepped over whole, so a surrogate that reaches the test below has no
        // partner, a high one at the very end included.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return QStringLiteral("The document holds an unpaired surrogate character on line %1; Tidy cannot read it.").arg(line);
    }
    return QString();
}

QString TidyResult::output() const
{
    return decodeOutput(outputBytes, outputEncoding);
}

QByteArray TidyResult::outputUtf8() const
{
    if (decodedAsUtf8(outputEncoding) && QByteArrayView(outputBytes).isValidUtf8())
        return outputBytes;
    return output().toUtf8();
}

TidyResult TidyEngine::run(const QString& text, const TidyOptionList& options)
{
    const QString refused = textRefusedByTidy(text);
    if (!refused.isEmpty()) {
        TidyResult result;
        result.error = refused;
        return result;
    }
    return runUtf8(text.toUtf8(), options);
}

TidyResult TidyEngine::runUtf8(QByteArrayView utf8, const TidyOptionList& options, const std::atomic<bool>* stop, Output output)
{
    TidyResult result;
    // Bytes that are no UTF-8 go as the U+FFFD their text holds.
    QByteArray repaired;
    // repaired is declared outside this block because utf8, and later the feed, point into it.
    if (!utf8.isValidUtf8()) {
        repaired = QString::fromUtf8(utf8).toUtf8();
        utf8 = repaired;
    }
    if (const qsizetype nul = utf8.indexOf('\0'); nul >= 0) {
        result.error = QStringLiteral("The document holds a NUL character on line %1; Tidy cannot read it.")
                           .arg(utf8.first(nul).count('\n') + 1);
        return result;
    }
    // Taken before tidyCreate, which touches the shared language state, and declared before doc,
    // so the document is released before the next run can start.
    const std::lock_guard taking(runs());
    DocHandle doc(tidyCreate());
    if (!doc) {
        result.error = QStringLiteral("The Tidy engine could not be created.");
        return result;
    }
    Buffer errors;
    // Set ahead of the options, so that messages about them go into the buffer too and not to
    // standard error.
    tidySetErrorBuffer(doc.get(), &errors.buf);
    tidyOptSetBool(doc.get(), TidyQuiet, yes);
    for (const TidyOptionValue& option : options) {
        const QByteArray name = option.name.toUtf8();
        const QByteArray value = option.value.toUtf8();
        if (!tidyOptParseValue(doc.get(), name.constData(), value.constData())) {
            result.error = QStringLiteral("Tidy refused the value \"%1\" for the option %2.").arg(option.value, option.name);
            return result;
        }
        // Either name sets what libtidy writes. The last one in the list wins, and output()
        // depends on it to decode the bytes.
        if (option.name == QLatin1String("char-encoding") || option.name == QLatin1String("output-encoding"))
            result.outputEncoding = option.value;
    }
    // Taken once all options are in and before parsing, so it shows the run as it was asked for.
    result.configuration = configurationOf(doc.get());

    Feed feed{reinterpret_cast<const uchar*>(utf8.data()), reinterpret_cast<const uchar*>(utf8.data()) + utf8.size(), stop};
    TidyInputSource input{};
    tidyInitSource(&input, &feed, &Feed::getByte, &Feed::ungetByte, &Feed::atEnd);
    int rc = tidyParseSource(doc.get(), &input);
    // The flag is looked at again between the steps; a step after the parse runs to its end first.
    const auto stopped = [&] { return feed.stopped || (stop && stop->load(std::memory_order_relaxed)); };
    if (rc >= 0 && !stopped())
        rc = tidyCleanAndRepair(doc.get());
    if (rc >= 0 && !stopped())
        rc = tidyRunDiagnostics(doc.get());
    Sink sink{output == Output::Kept ? &result.outputBytes : nullptr};
    if (rc >= 0 && !stopped() && tidyErrorCount(doc.get()) == 0) {
        // An eighth on top leaves room for added markup: 8000 bytes of input reserve 9000.
        if (sink.bytes)
            sink.bytes->reserve(utf8.size() + utf8.size() / 8);
        TidyOutputSink out{};
        tidyInitSink(&out, &sink, &Sink::putByte);
        rc = tidySaveSink(doc.get(), &out);
        // libtidy has returned, so the exception can travel now; the document, the buffer and the
        // lock are released on its way.
        if (sink.ranOut)
            throw std::bad_alloc();
    }
    if (stopped()) {
        result.stopped = true;
        result.outputBytes = QByteArray();
        return result;
    }
    result.warnings = int(tidyWarningCount(doc.get()));
    result.errors = int(tidyErrorCount(doc.get()));
    result.report = QString::fromUtf8(errors.bytes());
    if (rc < 0) {
        result.error = QStringLiteral("Tidy failed with code %1.").arg(rc);
        result.outputBytes = QByteArray();
        return result;
    }
    // A document with errors gets here too, since libtidy returns a negative code only when the
    // run itself fails: ok can stand beside errors above 0 and an empty output.
    result.ok = true;
    return result;
}

}
