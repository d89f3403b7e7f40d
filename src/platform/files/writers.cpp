#include "platform/files/writers.h"

#include <algorithm>
#include <iterator>

namespace vm::writers {
namespace {
struct Entry {
    Writer writer;
    Rule rule;
};

// Replace in Files writes through savefile::Batch: the pages the user chose by the page rule,
// their backups by the own-file rule (Batch::keepOld). FTP downloads keep their own checks.
constexpr Entry kWriters[] = {
    {Writer::PageSave, Rule::Page},
    {Writer::FolderListing, Rule::Page},
    {Writer::XmlDocument, Rule::Page},
    {Writer::ScriptText, Rule::Page},
    {Writer::Slides, Rule::Own},
    {Writer::MenuFiles, Rule::Own},
    {Writer::LibraryPicture, Rule::Own},
    {Writer::MailCopy, Rule::Own},
    {Writer::HotKeys, Rule::Own},
    {Writer::PrivateFile, Rule::Own},
    {Writer::Template, Rule::Own},
    {Writer::Snippet, Rule::Own},
    {Writer::Preview, Rule::Own},
    {Writer::PrintedFile, Rule::Own},
};
}

Rule ruleOf(Writer writer)
{
    const auto it = std::find_if(std::begin(kWriters), std::end(kWriters), [writer](const Entry& e) { return e.writer == writer; });
    // A writer left out of the table is held to the stricter rule.
    return it == std::end(kWriters) ? Rule::Own : it->rule;
}

}
