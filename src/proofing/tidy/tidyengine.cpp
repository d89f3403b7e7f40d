#include "proofing/tidy/tidyengine.h"

#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

#include <iconv.h>

#include <memory>

namespace vm::proofing {

namespace {

struct DocDeleter {
    void operator()(TidyDoc doc) const { tidyRelease(doc); }
};
using DocHandle = std::unique_ptr<std::remove_pointer_t<TidyDoc>, DocDeleter>;

struct Buffer {
    TidyBuffer buf{};
    Buffer() { tidyBufInit(&buf); }
    ~Buffer() { tidyBufFree(&buf); }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    QByteArray bytes() const
    {
        return buf.bp ? QByteArray(reinterpret_cast<const char*>(buf.bp), int(buf.size)) : QByteArray();
    }
};

QString fromMacRoman(const QByteArray& bytes)
{
    iconv_t cd = iconv_open("UTF-8", "MACINTOSH");
    if (cd == iconv_t(-1))
        return QString::fromLatin1(bytes);
    QByteArray in = bytes;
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

QString decodeOutput(const QByteArray& bytes, const QString& encoding)
{
    if (encoding == QLatin1String("latin1"))
        return QString::fromLatin1(bytes);
    if (encoding == QLatin1String("mac"))
        return fromMacRoman(bytes);
    return QString::fromUtf8(bytes);
}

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
            if (!always && QByteArray(current ? current : "") == QByteArray(fallback ? fallback : ""))
                continue;
            value = QString::fromUtf8(current);
        } else {
            if (!always && tidyOptGetInt(doc, id) == tidyOptGetDefaultInt(opt))
                continue;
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
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return QStringLiteral("The document holds an unpaired surrogate character on line %1; Tidy cannot read it.").arg(line);
    }
    return QString();
}

TidyResult TidyEngine::run(const QString& text, const TidyOptionList& options)
{
    TidyResult result;
    const QString refused = textRefusedByTidy(text);
    if (!refused.isEmpty()) {
        result.error = refused;
        return result;
    }
    DocHandle doc(tidyCreate());
    if (!doc) {
        result.error = QStringLiteral("The Tidy engine could not be created.");
        return result;
    }
    Buffer errors;
    tidySetErrorBuffer(doc.get(), &errors.buf);
    tidyOptSetBool(doc.get(), TidyQuiet, yes);
    QString outputEncoding = QStringLiteral("utf8");
    for (const TidyOptionValue& option : options) {
        const QByteArray name = option.name.toUtf8();
        const QByteArray value = option.value.toUtf8();
        if (!tidyOptParseValue(doc.get(), name.constData(), value.constData())) {
            result.error = QStringLiteral("Tidy refused the value \"%1\" for the option %2.").arg(option.value, option.name);
            return result;
        }
        if (option.name == QLatin1String("char-encoding") || option.name == QLatin1String("output-encoding"))
            outputEncoding = option.value;
    }
    result.configuration = configurationOf(doc.get());

    const QByteArray utf8 = text.toUtf8();
    TidyBuffer input{};
    tidyBufInit(&input);
    tidyBufAttach(&input, reinterpret_cast<byte*>(const_cast<char*>(utf8.constData())), uint(utf8.size()));
    int rc = tidyParseBuffer(doc.get(), &input);
    tidyBufDetach(&input);
    if (rc >= 0)
        rc = tidyCleanAndRepair(doc.get());
    if (rc >= 0)
        rc = tidyRunDiagnostics(doc.get());
    Buffer output;
    if (rc >= 0 && tidyErrorCount(doc.get()) == 0)
        rc = tidySaveBuffer(doc.get(), &output.buf);
    result.warnings = int(tidyWarningCount(doc.get()));
    result.errors = int(tidyErrorCount(doc.get()));
    result.report = QString::fromUtf8(errors.bytes());
    if (rc < 0) {
        result.error = QStringLiteral("Tidy failed with code %1.").arg(rc);
        return result;
    }
    result.outputBytes = output.bytes();
    result.output = decodeOutput(result.outputBytes, outputEncoding);
    result.ok = true;
    return result;
}

}
