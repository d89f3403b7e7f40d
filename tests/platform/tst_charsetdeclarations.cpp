// Where a page's charset declaration is found: the HTML prescan, checked step by step against
// the standard's algorithm written out here, the parser's <meta> anywhere in the head, and the
// declarations of server pages, style sheets and XML files.
#include "platform/text/charsetdeclarations.h"
#include "platform/text/charsets.h"
#include "platform/text/textfile.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;
using vm::charsets::Reading;

namespace {

// ---- the standard's prescan, as written ------------------------------------------------------

struct Found {
    QByteArray encoding;
    // Counted from the start of the scanned bytes, except in what extract() returns: there it
    // counts from the start of the attribute's value, and meta() adds valueStart.
    qsizetype position = -1;   // of the label
};

bool isSpace(char c) { return c == 0x09 || c == 0x0A || c == 0x0C || c == 0x0D || c == 0x20; }
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Folds ASCII letters alone and keeps one byte for one byte, so offsets taken in lowered text
// still fit the page.
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c + 0x20) : c; }
// Latin-1 turns each byte into one character, so a stray 0xA0 reaches the lookup as a no-break
// space. The lookup is the program's own: the comparison tests where a label is found, and a wrong
// answer from the lookup itself would not show in it.
QByteArray getAnEncoding(const QByteArray& label) { return vm::charsets::encodingForLabel(QString::fromLatin1(label)); }

// The reference to compare with. run() walks m_pos over the bytes, and meta() and getAnAttribute()
// move the same cursor on, leaving it where the next step has to start. Reading past the end
// through at() throws, which unwinds them all to run() at once.
class StandardPrescan {
public:
    // The min is needed because first() must not be asked for more than the view holds. The view
    // does not own the bytes, so the caller's array has to outlive this object.
    explicit StandardPrescan(QByteArrayView bytes) : m_bytes(bytes.first(std::min<qsizetype>(bytes.size(), 1024))) {}

    // Running out of bytes aborts the algorithm: nothing is found.
    std::optional<Found> run()
    {
        try {
            // Each markup branch below leaves m_pos on the '>' it ended at, and the ++ here steps
            // past it. A branch that went one byte further would miss a '<' that follows directly.
            for (m_pos = 0;; ++m_pos) {
                if (at(m_pos) != '<')
                    continue;
                if (at(m_pos + 1) == '!' && at(m_pos + 2) == '-' && at(m_pos + 3) == '-') {
                    // The first '>' after the '<' preceded by two dashes, which may be those of "<!--".
                    qsizetype p = m_pos + 4;
                    // p is at least 4, so looking two bytes back stays in the buffer. When '>'
                    // follows the opening dashes directly, p starts on it and the comment ends at
                    // once; in --!> the byte before the '>' is a '!', so the comment goes on.
                    while (!(at(p) == '>' && m_bytes[p - 1] == '-' && m_bytes[p - 2] == '-'))
                        ++p;
                    m_pos = p;
                } else if (lower(at(m_pos + 1)) == 'm' && lower(at(m_pos + 2)) == 'e' && lower(at(m_pos + 3)) == 't'
                           && lower(at(m_pos + 4)) == 'a' && (isSpace(at(m_pos + 5)) || at(m_pos + 5) == '/')) {
                    // Skips the '<', the four letters and the space or slash: 1 + 4 + 1.
                    m_pos += 6;
                    // A meta without a usable charset does not end the scan: m_pos is on its '>'
                    // by then, and the loop goes on behind it.
                    if (std::optional<Found> found = meta())
                        return found;
                } else if (isAlpha(at(m_pos + 1)) || (at(m_pos + 1) == '/' && isAlpha(at(m_pos + 2)))) {
                    ++m_pos;
                    // The name runs to whitespace or '>', so a '/' belongs to it. In the row
                    // "slash after a tag name" the name is x/y=" and the tag ends at its '>'. Were
                    // the slash to end the name, y would open a quoted value that swallows the
                    // start of the meta.
                    while (!isSpace(at(m_pos)) && at(m_pos) != '>')
                        ++m_pos;
                    Attribute skipped;
                    // The attributes are read only to be thrown away: a '>' inside a quoted value
                    // must not end the tag.
                    while (getAnAttribute(&skipped)) {
                    }
                } else if (at(m_pos + 1) == '!' || at(m_pos + 1) == '/' || at(m_pos + 1) == '?') {
                    // Here the first '>' ends the markup, quoted or not. In the row "processing
                    // instruction" that is the '>' between the PHP quotes, and the rest is passed
                    // over as text.
                    ++m_pos;
                    while (at(m_pos) != '>')
                        ++m_pos;
                }
            }
        } catch (const OutOfBytes&) {
            // Reached from any depth, even from the middle of a label, so a meta cut by the limit
            // counts for nothing.
            return std::nullopt;
        }
    }

private:
    struct OutOfBytes {};
    struct Attribute {
        QByteArray name;
        QByteArray value;
        // Offset of the value's first byte, behind an opening quote. It stays -1 when the
        // attribute has no value or '>' follows its '='.
        qsizetype valueStart = -1;
    };

