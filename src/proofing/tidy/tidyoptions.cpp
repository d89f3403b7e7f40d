/*
 * Turns the Tidy settings into the ordered list of libtidy options for one run. tidyOptionsFor
 * reads the values through the given reader, converts them with Settings and takes either fixed
 * defaults or the stored choices; tidyReportOptions makes the short list for a report. Settings
 * keeps the first value that is not a number, and such an error empties the whole result, so no
 * run starts with half its options. The order of the list matters where one option overwrites
 * another, as the encodings do.
 */
#include "proofing/tidy/tidyoptions.h"

#include "proofing/numbertext.h"
#include "settings/registrylayout.h"
#include "settings/regsettings.h"

#include <optional>

namespace vm::proofing {

namespace {

const QString kInlineTags = QStringLiteral("cfif, cfelse, math, mroot, ")
    + QStringLiteral("mrow, mi, mn, mo, msqrt, mfrac, msubsup, munderover,")
    + QStringLiteral("munder, mover, mmultiscripts, msup, msub, mtext,")
    + QStringLiteral("mprescripts, mtable, mtr, mtd, mth");

void add(TidyOptionList& list, TidyOptionValue option) { list.append(std::move(option)); }

QString yesNo(bool on) { return on ? QStringLiteral("yes") : QStringLiteral("no"); }

// The run's own encoding codes, in the order of the options dialog's list.
const QStringList kEncodingNames{"ascii", "iso2022", "latin1", "macroman", "raw", "utf8"};

// What libtidy writes for each code: iso2022 and raw have no lossless way back into the editor,
// so they write UTF-8 like "utf8".
QString outputEncodingForCode(int code)
{
    // Code 0 and any unknown code fall to the default, ascii.
    switch (code) {
    case 2: return QStringLiteral("latin1");
    case 3: return QStringLiteral("mac");
    case 1:
    case 4:
    case 5: return QStringLiteral("utf8");
    default: return QStringLiteral("ascii");
    }
}

// Indent codes 0/1/2 -> auto/yes/no.
QString indentForCode(int code)
{
    return code == 1 ? QStringLiteral("yes") : code == 2 ? QStringLiteral("no") : QStringLiteral("auto");
}

// Gives the position in kEncodingNames, ignoring trailing spaces: "macroman " becomes 3, which
// outputEncodingForCode turns into "mac". An unknown name becomes 0, ascii.
int encodingCode(QString stored)
{
    while (stored.endsWith(QLatin1Char(' ')))
        stored.chop(1);
    const int index = int(kEncodingNames.indexOf(stored));
    return index < 0 ? 0 : index;
}

// The stored "blocks" becomes 1 and then libtidy's "yes"; "auto" and unknown words become 0, which
// gives "auto".
int indentCode(const QString& stored)
{
    if (stored == QLatin1String("blocks"))
        return 1;
    if (stored == QLatin1String("no"))
        return 2;
    return 0;
}

// Reads values and remembers the first that failed its conversion.
class Settings {
public:
    explicit Settings(const TidySettingReader& read) : m_read(read) {}

