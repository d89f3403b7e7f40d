#pragma once

class EditorControl;

// The editor's properties dialog: colours, font, options and keys. OK applies to the editor
// and the application-wide key table; Cancel changes nothing. True when OK was chosen.
bool runEditorProperties(EditorControl* editor);