    char at(qsizetype p) const
    {
        // The scanning loops of run() and getAnAttribute() have no bound of their own and rely on
        // this throw to stop.
        if (p >= m_bytes.size())
            throw OutOfBytes{};
        return m_bytes[p];
    }

    std::optional<Found> meta()
    {
        QList<QByteArray> attributeList;
        bool gotPragma = false;
        std::optional<bool> needPragma;
        std::optional<Found> charset;   // null until set; an empty encoding is failure
        Attribute a;
        while (getAnAttribute(&a)) {
            // The first attribute of a name wins. With charset=bogus charset=koi8-r the second is
            // dropped here, the failed first one stays, and the tag gives nothing.
            if (attributeList.contains(a.name))
                continue;
            attributeList += a.name;
            if (a.name == "http-equiv") {
                // Values arrive lowered from getAnAttribute(), so Content-Type matches too.
                gotPragma = gotPragma || a.value == "content-type";
            } else if (a.name == "content") {
                const std::optional<Found> extracted = extract(a.value);
                // Content counts only while charset is null. An unknown label in it leaves charset
                // null, but a charset attribute that failed has already set it, so content cannot
                // make up for charset=bogus.
                if (extracted && !extracted->encoding.isEmpty() && !charset) {
                    charset = Found{extracted->encoding, a.valueStart + extracted->position};
                    needPragma = true;
                }
            } else if (a.name == "charset") {
                charset = Found{getAnEncoding(a.value), a.valueStart};
                needPragma = false;
            }
        }
        // needPragma and charset are set together, so the first test also guards the access to
        // charset at the end.
        if (!needPragma || (*needPragma && !gotPragma) || charset->encoding.isEmpty())
            return std::nullopt;
        return charset;
    }

