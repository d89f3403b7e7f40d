#pragma once

#include <QList>
#include <QString>
#include <QStringView>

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
    };
    Kind kind = Kind::Meta;
    qsizetype position = 0;  // of the label in the text
    qsizetype length = 0;
    QString label;           // as written
};

// The part of a text the HTML prescan reads: its first 1024 bytes, here characters.
constexpr qsizetype kPrescanLength = 1024;
// How far a declaration is looked for at most: past the prescan's part, browsers still take a
// <meta> while the head lasts; a server directive stands near the top.
constexpr qsizetype kDeclarationReach = 4096;

// Every declaration of the text, the one that decides first: a server page's own (the server
// sends it as the page's header), a style sheet's leading @charset, the first <meta> the HTML
// prescan takes (comments, other tags and their attributes skipped; a label no browser knows
// does not count; past 1024 characters only while no element outside the head has begun),
// then an XML declaration at the start. Later metas follow, so that a rewrite leaves none
// that disagrees.
QList<Declaration> declarations(QStringView text);

// The label that decides, as charsets::declaredLabel gives it ("" when none).
QString decidingLabel(const QList<Declaration>& found);

// The text with every declaration rewritten to say UTF-8; the same text when it has none.
QString withUtf8Declarations(const QString& text);
}
