// Pages read as headless Chromium reads them: the text of a page whose charset is declared
// far down its head, or not where a browser takes it, comes out as the browser shows it.
#include "platform/text/charsetdeclarations.h"
#include "platform/text/charsets.h"
#include "platform/text/textfile.h"

#include "support/childprocess.h"
#include "support/heldrows.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <initializer_list>
#include <memory>

namespace {

// How many pages Chromium loads at a time.
constexpr int kLoadsAtOnce = 6;

// One page with the directory and the process that serve it. Members are destroyed in reverse
// order, so the process is ended before the directory holding its profile and file is removed:
// keep `dir` above `chromium`. QProcess can't be copied, hence the shared pointers.
struct Page {
    QByteArray bytes;
    QTemporaryDir dir;
    QProcess chromium;
    bool started = false;
    QString failure;
};

// Builds the bytes without writing or starting anything. The id is left unquoted here, and the
// tests search the decoded source for exactly `<p id=t>`; Chromium's dump has it quoted, which is
// what chromiumText() looks for. Change the markup in one place and both searches must follow.
std::shared_ptr<Page> page(const QByteArray& head, const QByteArray& body)
{
    auto page = std::make_shared<Page>();
    page->bytes = "<html><head>" + head + "</head><body><p id=t>" + body + "</p></body></html>";
    return page;
}

// The page written and handed to Chromium.
void load(Page& page)
{
    // Set before anything can fail, so that a page whose file could not be written is not tried
    // again by the loops that start pages ahead.
    page.started = true;
    const QString file = QDir(page.dir.path()).filePath("page.html");
    QFile out(file);
    // The failure is stored in the page, not reported here, because the page may belong to a later
    // row than the one being run. chromiumText() hands it out when that row's turn comes.
    if (!out.open(QIODevice::WriteOnly) || out.write(page.bytes) != page.bytes.size()) {
        page.failure = file + ": " + out.errorString();
        return;
    }
    // Closing flushes the buffered bytes, which has to happen before the other process opens the
    // file.
    out.close();
    // start() returns without waiting, which lets several pages load side by side. The profile
    // lies in the page's own directory, since Chromium instances sharing one profile would not run
    // independently.
    page.chromium.start("chromium", {"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                                     "--user-data-dir=" + QDir(page.dir.path()).filePath("profile"), "--dump-dom",
                                     QUrl::fromLocalFile(file).toString()});
}

// The paragraph's text as Chromium shows it, or why there is none.
QString chromiumText(Page& page, QString* failure)
{
    // Waits up to 180000 ms, three minutes, for the process to end, and skips the wait if load()
    // already failed. The result stays in the page.
    if (page.failure.isEmpty())
        page.failure = vm::test::waitForChild(page.chromium, 180000);
    *failure = page.failure;
    // The dump is UTF-8 whatever the page's charset. Reading takes the output out of the process,
    // so call this once per page: a second call would find no paragraph.
    const QString dom = QString::fromUtf8(page.chromium.readAllStandardOutput());
    // The text is taken up to the next '<', so a test body must hold no element inside the
    // paragraph.
    const QRegularExpressionMatch m = QRegularExpression(R"(<p id="t">([^<]*)</p>)").match(dom);
    if (failure->isEmpty() && !m.hasMatch())
        *failure = "no paragraph in: " + dom.left(300) + QString::fromUtf8(page.chromium.readAllStandardError().left(300));
    // Without a match this is a null string, so callers have to look at `failure` and not at the
    // text alone.
    return m.captured(1);
}

// Both pages read in Chromium: the original shows a U+FFFD, and the saved one the same text.
void showsTheSameWithItsFffd(Page& original, Page& saved)
{
    // Both are started before either is waited for, so the two loads overlap.
    load(original);
    load(saved);
    QString failure;
    const QString shown = chromiumText(original, &failure);
    // These macros return from this helper and not from the test that called it. The callers have
    // it as their last statement, so nothing runs on after a failure.
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // Guards the row itself: if the original showed no U+FFFD, equal texts would say nothing about
    // how invalid bytes are saved.
    QVERIFY(shown.contains(QChar(0xFFFD)));
    QCOMPARE(chromiumText(saved, &failure), shown);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// All read in Chromium: each of `saved` shows what `expected` shows, which holds `boxes` U+FFFD.
void showTheSame(Page& expected, std::initializer_list<Page*> saved, int boxes)
{
    load(expected);
    for (Page* each : saved)
        load(*each);
    QString failure;
    const QString shown = chromiumText(expected, &failure);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // The exact number matters, for it proves that `expected` itself reads as the row means it to:
    // one U+FFFD for a whole sequence, not one for each of its bytes.
    QCOMPARE(shown.count(QChar(0xFFFD)), boxes);
    for (Page* each : saved) {
        QCOMPARE(chromiumText(*each, &failure), shown);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
}

} // namespace

// Lets a test column carry the pointer. The macro specialises a Qt template and so stands outside
// the unnamed namespace, after Page is complete.
Q_DECLARE_METATYPE(std::shared_ptr<Page>)

class CharsetChromiumTest : public QObject {
    Q_OBJECT
    // Kept to the end, so that the pages after a row load while it is checked.
    QList<std::shared_ptr<Page>> m_pages;

private slots:
    // Rows are kept in m_pages in the order they run, which the test uses to start the next ones
    // early. Where the body is the single byte 0xF0, that byte tells whether the declaration was
    // taken: it is "П" in KOI8-R but "ð" in windows-1252.
    void pageReadAsChromiumReadsIt_data()
    {
        QTest::addColumn<std::shared_ptr<Page>>("page");
        const QByteArray koi8 = "<meta charset=\"koi8-r\">";
        const QByteArray privet = "\xF0\xD2\xC9\xD7\xC5\xD4";   // "Привет" in KOI8-R
        const QByteArray comment = "<!--" + QByteArray(2000, 'x') + "-->";   // past the prescan's bytes
        const auto row = [this](const char* name, const QByteArray& head, const QByteArray& body) {
            m_pages += page(head, body);
            QTest::newRow(name) << m_pages.last();
        };
        row("after a 5 KB comment", "<!--" + QByteArray(5000, 'x') + "-->" + koi8, privet);
        row("after a 20 KB script", "<script>var a = '" + QByteArray(20000, 'x') + "';</script>" + koi8, privet);
        // The `<b>` inside the string is script text, not a tag, so a scan for the declaration
        // must not leave the script there.
        row("after a 100 KB script", "<script>var a = '" + QByteArray(100000, 'x') + "<b>';</script>" + koi8, privet);
        // "Київ": KOI8-U's own letter; the label cut short names KOI8-R.
        row("koi8-u across the 4096th byte", "<!--" + QByteArray(4096 - 38, 'x') + "--><meta charset=\"koi8-u\">",
            "\xEB\xC9\xA7\xD7");
        // The opening tags take 12 bytes, the blanks 993 and `<meta charset="` 15, which makes
        // 1020. The label's "koi8" fills bytes 1020 to 1023 and "-u" falls past the 1024th. The
        // row for the 4096th byte is cut at the same place. 0xA7 is "ї" in KOI8-U and a
        // box-drawing character in KOI8-R.
        row("koi8-u across the 1024th byte", QByteArray(1024 - 31, ' ') + "<meta charset=\"koi8-u\">",
            "\xEB\xC9\xA7\xD7");
        // 12 bytes of tags, 4 + 4053 + 3 of comment and 14 of `<meta charset=` make 4086, so the
        // first 4096 bytes end in "iso-8859-1" and the "5" comes after. The body tells the two
        // apart: 0xA4 and 0xBD are "€" and "œ" in ISO-8859-15, but "¤" and "½" in windows-1252.
        row("iso-8859-15 across the 4096th byte", "<!--" + QByteArray(4096 - 43, 'x') + "--><meta charset=iso-8859-15>",
            "\xA4 \xBD");
        row("pragma", comment + "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=koi8-r\">", privet);
        row("an unknown label, then a known one", comment + "<meta charset=\"bogus\">" + koi8, privet);
        row("an unknown charset before the pragma's",
            comment + "<meta charset=bogus http-equiv=content-type content=\"text/html; charset=koi8-r\">", "\xF0");
        row("after text in the head", comment + "Hello " + koi8, privet);
        row("in a noscript", comment + "<noscript>" + koi8 + "</noscript>", privet);
        row("after an object", comment + "<object></object>" + koi8, privet);
        row("after a template", comment + "<template></template>" + koi8, "\xF0");
        row("'>' in a doctype's quotes", "<!DOCTYPE html PUBLIC \"a>b\">" + comment + koi8, privet);
        row("after CDATA", comment + "<![CDATA[ <meta charset=windows-1251> ]]>" + koi8, privet);
        // The first '>' stands inside the quoted attribute, so the end tag goes on to the second
        // one and the declaration follows it.
        row("after an end tag's attributes", comment + "</title a=\">\">" + koi8, privet);
        row("in a title", comment + "<title>" + koi8 + "</title>", "\xF0");
        row("in a style", comment + "<style>" + koi8 + "</style>", "\xF0");
        row("in an xmp", comment + "<xmp>" + koi8 + "</xmp>", "\xF0");
        row("in a script's string", comment + "<script>s='" + koi8 + "';</script>", "\xF0");
        // HTML has no self-closed script: the slash is ignored, and the declaration is script text
        // up to `</script>`.
        row("in a self-closed script", comment + "<script/>" + koi8 + "</script>", "\xF0");
        row("after a script's end tag with a blank", comment + "<script>x</script >" + koi8, privet);
        // After `<!--<script>` the first `</script>` closes just the inner, escaped script. The
        // declaration is still script text, and the last `</script>` ends the element.
        row("after an escaped script", comment + "<script><!--<script>x</script>" + koi8 + "--></script>", "\xF0");
        // Nothing declared: UTF-8 but for a stray byte is detected as UTF-8, the byte a U+FFFD.
        row("undeclared, Chinese and a stray byte", {}, QByteArray("中文测试，这是一个页面。") + '\xFF' + "更多文字。");
        row("undeclared, French and a stray byte", {}, "Le garçon était très fâché contre sa sœur à cause de l'été. caf\xE9 fin");
        row("undeclared, Russian and a stray byte", {}, "Привет мир Привет мир Привет мир \xE9 x");
        row("undeclared, Latin-1", {}, "caf\xE9 na\xEFve r\xE9sum\xE9");
    }
    void pageReadAsChromiumReadsIt()
    {
        QFETCH(std::shared_ptr<Page>, page);
        const qsizetype index = m_pages.indexOf(page);
        // Starts this page and up to five after it. Row 0 starts pages 0 to 5, and row 1 then has
        // just page 6 left to start; `started` keeps the others from being loaded twice. The bound
        // on the size ends the window at the last page built so far.
        for (qsizetype i = index; i < std::min(m_pages.size(), index + kLoadsAtOnce); ++i) {
            if (!m_pages[i]->started)
                load(*m_pages[i]);
        }
        QString failure;
        const QString chromium = chromiumText(*page, &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        vm::textfile::Decoded decoded;
        QVERIFY(vm::textfile::decode(page->bytes, &decoded));
        // The decoder keeps an undecodable sequence as held characters, where Chromium shows
        // U+FFFD (EF BF BD in UTF-8). Both sides have to show the same sign before they can be
        // compared.
        const QString text = QString::fromUtf8(vm::charsets::withHeldAs(decoded.utf8, "\xEF\xBF\xBD"));
        // 8 is the length of `<p id=t>`, so `start` is the first character of the body.
        const qsizetype start = text.indexOf("<p id=t>") + 8;
        QCOMPARE(text.mid(start, text.indexOf("</p>", start) - start), chromium);
    }

    // A page with a byte its charset leaves undefined, saved as UTF-8, shows what it showed.
    void savedAsUtf8ShowsWhatChromiumShowed_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("windows-1253 0xAA") << QByteArray("<meta charset=\"windows-1253\">")
                                           << QByteArray("\xCA\xE1\xEB\xE7\xEC\xDD\xF1\xE1 \xEA\xFC\xF3\xEC\xE5\xAA");
        QTest::newRow("ISO-8859-8 0xBF") << QByteArray("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-8\">")
                                         << QByteArray("\xF9\xEC\xE5\xED\xBF!");
        // Invalid sequences of the multi-byte charsets, each one U+FFFD however many bytes it holds.
        const auto meta = [](const char* charset) { return "<meta charset=\"" + QByteArray(charset) + "\">"; };
        QTest::newRow("shift_jis, a byte that is no character") << meta("shift_jis") << QByteArray("\x93\xFA\xA0\x96\x7B");
        // 0x81 0xFF is one sequence, a lead with a byte that can't follow it, and 0xFD is another:
        // two U+FFFD for three bytes.
        QTest::newRow("shift_jis, a lead and no trail") << meta("shift_jis") << QByteArray("\x93\xFA\x81\xFF\xFD\x96\x7B");
        // An ASCII byte that can't be a trail is not swallowed by the lead before it: 0x81 and '!'
        // show as U+FFFD and '!'.
        QTest::newRow("shift_jis, a lead before ASCII") << meta("shift_jis") << QByteArray("\x93\xFA\x81!");
        QTest::newRow("euc-jp, JIS X 0212 cut short") << meta("euc-jp") << QByteArray("\xC6\xFC\x8F\xB0 \x8F\xA1\xFF\x8E\xE0");
        // 84 31 A5 30 has the shape of a four-byte code but stands for no character, so it is one
        // U+FFFD. In 81 30 20 the code breaks off at the blank: the lead becomes U+FFFD, and "0"
        // and the blank are read again as text.
        QTest::newRow("gbk, four-byte codes broken") << meta("gbk") << QByteArray("\xD6\xD0\x84\x31\xA5\x30\x81\x30\x20\x81\x30\x81\x20");
        QTest::newRow("big5, 0x80 and 0xFF") << meta("big5") << QByteArray("\xA4\xA4\xFF\x80\xA4\x20");
        QTest::newRow("euc-kr 0x80") << meta("euc-kr") << QByteArray("\xC7\xD1\x80\xC7\xFF");
        // An escape straight after another, with no character between them, is itself an error, so
        // `ESC $ B ESC ( B` adds a U+FFFD although both escapes are well formed.
        QTest::newRow("iso-2022-jp, stray bytes and escapes")
            << meta("iso-2022-jp") << QByteArray("\x1B$BF|\x1B(B\x80\x1B$B\x1B(Bx\x1B(Zy\x1B$BF\n\x1B(B");
        QTest::newRow("iso-2022-jp, a line end in katakana") << meta("iso-2022-jp") << QByteArray("\x1B(I1\n2\x1B(B");
    }
    void savedAsUtf8ShowsWhatChromiumShowed()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, body);
        const std::shared_ptr<Page> original = page(head, body);
        vm::textfile::Decoded decoded;
        QVERIFY(vm::textfile::decode(original->bytes, &decoded));
        // An empty page used as a holder: its bytes are replaced on the next line, before anything
        // is loaded.
        const std::shared_ptr<Page> saved = page({}, {});
        // The declaration in the text and the format of the bytes change together. UTF-8 bytes
        // under the old declaration would be read in the old charset.
        saved->bytes = vm::textfile::encode(vm::charsets::withUtf8Declarations(decoded.utf8),
                                            vm::textfile::utf8Instead(decoded.format));
        showsTheSameWithItsFffd(*original, *saved);
    }

