#pragma once

#include "platform/textfile.h"

class DocumentWindow;

// The format the document's text is written in. A loaded file keeps the encoding it was
// loaded in; a text that never came from a file (new, framesets, import) is written in
// Windows-1252 when it declares iso-8859-1, latin1, windows-1252 or CODEPAGE 1252, else in
// UTF-8. The line end is always the editor's.
vm::textfile::Format saveFormat(const DocumentWindow& doc);