    // "Get an attribute": false when there is none before the tag's '>'.
    bool getAnAttribute(Attribute* out)
    {
        // Slashes between attributes are skipped like spaces, so the one before a closing '>' adds
        // no attribute.
        while (isSpace(at(m_pos)) || at(m_pos) == '/')
            ++m_pos;
        // m_pos stays on the '>', where run() goes on after the tag.
        if (at(m_pos) == '>')
            return false;
        Attribute a;
        bool toValue = false;
        for (;; ++m_pos) {
            const char c = at(m_pos);
            // An '=' ends the name only when the name has a byte already. A tag that starts with
            // =charset=koi8-r has an attribute called =charset, and a later charset attribute
            // still counts.
            if (c == '=' && !a.name.isEmpty()) {
                ++m_pos;
                toValue = true;
                break;
            }
            if (isSpace(c))
                break;
            // There is no value. m_pos stays on this byte, so that the next call skips the slash
            // or stops at the '>'.
            if (c == '/' || c == '>') {
                *out = a;
                return true;
            }
            a.name += lower(c);
        }
        if (!toValue) {
            // Whitespace may stand before the '=': charset = koi8-r is one attribute.
            while (isSpace(at(m_pos)))   // spaces
                ++m_pos;
            // Another byte here begins the next attribute, so it is left for the next call.
            if (at(m_pos) != '=') {
                *out = a;
                return true;
            }
            ++m_pos;
        }
        while (isSpace(at(m_pos)))   // value
            ++m_pos;
        const char b = at(m_pos);
        if (b == '"' || b == '\'') {
            a.valueStart = m_pos + 1;
            for (;;) {
                ++m_pos;
                // Only the same quote closes the value; '>' and the other kind of quote are part
                // of it.
                if (at(m_pos) == b) {
                    // Moves behind the closing quote, so an attribute glued to it, as in
                    // a="x"charset=koi8-r, is read from its first letter.
                    ++m_pos;
                    *out = a;
                    return true;
                }
                a.value += lower(at(m_pos));
            }
        }
        // A '>' right after the '=' gives an empty value and is left for the next call, which then
        // reports the end of the tag.
        if (b == '>') {
            *out = a;
            return true;
        }
        a.valueStart = m_pos;
        a.value += lower(b);
        for (++m_pos;; ++m_pos) {
            const char c = at(m_pos);
            // A '/' does not end an unquoted value: utf-8 with a slash before the '>' is the label
            // utf-8/. The byte that ends the value has to be read as well, so a label reaching up
            // to the limit is not found.
            if (isSpace(c) || c == '>') {
                *out = a;
                return true;
            }
            a.value += lower(c);
        }
    }

    // "Extracting a character encoding from a meta element": the encoding and where its label
    // stands in the value.
    static std::optional<Found> extract(const QByteArray& s)
    {
        // The value is lowered already, so the search also meets CharSet.
        qsizetype position = 0;
        for (;;) {
            // A charset without an '=' behind it is passed over: in charset charset=koi8-r the
            // second one is used.
            position = s.indexOf("charset", position);
            if (position < 0)
                return std::nullopt;
            position += 7;
            while (position < s.size() && isSpace(s[position]))
                ++position;
            if (position < s.size() && s[position] == '=')
                break;
        }
        ++position;
        while (position < s.size() && isSpace(s[position]))
            ++position;
        if (position >= s.size())
            return std::nullopt;
        const char c = s[position];
        if (c == '"' || c == '\'') {
            // A quote that is never closed gives nothing, rather than a label that runs to the end
            // of the value.
            const qsizetype close = s.indexOf(c, position + 1);
            if (close < 0)
                return std::nullopt;
            return Found{getAnEncoding(s.mid(position + 1, close - position - 1)), position + 1};
        }
        qsizetype end = position;
        // The end of the value ends an unquoted label properly, unlike the end of the scanned
        // bytes, which aborts everything.
        while (end < s.size() && !isSpace(s[end]) && s[end] != ';')
            ++end;
        return Found{getAnEncoding(s.mid(position, end - position)), position};
    }

    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};

QString describe(const std::optional<Found>& f)
{
    // Both overloads print the encoding's name and the position in one form, so that the two
    // results can be compared by eye in a failure.
    return f ? QString::fromLatin1(f->encoding) + u" at "_s + QString::number(f->position) : u"nothing"_s;
}

QString describe(const std::optional<vm::charsets::Declaration>& d)
{
    return d ? QString::fromLatin1(vm::charsets::encodingForLabel(d->label)) + u" at "_s + QString::number(d->position)
             : u"nothing"_s;
}

// Whether the program's prescan agrees with the standard's on these bytes; else what differs.
QString prescanDifference(const QByteArray& bytes)
{
    const std::optional<Found> standard = StandardPrescan(bytes).run();
    const std::optional<vm::charsets::Declaration> ours = vm::charsets::prescan(bytes);
    // The same means that both found nothing, or both found one encoding at one offset. Encodings
    // are compared because ours holds a label, not a name. Once has_value() agrees, testing
    // standard alone is enough before both are read.
    const bool same = standard.has_value() == ours.has_value()
                      && (!standard
                          || (standard->encoding == vm::charsets::encodingForLabel(ours->label)
                              && standard->position == ours->position));
    // An empty string means agreement. The sample is cut to 300 bytes, so for a page padded up to
    // the limit it shows nothing but the padding.
    return same ? QString() : u"standard: "_s + describe(standard) + u", ours: "_s + describe(ours) + u" for "_s
                                  + QString::fromLatin1(bytes.left(300));
}

} // namespace

