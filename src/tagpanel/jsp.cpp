/*
 * Holds the attribute names of JSP custom tags as compile-time constants and hands them out in two
 * shapes. Each written list of pieces goes through expand, which puts shared blocks in place and
 * yields a flat array. kTable pairs labels with those arrays as they stand, while kRoots feeds the
 * same arrays to buildTree, which drops a name its root already holds. The two public functions
 * return views of these constants, so there is nothing to initialise or free. A changed array
 * reaches both shapes, but a new tag must be entered in kTable and kRoots separately.
 */
#include "tagpanel/jsp.h"

#include "tagpanel/treebuilder.h"

namespace vm::tagpanel {
namespace {

using namespace build;

// The list attributes that most module tags share.
constexpr std::array<std::string_view, 14> kModuleList = {
    "border", "cellspacing", "cellspacing", "column_widths", "css_prefix", "detail_page", "detail_page",
    "detail_property", "detail_target", "pagination", "properties", "property_titles", "show_all_page",
    "show_all_text"};

// The block gives 14 entries and the three single names one each, so expand produces 17. Two names
// of the block occur twice, so the table keeps 17 entries while a tree root gets 15 children.
// Piece only views kModuleList, which therefore needs static storage.
constexpr Piece kClientClienttaskmoduleList[] = {
    kModuleList, "sort_property", "title", "width"};
// expand takes its list as a reference template argument, so the list must be a named constant
// declared first. Four labels use this array: the client task, contact, team task and thread topic
// modules. An attribute meant for just one of them needs an array of its own.
constexpr auto kClientClienttaskmodule = expand<kClientClienttaskmoduleList>();

constexpr Piece kClienttaskupdatemoduleList[] = {
    "advance_page", "border", "cellpadding", "cellspacing", "comments_field_cols",
    "comments_field_rows", "css_prefix", "filename_entry_label", "status_checkbox_label",
    "status_checkbox_name", "status_comments_label", "status_header", "task_id",
    "submit_button_label", "task_id", "title", "upload_header", "width"};
constexpr auto kClienttaskupdatemodule = expand<kClienttaskupdatemoduleList>();

// Repeats need not be neighbours, because heldBefore compares a name with every earlier one in its
// list. Here post_title, poster_field_size and poster_title each come twice, so of 17 entries the
// tree shows 14, each at its first position.
constexpr Piece kClientCreatethreadmoduleList[] = {
    "email_field_size", "email_title", "message_field_cols", "message_field_rows", "message_title",
    "post_title", "poster_field_size", "poster_title", "poster_field_size", "poster_title",
    "post_title", "submit_value", "success_page", "title", "topic_field_size", "topic_title",
    "width"};
constexpr auto kClientCreatethreadmodule = expand<kClientCreatethreadmoduleList>();

constexpr Piece kClientDocitemapprovalmoduleList[] = {
    "border", "cellspacing", "cellspacing", "comment_field_cols", "comment_field_rows",
    "comment_title", "css_prefix", "document_title", "status_title", "submit_value",
    "success_page", "title", "width"};
constexpr auto kClientDocitemapprovalmodule = expand<kClientDocitemapprovalmoduleList>();

// The order is the written one, since nothing sorts it, so the two thread pages stay after width.
// detail_target and pagination must remain two strings: namecorrections.cpp lists their joined
// form as corrected to this pair, and without the comma between them the compiler would silently
// merge the literals.
constexpr Piece kClientDocumentlistmoduleList[] = {
    "border", "cellpadding", "cellspacing", "column_widths", "css_prefix", "detail_page",
    "detail_property", "detail_target", "list", "pagination", "properties", "property_titles",
    "show_all_page", "show_all_text", "sort_property", "title", "width", "thread_create_page",
    "thread_view_page"};
constexpr auto kClientDocumentlistmodule = expand<kClientDocumentlistmoduleList>();

constexpr Piece kClientProjectstatusmoduleList[] = {
    "border", "cellspacing", "cellspacing", "css_prefix", "properties", "property_titles", "title",
    "width"};
constexpr auto kClientProjectstatusmodule = expand<kClientProjectstatusmoduleList>();

// A block may stand anywhere in a list, and its names land at that point. Here 13 single names
// come first, so the block fills indexes 13 to 26, and title and width follow at 27 and 28. Four
// names repeat, which leaves 25 of the 29 for the tree.
constexpr Piece kClientThreadmoduleList[] = {
    "document_list_title", "document_title", "document_list_title", "document_title", "info_title",
    "last_post_title", "owner_title", "post_page", "project_title", "sort_order", "submit_value",
    "thread_title", "total_posts_title", kModuleList, "title", "width"};
constexpr auto kClientThreadmodule = expand<kClientThreadmoduleList>();

constexpr Piece kClientThreadpostmoduleList[] = {
    "border", "cellspacing", "cellspacing", "css_prefix", "document_list_title", "document_title",
    "email_field_size", "email_title", "info_title", "last_post_title", "message_field_cols",
    "message_field_rows", "message_title", "owner_title", "post_title", "poster_field_size",
    "poster_title", "retired_title", "submit_value", "success_page", "title", "total_posts_title",
    "width"};
constexpr auto kClientThreadpostmodule = expand<kClientThreadpostmoduleList>();

constexpr Piece kClientUploadmoduleList[] = {
    "border", "cellspacing", "cellspacing", "css_prefix", "from_field_size", "from_title",
    "message_field_cols", "message_field_rows", "message_title", "submit_value", "success_page",
    "title", "to_title", "upload_field_size", "upload_title", "width"};
constexpr auto kClientUploadmodule = expand<kClientUploadmoduleList>();

constexpr Piece kJrunCaseList[] = {
    "expr"};
// Even a single name goes through an array, since LabelItems and RootSpec hold a span of names.
// JRUN:IF uses this same array, so a name added here shows up under both tags.
constexpr auto kJrunCase = expand<kJrunCaseList>();

constexpr Piece kJrunForeachList[] = {
    "group", "item", "type"};
constexpr auto kJrunForeach = expand<kJrunForeachList>();

constexpr Piece kJrunFormList[] = {
    "action", "method", "name", "onSubmit"};
constexpr auto kJrunForm = expand<kJrunFormList>();

constexpr Piece kJrunGetmailList[] = {
    "host", "id", "password", "port", "protocol", "scope", "session", "timeout", "username"};
constexpr auto kJrunGetmail = expand<kJrunGetmailList>();

constexpr Piece kJrunGetmsgList[] = {
    "id", "msgsrc", "password", "scope", "username"};
constexpr auto kJrunGetmsg = expand<kJrunGetmsgList>();

constexpr Piece kJrunInputList[] = {
    "name", "onError", "onValidate", "required", "type", "value"};
constexpr auto kJrunInput = expand<kJrunInputList>();

constexpr Piece kJrunJndiList[] = {
    "action", "id", "attributes", "name", "provider", "scope", "url"};
constexpr auto kJrunJndi = expand<kJrunJndiList>();

constexpr Piece kJrunMailparamList[] = {
    "attachurl", "name", "value"};
constexpr auto kJrunMailparam = expand<kJrunMailparamList>();

constexpr Piece kJrunMsgparamList[] = {
    "name", "value"};
// Also serves JRUN:SERVLETPARAM and JSP:PARAM, so a change here alters a tag of the jsp library as
// well.
constexpr auto kJrunMsgparam = expand<kJrunMsgparamList>();

constexpr Piece kJrunParamList[] = {
    "default", "id", "scope", "type"};
constexpr auto kJrunParam = expand<kJrunParamList>();

constexpr Piece kJrunQuery2XmlList[] = {
    "id", "query", "rootname", "rowname", "scope", "type"};
constexpr auto kJrunQuery2Xml = expand<kJrunQuery2XmlList>();

constexpr Piece kJrunSelectList[] = {
    "display", "hashtable", "name", "onError", "query", "required", "selected", "size", "value"};
constexpr auto kJrunSelect = expand<kJrunSelectList>();

constexpr Piece kJrunSendmailList[] = {
    "bcc", "cc", "host", "port", "recipient", "sender", "session", "subject", "timeout"};
constexpr auto kJrunSendmail = expand<kJrunSendmailList>();

constexpr Piece kJrunSendmsgList[] = {
    "delivery", "expire", "msgsrc", "password", "priority", "queue", "username"};
constexpr auto kJrunSendmsg = expand<kJrunSendmsgList>();

constexpr Piece kJrunServletList[] = {
    "code"};
constexpr auto kJrunServlet = expand<kJrunServletList>();

constexpr Piece kJrunSqlList[] = {
    "connection", "datasrc", "driver", "id", "password", "scope", "url", "username"};
constexpr auto kJrunSql = expand<kJrunSqlList>();

constexpr Piece kJrunSqlparamList[] = {
    "scale", "sqltype", "value"};
constexpr auto kJrunSqlparam = expand<kJrunSqlparamList>();

constexpr Piece kJrunXsltList[] = {
    "id", "scope", "xml", "xsl"};
constexpr auto kJrunXslt = expand<kJrunXsltList>();

constexpr Piece kJspForwardList[] = {
    "page"};
constexpr auto kJspForward = expand<kJspForwardList>();

constexpr Piece kJspGetpropertyList[] = {
    "name", "property"};
constexpr auto kJspGetproperty = expand<kJspGetpropertyList>();

constexpr Piece kJspIncludeList[] = {
    "flush", "page"};
constexpr auto kJspInclude = expand<kJspIncludeList>();

// Names are stored and compared exactly, case included. namecorrections.cpp records iepluginurl as
// standing in for the form with URL in capitals; listing both would give two tree entries, because
// heldBefore sees them as different.
constexpr Piece kJspPluginList[] = {
    "align", "code", "codebase", "height", "hspace", "iepluginurl", "jreversion", "name",
    "nspluginurl", "type", "vspace", "width"};
constexpr auto kJspPlugin = expand<kJspPluginList>();

constexpr Piece kJspSetpropertyList[] = {
    "name", "param", "property", "value"};
constexpr auto kJspSetproperty = expand<kJspSetpropertyList>();

constexpr Piece kJspUsebeanList[] = {
    "beanName", "class", "id", "scope", "type"};
constexpr auto kJspUsebean = expand<kJspUsebeanList>();

// Each row holds a span over an array above, not a copy, so those arrays need static storage.
// Repeats come through because no step filters them. Six of the 39 rows reuse another row's array.
// JSP:PARAMS has no row here, so looking it up in this table finds nothing.
constexpr LabelItems kTable[] = {
    {"CLIENT:CLIENTTASKMODULE", kClientClienttaskmodule},
    {"CLIENTTASKUPDATEMODULE", kClienttaskupdatemodule},
    {"CLIENT:CONTACTMODULE", kClientClienttaskmodule},
    {"CLIENT:CREATETHREADMODULE", kClientCreatethreadmodule},
    {"CLIENT:DOCITEMAPPROVALMODULE", kClientDocitemapprovalmodule},
    {"CLIENT:DOCUMENTLISTMODULE", kClientDocumentlistmodule},
    {"CLIENT:PROJECTSTATUSMODULE", kClientProjectstatusmodule},
    {"CLIENT:TEAMTASKMODULE", kClientClienttaskmodule},
    {"CLIENT:THREADMODULE", kClientThreadmodule},
    {"CLIENT:THREADPOSTMODULE", kClientThreadpostmodule},
    {"CLIENT:THREADTOPICMODULE", kClientClienttaskmodule},
    {"CLIENT:UPLOADMODULE", kClientUploadmodule},
    {"JRUN:CASE", kJrunCase},
    {"JRUN:FOREACH", kJrunForeach},
    {"JRUN:FORM", kJrunForm},
    {"JRUN:GETMAIL", kJrunGetmail},
    {"JRUN:GETMSG", kJrunGetmsg},
    {"JRUN:IF", kJrunCase},
    {"JRUN:INPUT", kJrunInput},
    {"JRUN:JNDI", kJrunJndi},
    {"JRUN:MAILPARAM", kJrunMailparam},
    {"JRUN:MSGPARAM", kJrunMsgparam},
    {"JRUN:PARAM", kJrunParam},
    {"JRUN:QUERY2XML", kJrunQuery2Xml},
    {"JRUN:SELECT", kJrunSelect},
    {"JRUN:SENDMAIL", kJrunSendmail},
    {"JRUN:SENDMSG", kJrunSendmsg},
    {"JRUN:SERVLET", kJrunServlet},
    {"JRUN:SERVLETPARAM", kJrunMsgparam},
    {"JRUN:SQL", kJrunSql},
    {"JRUN:SQLPARAM", kJrunSqlparam},
    {"JRUN:XSLT", kJrunXslt},
    {"JSP:FORWARD", kJspForward},
    {"JSP:GETPROPERTY", kJspGetproperty},
    {"JSP:INCLUDE", kJspInclude},
    {"JSP:PARAM", kJrunMsgparam},
    {"JSP:PLUGIN", kJspPlugin},
    {"JSP:SETPROPERTY", kJspSetproperty},
    {"JSP:USEBEAN", kJspUsebean},
};

// The tree adds the parameter group of the plug-in action, which has no attributes.
constexpr RootSpec kRoots[] = {
    {{}, "CLIENT:CLIENTTASKMODULE", ImageTag, kClientClienttaskmodule},
    {{}, "CLIENTTASKUPDATEMODULE", ImageTag, kClienttaskupdatemodule},
    {{}, "CLIENT:CONTACTMODULE", ImageTag, kClientClienttaskmodule},
    {{}, "CLIENT:CREATETHREADMODULE", ImageTag, kClientCreatethreadmodule},
    {{}, "CLIENT:DOCITEMAPPROVALMODULE", ImageTag, kClientDocitemapprovalmodule},
    {{}, "CLIENT:DOCUMENTLISTMODULE", ImageTag, kClientDocumentlistmodule},
    {{}, "CLIENT:PROJECTSTATUSMODULE", ImageTag, kClientProjectstatusmodule},
    {{}, "CLIENT:TEAMTASKMODULE", ImageTag, kClientClienttaskmodule},
    {{}, "CLIENT:THREADMODULE", ImageTag, kClientThreadmodule},
    {{}, "CLIENT:THREADPOSTMODULE", ImageTag, kClientThreadpostmodule},
    {{}, "CLIENT:THREADTOPICMODULE", ImageTag, kClientClienttaskmodule},
    {{}, "CLIENT:UPLOADMODULE", ImageTag, kClientUploadmodule},
    {{}, "JRUN:CASE", ImageTag, kJrunCase},
    {{}, "JRUN:FOREACH", ImageTag, kJrunForeach},
    {{}, "JRUN:FORM", ImageTag, kJrunForm},
    {{}, "JRUN:GETMAIL", ImageTag, kJrunGetmail},
    {{}, "JRUN:GETMSG", ImageTag, kJrunGetmsg},
    {{}, "JRUN:IF", ImageTag, kJrunCase},
    {{}, "JRUN:INPUT", ImageTag, kJrunInput},
    {{}, "JRUN:JNDI", ImageTag, kJrunJndi},
    {{}, "JRUN:MAILPARAM", ImageTag, kJrunMailparam},
    {{}, "JRUN:MSGPARAM", ImageTag, kJrunMsgparam},
    {{}, "JRUN:PARAM", ImageTag, kJrunParam},
    {{}, "JRUN:QUERY2XML", ImageTag, kJrunQuery2Xml},
    {{}, "JRUN:SELECT", ImageTag, kJrunSelect},
    {{}, "JRUN:SENDMAIL", ImageTag, kJrunSendmail},
    {{}, "JRUN:SENDMSG", ImageTag, kJrunSendmsg},
    {{}, "JRUN:SERVLET", ImageTag, kJrunServlet},
    {{}, "JRUN:SERVLETPARAM", ImageTag, kJrunMsgparam},
    {{}, "JRUN:SQL", ImageTag, kJrunSql},
    {{}, "JRUN:SQLPARAM", ImageTag, kJrunSqlparam},
    {{}, "JRUN:XSLT", ImageTag, kJrunXslt},
    {{}, "JSP:FORWARD", ImageTag, kJspForward},
    {{}, "JSP:GETPROPERTY", ImageTag, kJspGetproperty},
    {{}, "JSP:INCLUDE", ImageTag, kJspInclude},
    {{}, "JSP:PARAM", ImageTag, kJrunMsgparam},
    {{}, "JSP:PARAMS", ImageTag},
    {{}, "JSP:PLUGIN", ImageTag, kJspPlugin},
    {{}, "JSP:SETPROPERTY", ImageTag, kJspSetproperty},
    {{}, "JSP:USEBEAN", ImageTag, kJspUsebean},
};
// Laid out depth first, with each child's parent set to the index of its root. The first root is
// entry 0 with children 1 to 15; CLIENTTASKUPDATEMODULE is entry 16 with parent -1, and its 17
// children fill 17 to 33. Repeats::Drop must be given, since buildTree keeps repeats by default.
// The length is computed from kRoots, so adding a root needs no count adjusted.
constexpr auto kTree = buildTree<kRoots, Repeats::Drop>();

} // namespace

// The span points at kTable, which lives as long as the program, so callers may keep it.
LabelTable JspAttributeTable()
{
    return kTable;
}

// Nothing is filled at the call, as the tree is complete at compile time. Parent indexes count
// from the start of this span, so they must be shifted if the entries are appended to another
// table.
TagTree FillTagTreeJsp()
{
    return kTree;
}

} // namespace vm::tagpanel
