/*
 * Builds the colouring definition for Perl from a keyword table and a short operator table.
 * perlDefinition sets both words that open and close a scope, and fills none of the markup
 * properties, so it needs nothing from MarkupNameList. Perl has no row in kProfiles, and no word
 * in these two tables begins with "#", so they give makeLanguageHook no cause to create a
 * LongestTokenHook.
 */
#include "syntax/languagedefinitions.h"
#include "syntax/wordlists.h"

namespace {

// Many functions are listed more than once, "dbmopen" seven times for example, and the repeats add
// no new word. When removing a word, remove every copy, or it stays listed. The lone "$" at the
// end is an entry like the others, which puts the variable sign among the keywords.
constexpr const char* kKeywords[] = {
    "abs", "if", "accept", "accept", "alarm", "atan2", "atan2", "bind", "bind", "binmode", "binmode", "bless",
    "bless", "caller", "chdir", "chmod", "chmod", "chomp", "chop", "chown", "chr", "chroot", "close",
    "closedir", "connect", "connect", "cos", "crypt", "crypt", "dbmclose", "dbmopen", "dbmopen", "dbmopen",
    "dbmopen", "dbmopen", "dbmopen", "dbmopen", "defined", "delete", "die ", "do", "dump", "each", "eof",
    "eval", "exec", "exists", "exit", "exp", "fcntl", "fcntl", "fcntl", "fileno", "flock", "flock", "fork",
    "format", "formline", "formline", "getc", "getlogin", "getpeername", "getpgrp", "getppid", "getpriority",
    "getpriority", "getsockname", "getsockopt", "getsockopt", "getsockopt", "glob", "gmtime", "goto", "goto",
    "goto", "grep", "grep", "hex", "import", "index", "index", "index", "int", "ioctl", "ioctl", "ioctl",
    "join", "join", "keys", "kill", "last", "lc", "lcfirst", "length", "link", "link", "listen", "listen",
    "local", "localtime", "log", "lstat", "map", "map", "mkdir", "mkdir", "msgctl", "msgctl", "msgctl",
    "msgget", "msgget", "msgrcv", "msgrcv", "msgrcv", "msgrcv", "msgrcv", "msgsnd", "msgsnd", "msgsnd", "my",
    "next", "no", "oct", "open", "open", "opendir", "opendir", "ord", "pack", "pack", "package", "pipe",
    "pipe", "pop", "pos", "print", "printf", "push", "push", "quotemeta", "rand", "read", "read", "read",
    "read", "readdir", "readlink", "recv", "recv", "recv", "recv", "redo", "ref", "rename", "rename",
    "require", "reset", "return", "return", "return", "reverse", "rewinddir", "remdir", "scalar", "seek",
    "seek", "seek", "seekdir", "seekdir", "select", "semctl", "semctl", "semctl", "semctl", "semget",
    "semget", "semget", "semget", "semop", "semop", "send", "send", "send", "send", "setpgrp", "setpgrp",
    "setpriority", "setpriority", "setpriority", "setsockopt", "setsockopt", "setsockopt", "setsockopt",
    "shift", "shmctl", "shmctl", "shmctl", "shmget", "shmget", "shmget", "shmread", "shmread", "shmread",
    "shmread", "shmwrite", "shmwrite", "shmwrite", "shmwrite", "shutdown", "shutdown", "sin", "sleep",
    "socket", "socket", "socket", "socket", "socketpair", "socketpair", "socketpair", "socketpair",
    "socketpair", "sort", "splice", "splice", "splice", "splice", "split", "split", "split", "sprintf",
    "sprintf", "sqrt", "srand", "stat", "study", "substr", "substr", "substr", "symlink", "symlink",
    "syscall", "sysopen", "sysopen", "sysopen", "sysread", "sysread", "sysread", "sysread", "sysseek",
    "sysseek", "sysseek", "system", "syswrite", "syswrite", "syswrite", "syswrite", "tell", "telldir", "tie",
    "tie", "tie", "tied", "time", "times", "truncate", "truncate", "uc", "ucfirst", "umask", "undef",
    "unlink", "unpack", "unpack", "unshift", "unshift", "utime", "values", "vec", "vec", "vec", "wait",
    "waitpid", "waitpid", "wantarray", "warn", "write", "$",
};

constexpr const char* kOperators[] = {
    "=", ">", "<", "/",
};

} // namespace

EditorLanguageDefinition perlDefinition()
{
    EditorLanguageDefinition d;
    d.IsCaseSensitive = true;
    d.LanguageStyle = 0;
    // The blank after "#" is part of the stored token. commentTokens trims it to "#" for its own
    // comparison, but the property itself keeps both characters, so the two forms should not be
    // confused.
    d.LineCommentTokens = QStringLiteral("# ");
    // One brace each way marks a scope. The braces are given only here and are not repeated in
    // kOperators.
    d.ScopeOpenWords = QStringLiteral("{");
    d.ScopeCloseWords = QStringLiteral("}");
    // Two quotes separated by a newline, with none after the last, unlike the JavaScript, JSP and
    // PHP definitions, which end this list with one.
    d.StringDelimiters = QStringLiteral("\"\n'");
    d.EscapeCharacter = QStringLiteral("\\");
    d.StatementTerminator = QStringLiteral(";");
    d.KeywordList = joinWordList(kKeywords);
    // This list asks for ListEnd::Bare, while the keyword list above takes joinWordList's default
    // ending, so the two calls are not interchangeable.
    d.OperatorList = joinWordList(kOperators, ListEnd::Bare);
    return d;
}