// Each function ending in _data fills the rows that the function named before it runs on. The
// prescan rows carry no expected result, because StandardPrescan supplies it; rows with a label
// column spell out what they expect, where an empty label means that no declaration counts.
class CharsetDeclarationsTest : public QObject {
    Q_OBJECT
private slots:
    void prescanAsTheStandard_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray meta = "<meta charset=\"koi8-r\">";
        // The tag takes 8 bytes and the meta's text before the label 15, so the label has to be
        // found at 23.
        QTest::newRow("slash after a tag name") << "<x/y=\" >" + meta;
        QTest::newRow("slash after an end tag's name") << "</x/y=\" >" + meta;
        QTest::newRow("meta/ with attributes") << QByteArray("<meta/charset=koi8-r>");
        QTest::newRow("comment closed by its own dashes") << "<!-->" + meta;
        QTest::newRow("comment ending --!>") << "<!-- a --!> -->" + meta;
        // The prescan does not know scripts and takes this meta. The reading of the whole head,
        // tested further down, does not.
        QTest::newRow("meta in a script's string") << "<script>s='" + meta + "'</script>";
        QTest::newRow("charset after an unknown one") << QByteArray("<meta charset=bogus charset=koi8-r>");
        QTest::newRow("content, then charset") << QByteArray("<meta content='charset=koi8-r' charset=\"windows-1251\">");
        QTest::newRow("charset, then pragma content") << QByteArray("<meta charset=bogus http-equiv=content-type content='charset=koi8-r'>");
        QTest::newRow("content needs the pragma") << QByteArray("<meta content='text/html; charset=koi8-r'>");
        QTest::newRow("pragma after content") << QByteArray("<meta content=\"text/html;charset = 'koi8-r'\" http-equiv=Content-Type>");
        QTest::newRow("content with an unknown label first") << QByteArray("<meta content='charset=bogus' http-equiv=content-type content='charset=koi8-r'>");
        QTest::newRow("unmatched quote in content") << QByteArray("<meta http-equiv=content-type content='charset=\"koi8-r'>");
        QTest::newRow("= opens a name") << QByteArray("<meta =charset=koi8-r charset=windows-1251>");
        QTest::newRow("value glued to a quoted one") << QByteArray("<meta a=\"x\"charset=koi8-r>");
        QTest::newRow("quoted > in another attribute") << QByteArray("<meta name='>' charset=koi8-r>");
        QTest::newRow("processing instruction") << "<?php echo '>' ?>" + meta;
        // 1007 spaces and the 15 bytes before the label put it at 1022: two of its letters lie
        // within the limit, and nothing may be found.
        QByteArray straddling = QByteArray(1024 - 17, ' ') + "<meta charset=\"koi8-u\">";
        QTest::newRow("label cut by the 1024th byte") << straddling;
        QTest::newRow("unquoted label cut by the 1024th byte") << QByteArray(1024 - 16, ' ') + "<meta charset=koi8-u>";
        // The ten bytes of the first tag fill offsets 1014 to 1023, so the meta starts just
        // outside the limit.
        QTest::newRow("tag cut by the 1024th byte") << QByteArray(1024 - 10, ' ') + "<x a=\"  \">" + meta;
    }
    void prescanAsTheStandard()
    {
        QFETCH(QByteArray, bytes);
        const QString difference = prescanDifference(bytes);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Pieces of markup in random orders, some pushed against the 1024th byte.
    void prescanAsTheStandardOnGeneratedPages()
    {
        // Mostly fragments, so that quotes, comments and tags are left open or closed in the wrong
        // place.
        static const QList<QByteArray> pieces = {
            "<meta", "<META", " ", "/", "\t", "charset", "CharSet", "=", "\"", "'", "koi8-r", "windows-1251", "bogus",
            "content=", "http-equiv=content-type", "text/html;", "charset=", "<!--", "-->", "--", "<x", "</y", "<!",
            "<?", ">", "a", "<script>", "</script>", " charset=koi8-r", " content=\"text/html; charset=koi8-u\""};
        // A fixed seed gives the same pages on each run, so a failure can be repeated.
        QRandomGenerator random(2026);
        for (int n = 0; n < 20000; ++n) {
            QByteArray page;
            // One page in four starts with 1000 to 1023 spaces, which puts the limit within or
            // near its first pieces.
            if (n % 4 == 0)
                page = QByteArray(1000 + random.bounded(24), ' ');
            // 3 to 23 pieces, as the upper bound is not included.
            for (int k = random.bounded(3, 24); k > 0; --k)
                page += pieces[random.bounded(pieces.size())];
            const QString difference = prescanDifference(page);
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        }
    }

    // The charset the page is read in: as browsers, a <meta> anywhere in the head counts,
    // whatever stands before it, and its label is never cut.
    void declarationWhereBrowsersMeetIt_data()
    {
        // The fillers of 2000 bytes and more put the meta beyond the 1024 bytes of the prescan, so
        // that these rows test the reading of the head.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("label");
        const QByteArray koi8 = "<meta charset=\"koi8-r\">";
        QTest::newRow("after a 5 KB comment") << "<html><head><!--" + QByteArray(5000, 'x') + "-->" + koi8 << "koi8-r";
        QTest::newRow("after a 100 KB script") << "<head><script>var a = '" + QByteArray(100000, 'x') + "<b>';</script>" + koi8
                                               << "koi8-r";
        // The label takes offsets 1020 to 1025. The prescan alone would give it up, yet it is
        // expected whole.
        QTest::newRow("label across the 1024th byte") << QByteArray(1024 - 19, ' ') + "<meta charset=\"koi8-u\">" << "koi8-u";
        // The label takes offsets 4086 to 4096, so its last letter lies just past the first 4096
        // bytes.
        QTest::newRow("label across the 4096th byte") << "<head><!--" + QByteArray(4096 - 37, 'x') + "--><meta charset=iso-8859-15>"
                                                      << "iso-8859-15";
        // The content's value starts at 4071, and the label in it runs from 4090 to 4101.
        QTest::newRow("content across the 4096th byte")
            << "<head><style>" + QByteArray(4096 - 71 - 14, ' ') + "</style><meta http-equiv=Content-Type content=\"text/html; charset=windows-1251\">"
            << "windows-1251";
        QTest::newRow("text in the head") << "<head><title>t</title>" + QByteArray(3000, ' ') + "Hello " + koi8 << "koi8-r";
        QTest::newRow("noscript in the head") << "<head><!--" + QByteArray(2000, 'x') + "--><noscript>" + koi8 << "koi8-r";
        QTest::newRow("a comment ended by --!>") << "<head><!--" + QByteArray(2000, 'x') + "--!>" + koi8 << "koi8-r";
        QTest::newRow("after the body began") << "<head><!--" + QByteArray(2000, 'x') + "--></head><body>" + koi8 << "";
        QTest::newRow("in a script's string") << "<head><!--" + QByteArray(2000, 'x') + "--><script>s='" + koi8 + "'</script>"
                                              << "";
        QTest::newRow("in a title") << "<head><!--" + QByteArray(2000, 'x') + "--><title>" + koi8 + "</title>" << "";
        QTest::newRow("in a textarea") << QByteArray(1024, ' ') + "<textarea>" + koi8 + "</textarea>" << "";
        // Within the script's comment the first end tag closes the inner script alone; the outer
        // one goes on and the meta is its text. In the next row the comment and the outer script
        // end before the meta, which then counts.
        QTest::newRow("after an escaped script") << "<head><!--" + QByteArray(2000, 'x')
                                                        + "--><script><!--<script>x</script>" + koi8 + "--></script>"
                                                 << "";
        QTest::newRow("after a script's escaped end") << "<head><!--" + QByteArray(2000, 'x')
                                                             + "--><script><!--<script>x</script>--></script>" + koi8
                                                      << "koi8-r";
        QTest::newRow("in an unclosed comment") << "<head><!--" + QByteArray(2000, 'x') + koi8 << "";
        QTest::newRow("a tag the text cuts short") << "<head>" + QByteArray(2000, ' ') + "<meta charset=koi8-r" << "";
        // An unknown label does not end the search when the known one stands in another meta.
        QTest::newRow("unknown label, then a known one") << QByteArray(2000, ' ') + "<meta charset=bogus>" + koi8 << "koi8-r";
        // A label is trimmed of ASCII whitespace only.
        QTest::newRow("label padded with a no-break space") << QByteArray("<meta charset=\"\xA0koi8-r\">") << "";
        QTest::newRow("label padded with a vertical tab") << QByteArray("<meta charset=\"koi8-r\x0B\">") << "";
        QTest::newRow("label padded with ASCII whitespace") << QByteArray("<meta charset=\"\t\f KOI8-R\r\n\">") << "koi8-r";
        QTest::newRow("content label padded with a no-break space")
            << QByteArray("<meta http-equiv=content-type content='text/html; charset=\"koi8-r\xA0\"'>") << "";
        QTest::newRow("padded label far down the head") << "<head><!--" + QByteArray(2000, 'x') + "--><meta charset=\"\xA0koi8-r\">"
                                                        << "";
    }
    void declarationWhereBrowsersMeetIt()
    {
        QFETCH(QByteArray, bytes);
        QTEST(vm::charsets::declaredLabel(bytes, Reading::Html), "label");
    }

    // A server page's, a style sheet's and an XML file's declarations, and what "save as UTF-8"
    // makes of them: only a real label is rewritten.
    void declarationsOfOtherFiles_data()
    {
        // fileName picks the reading. Where nothing may be changed, rewritten repeats bytes.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QByteArray>("rewritten");
        QTest::newRow("PHP header() call") << QByteArray("<?php header('Content-Type: text/html; charset=koi8-r'); ?>\n<p>")
                                           << "a.php" << "koi8-r"
                                           << QByteArray("<?php header('Content-Type: text/html; charset=utf-8'); ?>\n<p>");
        QTest::newRow("PHP header() on a later line") << QByteArray("<?php\n  header(\"Content-Type: text/html; charset=windows-1251\", true);\n?>")
                                                      << "a.php" << "windows-1251"
                                                      << QByteArray("<?php\n  header(\"Content-Type: text/html; charset=utf-8\", true);\n?>");
        QTest::newRow("PHP text that is no header() call")
            << QByteArray("<?php $help = 'Content-Type: text/html; charset=default'; ?>") << "a.php" << ""
            << QByteArray("<?php $help = 'Content-Type: text/html; charset=default'; ?>");
        QTest::newRow("PHP comment about the header") << QByteArray("<?php // header('Content-Type: text/html; charset=koi8-r');\n?>")
                                                      << "a.php" << ""
                                                      << QByteArray("<?php // header('Content-Type: text/html; charset=koi8-r');\n?>");
        QTest::newRow("PHP header with an unknown label")
            << QByteArray("<?php header('Content-Type: text/html; charset=x-mine'); ?>") << "a.php" << ""
            << QByteArray("<?php header('Content-Type: text/html; charset=x-mine'); ?>");
        // Only the PHP block the page starts with runs before the page is sent.
        const QByteArray later = "<p>Hi</p>\n<?php header('Content-Type: text/html; charset=koi8-r'); ?>";
        QTest::newRow("PHP header() after the page began") << later << "a.php" << "" << later;
        const QByteArray second = "<?php $a = 1; ?>\n<?php header('Content-Type: text/html; charset=koi8-r'); ?>";
        QTest::newRow("PHP header() in a second block") << second << "a.php" << "" << second;
        // The declaration counts although it stands in a PHP string, since echoing it puts it at
        // the start of the page that is sent.
        QTest::newRow("PHP echoed XML declaration") << QByteArray("<?php echo '<?xml version=\"1.0\" encoding=\"koi8-r\"?>'; ?>")
                                                    << "a.php" << "koi8-r"
                                                    << QByteArray("<?php echo '<?xml version=\"1.0\" encoding=\"utf-8\"?>'; ?>");
        // What stands between these two quotes is style rules over several lines, not a label; a
        // rewrite would destroy them.
        const QByteArray broken = "@charset \"\nbody { color: red; }\n.x::after { content: \";\n}";
        QTest::newRow("broken @charset across lines") << broken << "a.css" << "" << broken;
        QTest::newRow("@charset of an unknown label") << QByteArray("@charset \"my-own\";\np{}") << "a.css" << ""
                                                      << QByteArray("@charset \"my-own\";\np{}");
        QTest::newRow("@charset") << QByteArray("@charset \"koi8-r\";\np{}") << "a.css" << "koi8-r"
                                  << QByteArray("@charset \"utf-8\";\np{}");
        // Only as the very first bytes.
        const std::pair<const char*, QByteArray> before[] = {{"a comment", "/* a */"}, {"a line end", "\n"}, {"a rule", "p{}"}};
        for (const auto& [what, text] : before) {
            const QByteArray sheet = text + "@charset \"koi8-r\";\np{}";
            QTest::newRow(qPrintable(u"@charset after "_s + QLatin1String(what))) << sheet << "a.css" << "" << sheet;
        }
        // The two declarations disagree, so the label tells which one the reading follows: the XML
        // declaration for .xhtml and .SVG, the meta for .html.
        const QByteArray xhtml = "<?xml version=\"1.0\" encoding=\"koi8-r\"?>\n<html><head><meta charset=\"windows-1251\"/>";
        // Both are rewritten, whichever was followed: the XML declaration gets UTF-8 in capitals,
        // the meta in small letters.
        const QByteArray utf8Xhtml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<html><head><meta charset=\"utf-8\"/>";
        QTest::newRow("XHTML: the XML declaration over the meta") << xhtml << "a.xhtml" << "koi8-r" << utf8Xhtml;
        // The suffix decides, in capitals too, and the dot in the directory's name must not be
        // taken for the start of one.
        QTest::newRow("SVG reads as XML") << xhtml << "/p/a.b/pic.SVG" << "koi8-r" << utf8Xhtml;
        QTest::newRow("HTML: the meta over the XML declaration") << xhtml << "a.html" << "windows-1251" << utf8Xhtml;
        // XML reads no meta, yet a rewrite leaves none that disagrees.
        const QByteArray undeclared = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=koi8-r\"/>";
        // replace() changes the array it is called on, hence the copy.
        QTest::newRow("XHTML without an XML declaration") << undeclared << "a.xhtml" << ""
                                                          << QByteArray(undeclared).replace("koi8-r", "utf-8");
        // Browsers differ on which charset of a meta counts: every one says UTF-8 after.
        const QByteArray twice = "<meta charset=\"koi8-r\" charset=\"windows-1251\">";
        const QByteArray twiceUtf8 = "<meta charset=\"utf-8\" charset=\"utf-8\">";
        QTest::newRow("a meta with two charsets") << twice << "a.html" << "koi8-r" << twiceUtf8;
        const QByteArray far = "<head><!--" + QByteArray(2000, 'x') + "-->";
        QTest::newRow("a meta with two charsets far down") << far + twice << "a.html" << "koi8-r" << far + twiceUtf8;
        QTest::newRow("a meta with a charset and a content's")
            << QByteArray("<meta charset=koi8-r http-equiv=content-type content='text/html; charset=windows-1251'>") << "a.html"
            << "koi8-r" << QByteArray("<meta charset=utf-8 http-equiv=content-type content='text/html; charset=utf-8'>");
        // The failed first charset leaves the tag without a label, and still both are rewritten,
        // whereas a lone unknown label in a PHP header or an @charset is kept.
        QTest::newRow("a meta with an unknown charset, then a known one")
            << QByteArray("<meta charset=bogus charset=koi8-r>") << "a.html" << "" << QByteArray("<meta charset=utf-8 charset=utf-8>");
    }
    void declarationsOfOtherFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, fileName);
        const Reading reading = vm::charsets::readingOf(fileName);
        QTEST(vm::charsets::declaredLabel(bytes, reading), "label");
        QTEST(vm::charsets::withUtf8Declarations(bytes, reading), "rewritten");
    }

    // Markup that never closes is read in one pass: a head that lasts the whole file must not
    // cost more than once its length.
    void unclosedMarkupReadOnce_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // 8 MiB, long enough for a cost that grows with the square of the length to stand out from
        // a single pass.
        const qsizetype size = 8 << 20;
        // Each pair of dashes could begin the comment's end, but no '>' ever follows.
        QTest::newRow("a comment of dashes") << "<!--" + QByteArray(size, '-');
        QByteArray words = "<p";
        // Five bytes a turn, which makes about 1.7 million attributes in one tag.
        while (words.size() < size)
            words += " word";
        QTest::newRow("a tag of many attributes") << words + ">";
        QByteArray script = "<script><!--";
        // Each turn adds a start tag, an end tag cut short and two dashes, none of which ends the
        // script.
        while (script.size() < size)
            script += "<script </scrip -- ";
        QTest::newRow("an escaped script") << script;
    }
    void unclosedMarkupReadOnce()
    {
        QFETCH(QByteArray, bytes);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(vm::charsets::declaredLabel(bytes, Reading::Html), QString());
        // Some milliseconds, half a minute in a checked build under load; twice the length read
        // over and over would take hours.
        QVERIFY2(timer.elapsed() < 120000, qPrintable(QString::number(timer.elapsed()) + u" ms"_s));
    }

    // An XHTML file's bytes are read as its XML declaration says, an HTML file's as its meta.
    void xhtmlReadByItsXmlDeclaration_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("charset");
        // The charset is reported by the encoding's own name, not as the page spells it: koi8-r
        // becomes KOI8-R.
        QTest::newRow("xhtml") << "page.xhtml" << QByteArray("KOI8-R");
        QTest::newRow("html") << "page.html" << QByteArray("windows-1251");
    }
    void xhtmlReadByItsXmlDeclaration()
    {
        QFETCH(QString, fileName);
        // Both rows read the same bytes, so the file name alone makes the difference. 0xF0 is a
        // different letter in each of the two charsets, and with a '<' behind it, it is not UTF-8.
        const QByteArray bytes = "<?xml version=\"1.0\" encoding=\"koi8-r\"?>\n<html><head><meta charset=\"windows-1251\"/>"
                                 "</head><body><p>\xF0</p></body></html>";
        vm::textfile::Decoded decoded;
        QVERIFY(vm::textfile::decode(bytes, &decoded, nullptr, fileName));
        QTEST(decoded.format.charset, "charset");
    }

    // Every meta of the head says UTF-8 after the rewrite, however far down; text like a
    // declaration elsewhere is left alone.
    void everyMetaOfTheHeadRewritten()
    {
        // Stands unchanged in the expected text too: a tag within a script's string is no
        // declaration.
        const QByteArray script = "<script>s='<meta charset=koi8-r>'</script>";
        const QByteArray bytes = "<html><head><meta charset=koi8-r>" + QByteArray(5000, ' ') + script
                                 + "<meta http-equiv=Content-Type content='text/html; charset=koi8-r'></head><body>"
                                 + "<p>charset=koi8-r</p>";
        const QByteArray expected = "<html><head><meta charset=utf-8>" + QByteArray(5000, ' ') + script
                                    + "<meta http-equiv=Content-Type content='text/html; charset=utf-8'></head><body>"
                                    + "<p>charset=koi8-r</p>";
        QCOMPARE(vm::charsets::withUtf8Declarations(bytes), expected);
    }
};

// Runs on a core application, without a GUI.
QTEST_GUILESS_MAIN(CharsetDeclarationsTest)
#include "tst_charsetdeclarations.moc"
