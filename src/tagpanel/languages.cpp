/*
 * Maps a language name to the way its tag tree behaves and to the tables that form it.
 */
#include "tagpanel/languages.h"

#include "tagpanel/aspnet.h"
#include "tagpanel/cfml.h"
#include "tagpanel/csstree.h"
#include "tagpanel/html.h"
#include "tagpanel/jsp.h"
#include "tagpanel/vbtree.h"
#include "tagpanel/wml.h"

#include <array>

namespace vm::tagpanel {
namespace {

// A name added here needs a branch in ChooseLanguage too, or choosing it gives no tree.
constexpr std::array<std::string_view, 6> kLanguages = {"HTML", "WML", "ASP.NET", "CFML", "CSS", "JSP"};

} // namespace

Names LanguageListEntries()
{
    return kLanguages;
}

LanguageChoice ChooseLanguage(QStringView text)
{
    // Parts stay separate tables: parent indexes count within one part, so both the order and the
    // boundaries must be kept.
    if (text == u"HTML")
        return {TagTreeMode::Html, {FillTagTreeHtml1(), FillTagTreeHtml2()}};
    if (text == u"ASP.NET")
        return {TagTreeMode::Plain, {FillTagTreeAspNet1(), FillTagTreeAspNet2(), FillTagTreeAspNet3()}};
    if (text == u"JSP")
        return {TagTreeMode::Plain, {FillTagTreeJsp()}};
    if (text == u"VB")
        return {TagTreeMode::Plain, {FillTagTreeVb()}};
    if (text == u"CSS")
        return {TagTreeMode::Css, {FillTagTreeCss()}};
    if (text == u"CFML")
        return {TagTreeMode::Cfml, {FillTagTreeCfml1(), FillTagTreeCfml2()}};
    if (text == u"WML")
        return {TagTreeMode::Plain, {FillTagTreeWml()}};
    return {};
}

} // namespace vm::tagpanel