    QString text(const char* name, const char* fallback) const
    {
        return m_read(QString::fromLatin1(name), QString::fromLatin1(fallback));
    }
    // A switch: any number but 0 is on.
    bool on(const char* name, const char* fallback)
    {
        const auto n = number(name, fallback);
        // A failed conversion reads as off, but the noted error makes the run fail in the end.
        return n && *n != 0;
    }
    // A tested value as a number; nothing (and the failure noted) when it is not one.
    std::optional<double> number(const char* name, const char* fallback)
    {
        const QString stored = text(name, fallback);
        const auto n = wholeNumber(stored);
        // Later failures do not replace the first, so the message names the setting that was read
        // first.
        if (!n && m_error.isEmpty())
            m_error = QStringLiteral("The Tidy setting %1 holds \"%2\", which is not a number.")
                          .arg(QString::fromLatin1(name), stored);
        return n;
    }
    // Unlike number(), this notes no failure, so a bad size or width does not stop the run.
    qint64 count(const char* name, const char* fallback) const
    {
        return roundHalfEven(leadingNumber(text(name, fallback)));
    }
    bool equals(const char* name, const char* fallback, double wanted)
    {
        const auto n = number(name, fallback);
        return n && *n == wanted;
    }
    const QString& error() const { return m_error; }

private:
    // Held by reference: the reader must live as long as this object.
    const TidySettingReader& m_read;
    QString m_error;
};

void addEncoding(TidyOptionList& list, int code)
{
    // The order is needed: char-encoding sets input and output alike, and input-encoding then puts
    // the input back to UTF-8, the form in which the text is fed. The other way round, UTF-8 bytes
    // would be read as Latin-1, for instance.
    add(list, {"char-encoding", outputEncodingForCode(code)});
    add(list, {"input-encoding", "utf8"});
}

QString bareDoctype(QString stored)
{
    stored = stored.trimmed();
    // The stored value may carry its own quotes: "auto" in quotes becomes plain auto. The size
    // test keeps a lone quote, which both starts and ends the text, from being cut.
    if (stored.size() >= 2 && stored.startsWith(QLatin1Char('"')) && stored.endsWith(QLatin1Char('"')))
        stored = stored.mid(1, stored.size() - 2);
    return stored;
}

void addModeSwitches(TidyOptionList& list, TidyRun run, Settings* settings)
{
    if (run == TidyRun::Xhtml)
        add(list, {"output-xhtml", "yes"});
    if (run == TidyRun::Xml) {
        add(list, {"input-xml", "yes"});
        add(list, {"output-xml", "yes"});
        // Reports pass null here and so take the mode switches without reading a setting.
        if (settings) {
            add(list, {"add-xml-decl", yesNo(settings->on("t11", "1"))});
            add(list, {"add-xml-space", yesNo(settings->on("t12", "0"))});
            add(list, {"assume-xml-procins", yesNo(settings->on("t13", "0"))});
        }
    }
}

} // namespace

// Settings are read one by one as they are needed, so a bad value counts only if its branch is
// reached. t10 adds no option, yet it is read, and a value there that is not a number fails the
// run.
TidyRunOptions tidyOptionsFor(TidyRun run, const TidySettingReader& read, const QString& newline)
{
    TidyRunOptions result;
    TidyOptionList& list = result.options;
    Settings s(read);
    addModeSwitches(list, run, &s);
    add(list, {"new-inline-tags", kInlineTags});
    add(list, {"new-blocklevel-tags", "cfoutput, cfquery"});
    add(list, {"new-empty-tags", "cfelse"});

    // A t21 that is not a number makes this false as well; the error test on the other branch then
    // keeps the stored settings from being read for nothing.
    if (s.equals("t21", "1", 1)) {
        add(list, {"literal-attributes", "no"});
        add(list, {"tab-size", "8"});
        add(list, {"wrap", "66"});
        add(list, {"doctype", "strict"});
        addEncoding(list, 1);
        add(list, {"indent", indentForCode(2)});
    } else if (s.error().isEmpty()) {
        add(list, {"indent", indentForCode(indentCode(s.text("t18", "auto")))});
        addEncoding(list, encodingCode(s.text("t17", "ascii")));
        add(list, {"doctype", bareDoctype(s.text("t16", "\"auto\""))});
        add(list, {"tab-size", QString::number(s.count("t14", "8"))});
        add(list, {"wrap", QString::number(s.count("t15", "85"))});
        add(list, {"fix-bad-comments", yesNo(s.on("t4", "1"))});
        add(list, {"enclose-text", yesNo(s.on("t5", "0"))});
        add(list, {"indent-attributes", yesNo(s.on("t1", "1"))});
        // With a number other than 0 or 1 in t2, neither line is added and libtidy's own indent
        // width holds. t7 works the same way below.
        if (s.equals("t2", "1", 1))
            add(list, {"indent-spaces", QString::number(s.count("t23", "4"))});
        else if (s.equals("t2", "1", 0))
            add(list, {"indent-spaces", "0"});
        add(list, {"break-before-br", yesNo(s.on("t6", "0"))});
        if (s.equals("t7", "1", 1))
            add(list, {"literal-attributes", "yes"});
        else if (s.equals("t7", "1", 0))
            add(list, {"literal-attributes", "no"});
        add(list, {"numeric-entities", yesNo(s.on("t3", "0"))});
        add(list, {"quote-marks", yesNo(s.on("t8", "0"))});
        // Font tags are dropped only together with the Word clean-up, which no run sets.
        s.on("t10", "0");
        add(list, {"logical-emphasis", yesNo(s.on("t22", "0"))});
        // The run is tested first, so t20 is read for HTML only and a bad value there cannot fail
        // the other runs.
        if (run == TidyRun::Html && s.equals("t20", "0", 1))
            result.split = true;
    }
    add(list, {"newline", newline});
    result.error = s.error();
    // The caller gets either a full list or an error, not the options gathered up to the failure.
    if (!result.error.isEmpty()) {
        result.options.clear();
        result.split = false;
    }
    return result;
}

TidyOptionList tidyReportOptions(TidyRun run)
{
    TidyOptionList list;
    addModeSwitches(list, run, nullptr);
    // The engine feeds UTF-8 for reports too, so the input encoding is named here as well.
    add(list, {"input-encoding", "utf8"});
    return list;
}

TidySettingReader storedTidySettings()
{
    // Nothing is kept between calls: each use asks GetRegSetting again, so a run takes up settings
    // changed since the last one.
    return [](const QString& name, const QString& fallback) {
        return vm::GetRegSetting(vm::reg::App, vm::reg::SectionTidy, name, fallback).toString();
    };
}

QString tidyNewlineName(const QString& lineEnd)
{
    if (lineEnd == QLatin1String("\r\n"))
        return QStringLiteral("CRLF");
    if (lineEnd == QLatin1String("\r"))
        return QStringLiteral("CR");
    // Any other text, an empty one included, counts as LF.
    return QStringLiteral("LF");
}

}
