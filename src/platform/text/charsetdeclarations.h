#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// Where a page says which character set it is in, found where browsers (and the servers that
// send the page) look for it. Load and save both read the declaration through here.
namespace vm::charsets {

struct Declaration {
    enum class Kind {
        ServerDirective,  // <%@ ... charset= / ResponseEncoding= %>, a PHP Content-Type header
        CodePage,         // <%@ CODEPAGE=1251 %>: the label is a Windows code page number
        StyleSheet,       // @charset "..."; as a style sheet's very first bytes
        Meta,             // <meta charset> or <meta http-equiv="Content-Type" content="...charset=...">
        XmlDeclaration,   // <?xml ... encoding="..."?> at the start, also one a PHP echo writes
        UnreadMeta,       // a meta whose first charset no browser knows but a later one does:
                          // the standard reads nothing there, some browsers the later one
    };
    struct Span {
        qsizetype position = 0;
        qsizetype length = 0;
    };
    Kind kind = Kind::Meta;
    qsizetype position = 0;  // of the label in the text, in bytes
    qsizetype length = 0;
    QString label;           // as written
    QList<Span> others;      // a meta's other charset labels (a second charset, a content's)
};

// The part of a text the HTML prescan reads: its first 1024 bytes.
constexpr qsizetype kPrescanLength = 1024;
// How far from the top a server directive, an @charset or an XML declaration is looked for;
// one that this part cuts short is not taken. A <meta> is looked for as far as the head lasts.
constexpr qsizetype kDeclarationReach = 4096;

// How browsers read a file: XHTML and other XML as XML, where the XML declaration decides
// over a <meta>; anything else as HTML.
enum class Reading { Html, Xml };
Reading readingOf(QStringView fileName);

// Every declaration of the text, the one that decides first: a server page's own (the server
// sends it as the page's header), a style sheet's leading @charset, then the <meta> the HTML
// prescan takes, else the first the parser meets while the head lasts, then the XML
// declaration at the start (before the metas when the file reads as XML). Later metas of the
// head follow, so that a rewrite leaves none that disagrees. A label no browser knows does
// not count. The text is bytes in an ASCII-compatible charset (the file's, or UTF-8);
// positions are byte offsets.
QList<Declaration> declarations(QByteArrayView text, Reading reading = Reading::Html);

// The HTML standard's prescan of the first 1024 bytes: the <meta> it takes, if any. A meta
// that those bytes cut short is not taken.
std::optional<Declaration> prescan(QByteArrayView text);

// The <meta>s that change the page's charset as the HTML parser meets them: any in the head
// however far down (markup in comments, scripts, styles and titles is passed over), and any in
// the first 1024 bytes. The UnreadMetas among them decide nothing.
QList<Declaration> parsedMetas(QByteArrayView text);

// The label that decides, as charsets::declaredLabel gives it ("" when none). XML takes no
// <meta>: without a server's header or an XML declaration it reads as UTF-8.
QString decidingLabel(const QList<Declaration>& found, Reading reading = Reading::Html);
QString declaredLabel(QByteArrayView text, Reading reading);

// The label bytes that are not UTF-8 are read by: the deciding one, else, in an XML file, its
// <meta>'s, which its author meant (browsers show an encoding error there instead; readNotice
// says so).
QString labelToReadBy(QByteArrayView text, Reading reading);

// An edit that makes a declaration say UTF-8; every charset label on a meta is one.
struct Rewrite {
    qsizetype position = 0;
    qsizetype length = 0;
    QByteArrayView replacement;
};
// The edits that make every declaration of the text say UTF-8, the last in the text first.
QList<Rewrite> utf8Rewrites(QByteArrayView text, Reading reading);

// The text with every declaration rewritten to say UTF-8; the same text when it has none.
QByteArray withUtf8Declarations(QByteArray text, Reading reading = Reading::Html);
QString withUtf8Declarations(const QString& text);
}
