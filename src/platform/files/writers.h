#pragma once

// Every writer of the program, and the rule each follows, in one table: a writer names itself
// when it writes (savefile::writeAs, textfile::writeAs) and the table decides.
namespace vm::writers {

enum class Rule {
    // The page the user asked to save, or a name the user typed: that very file is meant,
    // whoever owns it; where its folder takes no new file it is written in place.
    Page,
    // A name the program derives itself, or a copy of a page: the user's own file. Another
    // user's file, link or folder at the name is refused with its owner named, and the file is
    // never readable by more people than the page it comes from.
    Own,
};

enum class Writer {
    PageSave,        // Save, Save As
    FolderListing,   // the listing of a folder, to the file the user named
    XmlDocument,     // an XML document a script saves under the name it gives
    ScriptText,      // text or settings a script writes under the name it gives
    Slides,          // slide1.html ... beside the page
    MenuFiles,       // the menu wizard's page and scripts
    LibraryPicture,  // pictures the menu wizard copies from the library
    MailCopy,        // the page's text handed to the mailer
    HotKeys,         // the hot key table in the data folder
    PrivateFile,     // settings, user dictionaries, private copies: the user's alone
    Template,        // copies of a page or part of one the user keeps
    Snippet,
    Preview,
    PrintedFile,
};

Rule ruleOf(Writer writer);

}
