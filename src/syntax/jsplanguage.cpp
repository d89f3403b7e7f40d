/*
 * Builds the colouring definition for JSP pages, combining Java words, operators, the shared
 * markup names and the page's block delimiters. jspDefinition joins its own tables with
 * joinWordList and takes the element names from MarkupNameList. The "jsp" row in kProfiles turns
 * on markupContext, so makeLanguageHook later reads the TagAttributeWords set here to find the
 * server blocks.
 */
#include "syntax/languagedefinitions.h"
#include "syntax/wordlists.h"

namespace {

// Java and servlet class names go into KeywordList, while the reserved words of the language are
// in kTagEntities. A new word belongs in the table of its own kind, since the two lists fill
// different properties.
constexpr const char* kKeywords[] = {
    "Character", "ClassLoader", "Cloneable", "ExceptionInInitializerError", "Integer", "Math", "Number",
    "Object", "Process", "Runnable", "Runtime", "SecurityManager", "String", "StringBuffer", "System",
    "Thread", "ThreadGroup", "BitSet", "Date", "Dictionary", "EmptyStackException", "Enumeration",
    "Hashtable", "NoSuchElementException", "Observable", "Observer", "Properties", "Random", "Stack",
    "StringTokenizer", "Vector", "BufferedInputStream", "BufferedOutputStream", "ByteArrayInputStream",
    "ByteArrayOutputStream", "DataInput", "DataInputStream", "DataOutput", "DataOutputStream", "EOFException",
    "File", "FileDescriptor", "FileInputStream", "FilenameFilter", "FileNotFoundException",
    "FileOutputStream", "FilterInputStream", "FilterOutputStream", "InputStream", "InterruptedIOException",
    "IOException", "LineNumberInputStream", "OutputStream", "PipedInputStream", "PipedOutputStream",
    "PrintStream", "PushbackInputStream", "RandomAccessFile", "SequenceInputStream", "StreamTokenizer",
    "StringBufferInputStream", "UTFDataFormatException", "GenericServlet", "RequestDispatcher", "Servlet",
    "ServletConfig", "ServletContext", "ServletException", "ServletInputStream", "ServletOutputStream",
    "ServletRequest", "ServletResponse", "SingleThreadModel", "UnavailableException", "Cookie", "HttpServlet",
    "HttpServletRequest", "HttpServletResponse", "HttpSession", "HttpSessionBindingEvent",
    "HttpSessionBindingListener", "HttpSessionContext", "HttpUtils", "HttpJspPage", "JspEngineInfo",
    "JspError", "JspException", "JspFactory", "JspPage", "JspWriter", "PageContext", "BodyContent", "BodyTag",
    "BodyTagSupport", "Tag", "TagAttributeInfo", "TagData", "TagExtraInfo", "TagInfo", "TagLibraryInfo",
    "TagSupport", "VariableInfo",
};

// These are matched to TagEntityWords although they are Java's reserved words and not markup
// entities.
constexpr const char* kTagEntities[] = {
    "abstract", "break", "byte", "boolean", "catch", "case", "class", "char", "continue", "default", "double",
    "do", "else", "extends", "false", "final", "float", "for", "finally", "if", "import", "implements", "int",
    "interface", "instanceof", "long", "length", "native", "new", "null", "package", "private", "protected",
    "public", "final", "return", "switch", "synchronized", "short", "static", "super", "try", "true", "this",
    "throw", "throws", "threadsafe", "transient", "void", "while",
};

constexpr const char* kOperators[] = {
    "!", ",", "(", ")", "[=", "]", "{", "}", "*", "*-", "+", "%", "/", "=", "'", "~", "!", "&", "|", "<", ">",
    "?", ":", ";", ".",
};

// serverBlockPairs looks here for complete pairs. "<%@" with "%>" and "<%" with "%>" are both
// present, so JSP gets these two blocks, in that order. "<?" is not an entry, and the separate "<"
// and "?" do not stand in for it. Removing "%>" would leave the page with no server block at all.
constexpr const char* kTagAttributes[] = {
    "<%", "%>", "", "<", ">", "/", "!", "<%@", "@>", "?",
};

} // namespace

EditorLanguageDefinition jspDefinition()
{
    EditorLanguageDefinition d;
    d.LanguageStyle = 0;
    d.LineCommentTokens = QStringLiteral("//");
    d.BlockCommentStart = QStringLiteral("/*");
    d.BlockCommentEnd = QStringLiteral("*/");
    d.IsCaseSensitive = true;
    // Both quotes are delimiters, but the "jsp" profile leaves stringsSpanLines false, unlike
    // PHP's.
    d.StringDelimiters = QStringLiteral("\"\n'\n");
    d.EscapeCharacter = QStringLiteral("\\");
    d.KeywordList = joinWordList(kKeywords);
    d.TagEntityWords = joinWordList(kTagEntities);
    d.OperatorList = joinWordList(kOperators);
    // The names come from the shared list, so an edit there changes the PHP definition as well.
    d.TagElementWords = MarkupNameList();
    d.TagAttributeWords = joinWordList(kTagAttributes);
    return d;
}
