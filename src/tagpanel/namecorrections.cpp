/*
 * Keeps a constant record of misspelt names and of the names used in their place, and hands it out
 * whole as a read-only view. Nothing here changes a tag table: the tables hold the corrected names
 * themselves, and a row only documents the difference. The kind of table together with the
 * language or list name tells where a row belongs. When a name in a table is corrected, the table
 * and this record have to be edited together.
 */
#include "tagpanel/namecorrections.h"

namespace vm::tagpanel {
namespace {

// Rows without a fourth value get NameTable::TagTree from the member default, so a row for a
// completion list, the language codes or the classification must name its table. The corrected
// field has three slots and unused ones stay empty: "name sort" fills two, "bold font fontsize"
// all three, and a fourth name would not compile. Blanks in the written form count, as in "width
// ", which differs from its correction by the blank alone. LanguageCodes and Classification rows
// leave the language empty.
constexpr NameCorrection kCorrections[] = {
    {"HTML", "myscript", {"mayscript"}},
    // The layer attributes carried a trailing blank that ended up before the "=".
    {"HTML", "background ", {"background"}},
    {"HTML", "below ", {"below"}},
    {"HTML", "bgcolor ", {"bgcolor"}},
    {"HTML", "clip ", {"clip"}},
    {"HTML", "height ", {"height"}},
    {"HTML", "id ", {"id"}},
    {"HTML", "left ", {"left"}},
    {"HTML", "name ", {"name"}},
    {"HTML", "onBlur ", {"onBlur"}},
    {"HTML", "onFocus ", {"onFocus"}},
    {"HTML", "onLoad ", {"onLoad"}},
    {"HTML", "onMouseOver ", {"onMouseOver"}},
    {"HTML", "pagex ", {"pagex"}},
    {"HTML", "pagey ", {"pagey"}},
    {"HTML", "src ", {"src"}},
    {"HTML", "top ", {"top"}},
    {"HTML", "visibility ", {"visibility"}},
    {"HTML", "width ", {"width"}},

    {"CFML", "delimeters", {"delimiters"}},
    {"CFML", "delimeter", {"delimiter"}},
    {"CFML", "competepath", {"completepath"}},
    {"CFML", "hscoll", {"hscroll"}},
    {"CFML", "insetrtbutton", {"insertbutton"}},
    {"CFML", "providersn", {"providerdsn"}},
    {"CFML", "usertimezoneinfo", {"usetimezoneinfo"}},
    {"CFML", "xaxistyle", {"xaxistitle"}},
    {"CFML", "yaxistyle", {"yaxistitle"}},
    {"CFML", "suppresswhitespaces", {"suppresswhitespace"}},
    {"CFML", "name sort", {"name", "sort"}},
    {"CFML", "bold font fontsize", {"bold", "font", "fontsize"}},
    {"CFML", "item ", {"item"}},
    // Tag roots: they insert nothing, but they name the tags that users type.
    {"CFML", "cfcomnpnent", {"cfcomponent"}},
    {"CFML", "cfcoockie", {"cfcookie"}},
    {"CFML", "cfnodule", {"cfmodule"}},

    {"ASP.NET", "AlternatinItemStyle-", {"AlternatingItemStyle-"}},
    {"ASP.NET", "RepeatDirections", {"RepeatDirection"}},
    {"ASP.NET", "TextTextAlign", {"TextAlign"}},
    {"ASP.NET", "AllowCustom Paging", {"AllowCustomPaging"}},
    {"ASP.NET", "TitleStyle-TitleStyle-Font-Italic", {"TitleStyle-Font-Italic"}},
    {"ASP.NET", "ItemStyleWrap", {"ItemStyle-Wrap"}},
    {"ASP.NET", "AutoPostaBack", {"AutoPostBack"}},
    {"ASP.NET", "OnCheckChanged", {"OnCheckedChanged"}},

    {"JSP", "detail_targetpagination", {"detail_target", "pagination"}},
    {"JSP", "iepluginURL", {"iepluginurl"}},

    {"WML", "http_equiv", {"http-equiv"}},

    // Completion lists only.
    {"ColdFusion-only tags", "", {"cfchart"}, NameTable::Completion},
    // Not a tag: one of the module tags' attributes.
    {"JSP tags", "detail_page", {}, NameTable::Completion},
    {"attributes", "freflang", {"hreflang"}, NameTable::Completion},
    {"attributes", "clas", {"class"}, NameTable::Completion},
    {"attributes", "clss", {"class"}, NameTable::Completion},
    {"attributes", "hight", {"height"}, NameTable::Completion},
    {"attributes", "allign", {"align"}, NameTable::Completion},
    {"attributes", "standbay", {"standby"}, NameTable::Completion},
    {"attributes", "dynscr", {"dynsrc"}, NameTable::Completion},
    {"values", "hccept", {"accept"}, NameTable::Completion},
    {"values", "TUNYINT", {"TINYINT"}, NameTable::Completion},
    {"values", "cache -Control", {"Cache-Control"}, NameTable::Completion},
    {"values", "audio/x-pn/realaudio", {"audio/x-pn-realaudio"}, NameTable::Completion},
    {"values", "audio/x-mpeg,audio/x-waw", {"audio/x-mpeg", "audio/x-wav"}, NameTable::Completion},
    {"values", "image/x-portablebitmap", {"image/x-portable-bitmap"}, NameTable::Completion},
    {"values", "Pvnd.up.markable", {"vnd.up.markable"}, NameTable::Completion},
    {"values", "Pvnd.up.bookmark", {"vnd.up.bookmark"}, NameTable::Completion},

    // Language codes that are no language's code.
    {"", "mc", {"mk"}, NameTable::LanguageCodes},
    {"", "po", {"pl"}, NameTable::LanguageCodes},
    {"", "sz", {"se"}, NameTable::LanguageCodes},
    {"", "sx", {"st"}, NameTable::LanguageCodes},

    {"", "Avaition", {"Aviation"}, NameTable::Classification},
    {"", "Christmass", {"Christmas"}, NameTable::Classification},
};

} // namespace

// The span covers all kinds and languages in the written order, so a caller has to filter by table
// and language itself. It views static storage and stays valid throughout the program.
std::span<const NameCorrection> InsertedNameCorrections()
{
    return kCorrections;
}

} // namespace vm::tagpanel