    // An ISO-2022-JP page saved unchanged shows what it showed: its invalid bytes are written
    // back in the state they were read in.
    void savedUnchangedShowsWhatChromiumShowed_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("a control byte in JIS X 0208") << QByteArray("\x1B$B\x05\x1B(B");
        QTest::newRow("a lead, 0xFF and a control byte") << QByteArray("\x1B$BF\xFF\x05\x1B(B");
        QTest::newRow("a line end in katakana") << QByteArray("\x1B(I1\n2\x1B(B");
        // The lead 'F' is cut off by the escape and shows as U+FFFD. The escape itself still
        // counts, so the `F|` after it reads as "日".
        QTest::newRow("a lead cut short by an escape") << QByteArray("\x1B$BF\x1B$BF|\x1B(B");
        // The first `ESC (` is broken by the next ESC and gives U+FFFD, after which its "(" is
        // plain text. Then comes a whole escape and a "B" of text, so the paragraph ends in "(B",
        // the very characters that would complete an escape if an ESC were written right before
        // them.
        QTest::newRow("an escape cut short, then what ends one") << QByteArray("\x1B(\x1B(BB");
        QTest::newRow("two escapes, then a line end in Roman") << QByteArray("a\x1B(B\x1B(J\nb\x1B(B");
    }
    void savedUnchangedShowsWhatChromiumShowed()
    {
        QFETCH(QByteArray, body);
        const std::shared_ptr<Page> original = page("<meta charset=\"iso-2022-jp\">", body);
        vm::textfile::Decoded decoded;
        QVERIFY(vm::textfile::decode(original->bytes, &decoded));
        // Makes sure the page was taken for ISO-2022-JP; read in another charset, the row would
        // not test the escape states.
        QCOMPARE(decoded.format.charset, QByteArray("ISO-2022-JP"));
        const std::shared_ptr<Page> saved = page({}, {});
        saved->bytes = vm::textfile::encode(decoded.utf8, decoded.format);
        showsTheSameWithItsFffd(*original, *saved);
    }

    // Lines of a page holding invalid sequences, put in the other order and saved, in the page's
    // charset and as UTF-8, show as the page with its lines in that order shows: each sequence
    // its U+FFFD, never the private-use character that holds its bytes in the editor.
    void reorderedAndSavedShowsWhatChromiumShows_data()
    {
        QTest::addColumn<QByteArray>("charset");
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        // In the page `first` is followed by a line end, after the swap by `</p>`. Its lone 0x81
        // must swallow neither the '\n' nor the '<'.
        QTest::newRow("gbk") << QByteArray("gbk") << QByteArray("b\xD6\xD0\x81") << QByteArray("a\xCE\xC4\xFF");
        QTest::newRow("shift_jis") << QByteArray("shift_jis") << QByteArray("b\x93\xFA\x81\xFF") << QByteArray("a\xA0");
        QTest::newRow("euc-kr") << QByteArray("euc-kr") << QByteArray("b\xC7\xD1\x81") << QByteArray("a\x80");
        QTest::newRow("euc-jp") << QByteArray("euc-jp") << QByteArray("b\x8F\xA1!") << QByteArray("a\x8F!");
        QTest::newRow("windows-1253") << QByteArray("windows-1253") << QByteArray("b\xAA") << QByteArray("a\xD2");
    }
    void reorderedAndSavedShowsWhatChromiumShows()
    {
        QFETCH(QByteArray, charset);
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        const QByteArray head = "<meta charset=\"" + charset + "\">";
        vm::textfile::Decoded decoded;
        QVERIFY(vm::textfile::decode(page(head, first + '\n' + second)->bytes, &decoded));
        // Held characters stay as they are here, unlike in the tests that compare with Chromium,
        // because this text is encoded again and needs the bytes they stand for.
        const QString text = QString::fromUtf8(decoded.utf8);
        const qsizetype start = text.indexOf("<p id=t>") + 8;
        const qsizetype end = text.indexOf("</p>", start);
        // Neither part holds a line end, so the one joined in above gives exactly two lines.
        const QStringList lines = text.mid(start, end - start).split(u'\n');
        // Everything outside the paragraph is copied unchanged, so the declaration still fits the
        // format the page is saved in.
        const QByteArray swapped = (text.left(start) + lines[1] + u'\n' + lines[0] + text.mid(end)).toUtf8();
        const std::shared_ptr<Page> saved = page({}, {});
        saved->bytes = vm::textfile::encode(swapped, decoded.format);
        const std::shared_ptr<Page> savedAsUtf8 = page({}, {});
        savedAsUtf8->bytes = vm::textfile::encode(vm::charsets::withUtf8Declarations(swapped),
                                                  vm::textfile::utf8Instead(decoded.format));
        // The expected page is put together from the raw bytes and does not pass through the
        // decoder or the encoder, which makes it an independent measure.
        const std::shared_ptr<Page> reordered = page(head, second + '\n' + first);
        // Two boxes, since each line holds one invalid sequence.
        showTheSame(*reordered, {saved.get(), savedAsUtf8.get()}, 2);
    }

    // A lone box deleted before a longer sequence its byte begins: saved in the page's charset
    // and as UTF-8, the page shows as the page without that byte shows.
    void boxDeletedAndSavedShowsWhatChromiumShows_data()
    {
        QTest::addColumn<QByteArray>("charset");
        QTest::addColumn<QByteArray>("lone");
        QTest::addColumn<QByteArray>("longer");
        // `longer` begins with the byte of `lone`. With 0x81 and 0x81 0xFF the body is a81. b81.
        // c81FF. and the edit takes out the first 0x81, so what is held for the others must still
        // be written as one byte and as two.
        QTest::newRow("shift_jis") << QByteArray("shift_jis") << QByteArray("\x81") << QByteArray("\x81\xFF");
        QTest::newRow("euc-jp") << QByteArray("euc-jp") << QByteArray("\x8E") << QByteArray("\x8E\xFF");
        QTest::newRow("gbk") << QByteArray("gbk") << QByteArray("\x84") << QByteArray("\x84\x31\xA5\x30");
        QTest::newRow("gb18030") << QByteArray("gb18030") << QByteArray("\x84") << QByteArray("\x84\x31\xA5\x30");
        QTest::newRow("big5") << QByteArray("big5") << QByteArray("\x81") << QByteArray("\x81\x80");
        QTest::newRow("euc-kr") << QByteArray("euc-kr") << QByteArray("\x81") << QByteArray("\x81\xFF");
    }
    void boxDeletedAndSavedShowsWhatChromiumShows()
    {
        QFETCH(QByteArray, charset);
        QFETCH(QByteArray, lone);
        QFETCH(QByteArray, longer);
        const QByteArray head = "<meta charset=\"" + charset + "\">";
        vm::textfile::Decoded decoded;
        QVERIFY(vm::textfile::decode(page(head, "a" + lone + ".\nb" + lone + ".\nc" + longer + ".")->bytes, &decoded));
        QByteArray edited = decoded.utf8;
        // The first held character is the lone box after "a". It can't be at 0, as the page begins
        // with its tags.
        const qsizetype at = vm::charsets::nextHeld(edited);
        QVERIFY(at > 0);
        // `lone` is one byte and so one held character. Removing exactly its UTF-8 length leaves
        // the text around it whole.
        edited.remove(at, vm::charsets::kHeldUtf8Size);
        const std::shared_ptr<Page> saved = page({}, {});
        saved->bytes = vm::textfile::encode(edited, decoded.format);
        const std::shared_ptr<Page> savedAsUtf8 = page({}, {});
        savedAsUtf8->bytes = vm::textfile::encode(vm::charsets::withUtf8Declarations(edited),
                                                  vm::textfile::utf8Instead(decoded.format));
        const std::shared_ptr<Page> expected = page(head, "a.\nb" + lone + ".\nc" + longer + ".");
        // Two boxes are left: the lone one on line b and the longer sequence on line c.
        showTheSame(*expected, {saved.get(), savedAsUtf8.get()}, 2);
    }

    // A box whose first byte was deleted, right after another box, and a second half of a box
    // repeated: saved in the page's charset, Chromium shows a U+FFFD for each box the editor
    // shows, where it shows it. `edited`: the body after the edit, each held(byte) the page's
    // held character of that byte.
    void boxPartedInsideShowsWhereTheEditorShowsIt_data()
    {
        QTest::addColumn<QByteArray>("charset");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QString>("shown");
        using vm::test::held;
        // The bytes are uchar so that values from 0x80 up stay positive when passed to held(). For
        // ISO-2022-JP `pair` carries its own escapes, as its two bytes have a meaning just in the
        // JIS X 0208 state.
        struct Charset {
            const char* name;
            uchar lone;        // a one-byte sequence
            uchar lead;        // and a two-byte one
            uchar trail;
            const char* pair;  // the two-byte one in the page
        };
        // Traced for shift_jis: the body x A0 81 FF y loses its 81, which leaves x A0 FF y, and
        // the two bytes left show as two boxes. With the second half repeated, x 81 FF FF y is the
        // pair as one box and the last FF as another.
        for (const Charset& c : {Charset{"shift_jis", 0xA0, 0x81, 0xFF, "\x81\xFF"}, Charset{"euc-jp", 0x80, 0x8E, 0xFF, "\x8E\xFF"},
                                 Charset{"big5", 0x80, 0x81, 0xFF, "\x81\xFF"}, Charset{"euc-kr", 0x80, 0x81, 0xFF, "\x81\xFF"},
                                 Charset{"iso-2022-jp", 0x80, '!', 0x7F, "\x1B$B!\x7F\x1B(B"}}) {
            const QByteArray name(c.name);
            const QByteArray lone(1, char(c.lone));
            QTest::newRow(qPrintable(name + ", the first byte deleted after a box"))
                << name << "x" + lone + c.pair + "y" << 'x' + held(c.lone) + held(c.trail) + 'y' << QString::fromUtf16(u"x\uFFFD\uFFFDy");
            QTest::newRow(qPrintable(name + ", text and the first byte deleted"))
                << name << "a" + lone + "x" + c.pair + "." << 'a' + held(c.lone) + held(c.trail) + '.' << QString::fromUtf16(u"a\uFFFD\uFFFD.");
            QTest::newRow(qPrintable(name + ", the second half repeated"))
                << name << "x" + QByteArray(c.pair) + "y" << 'x' + held(c.lead) + held(c.trail) + held(c.trail) + 'y'
                << QString::fromUtf16(u"x\uFFFD\uFFFDy");
        }
        // These two have four-byte sequences, so what is left after the edit is longer: 31 A5 30
        // without its 84 is still one box in the editor. 0x31 and 0x30 are the digits "1" and "0",
        // which would show as text if they were written back bare.
        for (const char* name : {"gbk", "gb18030"}) {
            QTest::newRow(qPrintable(QString(name) + ", the first byte deleted after a box"))
                << QByteArray(name) << QByteArray("x\xFF\x84\x31\xA5\x30y") << 'x' + held(0xFF) + held(0x31) + held(0xA5) + held(0x30) + 'y'
                << QString::fromUtf16(u"x\uFFFD\uFFFDy");
            QTest::newRow(qPrintable(QString(name) + ", the second half repeated"))
                << QByteArray(name) << QByteArray("x\x84\x31\xA5\x30y")
                << 'x' + held(0x84) + held(0x31) + held(0xA5) + held(0x30) + held(0xA5) + held(0x30) + 'y'
                << QString::fromUtf16(u"x\uFFFD\uFFFDy");
        }
    }
    void boxPartedInsideShowsWhereTheEditorShowsIt()
    {
        QFETCH(QByteArray, charset);
        QFETCH(QByteArray, body);
        QFETCH(QString, edited);
        const QByteArray head = "<meta charset=\"" + charset + "\">";
        const std::shared_ptr<Page> original = page(head, body);
        vm::textfile::Decoded decoded;
        QVERIFY(vm::textfile::decode(original->bytes, &decoded));
        const QString text = QString::fromUtf8(decoded.utf8);
        const qsizetype start = text.indexOf("<p id=t>") + 8;
        const qsizetype end = text.indexOf("</p>", start);
        // The new body goes between the unchanged head and tail of the decoded page. The result is
        // optional, and the row stops on the next line if there is none.
        const std::optional<QByteArray> changed = vm::test::withHeldOf(decoded.utf8, text.left(start) + edited + text.mid(end));
        QVERIFY(changed);
        const std::shared_ptr<Page> saved = page({}, {});
        saved->bytes = vm::textfile::encode(*changed, decoded.format);
        // Only the saved page goes to Chromium. What it should show comes from the `shown` column,
        // not from the original page.
        load(*saved);
        QString failure;
        const QString shown = chromiumText(*saved, &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QTEST(shown, "shown");
    }

    // A page browsers read as UTF-8 holding bytes that are not: the editor shows a box where
    // Chromium shows a U+FFFD, and the page saved with a character pasted right after them shows
    // the same and that character.
    void strayUtf8AsChromiumReadsIt_data()
    {
        QTest::addColumn<std::shared_ptr<Page>>("original");
        QTest::addColumn<std::shared_ptr<Page>>("saved");
        QTest::addColumn<QString>("text");   // the paragraph as the editor shows it, each box a U+FFFD
        const QByteArray meta = "<meta charset=\"utf-8\">";
        const QByteArray body = "\xE4\xB8\xAD\xE6\x96\x87 caf\xC3\xA9\xA9";
        // Builds both pages of a row from the original. The expected text is the decoder's own
        // reading, so the test can hold it against Chromium's.
        const auto row = [this](const char* name, const std::shared_ptr<Page>& original) {
            vm::textfile::Decoded decoded;
            // QFAIL leaves just this lambda: the row is not added, and the rows after it are still
            // built.
            if (!vm::textfile::decode(original->bytes, &decoded, nullptr, u"page.html")
                || decoded.format.encoding != vm::textfile::Encoding::Utf8)
                QFAIL("not read as UTF-8");
            // A character pasted right after the paragraph's text, where the file may end.
            const qsizetype end = decoded.utf8.indexOf("</p>");
            const std::shared_ptr<Page> saved = page({}, {});
            // The pasted U+4E2D is E4 B8 AD in UTF-8. After the page cut short at E4 B8 the bytes
            // are E4 B8 E4 B8 AD, which must read as one U+FFFD and the character. That page has
            // no `</p>`, so the text goes in at its end.
            saved->bytes = vm::textfile::encode(
                QByteArray(decoded.utf8).insert(end < 0 ? decoded.utf8.size() : end, QString(QChar(0x4E2D)).toUtf8()),
                decoded.format);
            const QString text = QString::fromUtf8(vm::charsets::withHeldAs(decoded.utf8, "\xEF\xBF\xBD"));
            const qsizetype start = text.indexOf("<p id=t>") + 8;
            // Original and saved stand side by side, so a window of six pages covers three rows.
            m_pages << original << saved;
            // A length of -1 makes mid() take all that is left, for the page without a `</p>`.
            QTest::newRow(name) << original << saved << text.mid(start, end < 0 ? -1 : text.indexOf("</p>", start) - start);
        };
        // The bars keep the cases apart. A character cut short is one U+FFFD, as in F0 9F 98,
        // while bytes that could begin no valid character count singly: C0 80 gives two and ED A0
        // 80 three. In E4 E4 B8 AD the first E4 is one and the rest reads as "中".
        row("invalid sequences", page(meta, "\x80|\x80\xBF|\xC3|\xE4|\xE4\xB8|\xF0\x9F\x98|\xF0\x9F|\xC0\x80|"
                                            "\xE0\x80\x80|\xF0\x80\x80\x80|\xED\xA0\x80|\xF4\x90\x80\x80|"
                                            "\xF5\xF8\xFC\xFE\xFF|\xC1\xBF|\xE4\xE4\xB8\xAD|\xA9"));
        row("Chinese, cafe and a stray byte", page(meta, body));
        // Browsers take a meta's utf-16 as UTF-8, since a declaration readable as ASCII can't
        // stand in UTF-16 text.
        row("a meta's utf-16", page("<meta charset=\"utf-16\">", body));
        // No charset is declared here; the three bytes put before `<html>` are what makes the page
        // UTF-8.
        const std::shared_ptr<Page> bom = page({}, body);
        bom->bytes.prepend("\xEF\xBB\xBF");
        row("a BOM", bom);
        const std::shared_ptr<Page> cut = page({}, {});
        cut->bytes = "<html><head>" + meta + "</head><body><p id=t>ab\xE4\xB8";
        row("a character cut short by the end of the file", cut);
    }
    // The editor's text of the page, and Chromium's reading of the page and of the page saved.
    void strayUtf8AsChromiumReadsIt()
    {
        QFETCH(std::shared_ptr<Page>, original);
        QFETCH(std::shared_ptr<Page>, saved);
        QFETCH(QString, text);
        const qsizetype index = m_pages.indexOf(original);
        for (qsizetype i = index; i < std::min(m_pages.size(), index + kLoadsAtOnce); ++i) {
            if (!m_pages[i]->started)
                load(*m_pages[i]);
        }
        QString failure;
        const QString shown = chromiumText(*original, &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(shown, text);
        const QString shownSaved = chromiumText(*saved, &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // The boxes must stay as they were and the pasted character follow them: it may neither
        // complete the broken sequence before it nor be swallowed by it.
        QCOMPARE(shownSaved, text + QChar(0x4E2D));
    }

    // A character with more than one code is written in the one Chromium's encoder writes (the
    // query of a link in a page of that charset), where it writes one.
    void writesAsChromiumWrites_data()
    {
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QList<char32_t>>("characters");
        QTest::addColumn<std::shared_ptr<Page>>("page");
        // Finds the characters that several codes read as by decoding the codes one by one, so the
        // list follows the decoder and needs no table here.
        for (const QByteArray encoding : {"Shift_JIS", "EUC-JP", "GBK", "gb18030", "Big5", "EUC-KR"}) {
            QHash<char32_t, int> codes;
            // Lead 0x80 is tried once, alone, with 0 standing for "no trail"; the other leads are
            // paired with trails 0x40 to 0xFE. Three- and four-byte codes are not tried.
            for (int lead = 0x80; lead <= 0xFE; ++lead)
                for (int trail = lead == 0x80 ? 0 : 0x40; trail <= (lead == 0x80 ? 0 : 0xFE); ++trail) {
                    const QByteArray code = trail ? QByteArray(1, char(lead)) + char(trail) : QByteArray(1, char(lead));
                    QByteArray utf8;
                    // fromUtf8() drops a U+FEFF at the very start of its input, so a "." goes
                    // before the text and is taken off again. UCS-4 makes a character beyond the
                    // BMP count as one.
                    const QList<uint> read = vm::charsets::toUtf8(encoding, code, &utf8) ? QString::fromUtf8("." + utf8).mid(1).toUcs4()
                                                                                           : QList<uint>();
                    // Codes that fail or read as more than one character are left out of the
                    // count.
                    if (read.size() == 1)
                        ++codes[read.front()];
                }
            QList<char32_t> characters;
            for (auto it = codes.cbegin(); it != codes.cend(); ++it)
                if (it.value() > 1)
                    characters << it.key();
            // QHash has no fixed order. Sorting gives the same page and the same list of
            // differences on each run.
            std::sort(characters.begin(), characters.end());
            QStringList points;
            for (const char32_t c : characters)
                points << QString::number(c);
            m_pages += page({}, {});
            // The script sets each character as the query of a link, and `search` gives it back
            // percent-encoded in the page's charset. slice(1) drops the '?'. A blank in a query is
            // itself escaped, so ' ' parts the results cleanly. Word i belongs to characters[i],
            // as both come from the same list.
            m_pages.last()->bytes = "<html><head><meta charset=\"" + encoding + "\"></head><body><p id=t></p><script>"
                                    "const a = document.createElement('a');"
                                    "document.getElementById('t').textContent = [" + points.join(',').toLatin1() + "]"
                                    ".map(c => { a.href = '?' + String.fromCodePoint(c); return a.search.slice(1); }).join(' ');"
                                    "</script></body></html>";
            QTest::newRow(encoding.constData()) << encoding << characters << m_pages.last();
        }
    }
    void writesAsChromiumWrites()
    {
        QFETCH(QByteArray, encoding);
        QFETCH(QList<char32_t>, characters);
        QFETCH(std::shared_ptr<Page>, page);
        // An empty list would let the row pass without comparing anything, which is accepted for
        // EUC-KR alone.
        QVERIFY(!characters.isEmpty() || encoding == "EUC-KR");
        // Starts whatever has not been started yet, all at once and without the window of
        // kLoadsAtOnce.
        for (const auto& other : m_pages)
            if (!other->started)
                load(*other);
        QString failure;
        // Splitting an empty text would give one empty word. Skipping empty parts gives none,
        // which fits an empty list of characters.
        const QStringList written = chromiumText(*page, &failure).split(' ', Qt::SkipEmptyParts);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // Has to hold before the loop, which indexes `written` by the position in `characters`.
        QCOMPARE(written.size(), characters.size());
        QStringList differ;
        for (qsizetype i = 0; i < characters.size(); ++i) {
            // Turns the %XX escapes back into the bytes of the charset, to compare with the bytes
            // of fromUtf8().
            const QByteArray chromium = QByteArray::fromPercentEncoding(written[i].toLatin1());
            if (chromium.startsWith("&#"))
                continue;   // Chromium writes it in no code: any that reads as it will do
            const QByteArray ours = vm::charsets::fromUtf8(encoding, QString::fromUcs4(&characters[i], 1).toUtf8());
            if (ours != chromium)
                differ << QStringLiteral("U+%1: %2, Chromium %3")
                              .arg(uint(characters[i]), 4, 16, QChar('0'))
                              .arg(QString::fromLatin1(ours.toHex()), QString::fromLatin1(chromium.toHex()));
        }
        // The differences are gathered first, so one run names all the characters written
        // otherwise and does not stop at the first.
        QVERIFY2(differ.isEmpty(), qPrintable(differ.join('\n')));
    }
};

// Gives the tests a QCoreApplication, without a display of their own.
QTEST_GUILESS_MAIN(CharsetChromiumTest)
#include "tst_charsetchromium.moc"
