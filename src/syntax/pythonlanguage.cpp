/*
 * Builds the colouring rules for Python as one EditorLanguageDefinition. Five constant word tables
 * are joined into line-feed-separated text by joinWordList and stored in the definition's list
 * properties, while the comment token, string quotes and escape character are set directly as
 * literals. The property names say little about the contents: reserved words sit in the operator
 * list, double-underscore names in the keyword list, and exception names, type names and
 * punctuation in the three tag lists. No state is kept between calls, so each call builds an equal
 * definition afresh.
 */
#include "syntax/languagedefinitions.h"
#include "syntax/wordlists.h"

namespace {

constexpr const char* kOperators[] = {
    "and", "assert", "break", "class", "continue", "def", "del", "elif", "else", "except", "exec", "finally",
    "for", "from", "global", "if", "import", "in", "is", "lambda", "not", "or", "pass", "print", "raise",
    "return", "try", "while",
};

constexpr const char* kKeywords[] = {
    "__init__", "__del__", "__repr__", "__str__", "__cmp__", "__hash__", "__nonzero__", "__getattr__",
    "__setattr__", "__delattr__", "__call__", "__len__", "__getitem__", "__setitem__", "__delitem__",
    "__getslice__", "__setslice__", "__delslice__", "__add__", "__sub__", "__mul__", "__div__", "__mod__",
    "__divmod__", "__pow__", "__lshift__", "__rshift__", "__and__", "__xor__", "__or__", "__radd__",
    "__rsub__", "__rmul__", "__rdiv__", "__rmod__", "__rdivmod__", "__rpow__", "__rlshift__", "__rrshift__",
    "__rand__", "__rxor__", "__ror__", "__neg__", "__pos__", "__abs__", "__invert__", "__complex__",
    "__int__", "__long__", "__float__", "__oct__", "__hex__", "__coerce__", "__debug__", "__dict__",
    "__methods__", "__members__", "__class__", "__bases__", "__name__",
};

constexpr const char* kTagAttributes[] = {
    "Exception", "StandardError", "ArithmeticError", "LookupError", "EnvironmentError", "AssertionError",
    "AttributeError", "EOFError", "FloatingPointError", "IOError", "ImportError", "IndexError", "KeyError",
    "KeyboardInterrupt", "MemoryError", "NameError", "NotImplementedError", "OSError", "OverflowError",
    "RuntimeError", "SyntaxError", "SystemError", "SystemExit", "TypeError", "ValueError",
    "ZeroDivisionError",
};

// The entries carry a trailing blank, which joinWordList copies unchanged, so the joined text
// starts with NoneType, a blank and a line feed.
constexpr const char* kTagElements[] = {
    "NoneType ", "TypeType ", "IntType ", "LongType ", "FloatType ", "ComplexType ", "StringType ",
    "TupleType ", "ListType ", "DictType ", "DictionaryType ", "FunctionType ", "LambdaType ", "CodeType ",
    "ClassType ", "InstanceType ", "MethodType ", "UnboundMethodType ", "BuiltinFunctionType ",
    "BuiltinMethodType ", "ModuleType ", "FileType ", "XRangeType ", "SliceType ", "EllipsisType ",
    "TracebackType ", "FrameType ",
};

// The less-than sign is listed twice, and joinWordList keeps both copies.
constexpr const char* kTagEntities[] = {
    ",", "(", ")", "[", "]", "}", "{", "-", "+", "*", "/", "=", "~", "&", "|", "<", ">", "?", ";", ":", "<",
    ".", "\\", "!",
};

} // namespace

EditorLanguageDefinition pythonDefinition()
{
    EditorLanguageDefinition d;
    d.IsCaseSensitive = false;
    d.LanguageStyle = 0;
    d.LineCommentTokens = QStringLiteral("#");
    // Two delimiters in the same form as the joined word lists: double quote, line feed, single
    // quote, line feed.
    d.StringDelimiters = QStringLiteral("\"\n'\n");
    d.EscapeCharacter = QStringLiteral("\\");
    d.OperatorList = joinWordList(kOperators);
    d.KeywordList = joinWordList(kKeywords);
    d.TagAttributeWords = joinWordList(kTagAttributes);
    d.TagElementWords = joinWordList(kTagElements);
    d.TagEntityWords = joinWordList(kTagEntities);
    return d;
}
