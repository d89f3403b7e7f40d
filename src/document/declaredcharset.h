#pragma once

#include <QByteArrayView>
#include <QString>

class DocumentWindow;
class EditorControl;

// The character set a document declares for itself: the label of the declaration that decides
// (see vm::charsets::declaredLabel), lower case, "" when none. Its file's name says how
// browsers read the declaration (an .xhtml file as XML).
QString declaredCharset(const DocumentWindow& doc);

// The editor's text as the UTF-8 bytes a declaration is looked for in; valid until the next edit.
QByteArrayView editorBytes(const EditorControl& editor);
