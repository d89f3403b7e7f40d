#pragma once

class EditorControl;
enum class EditorOption;

// Editor appearance in the settings store (ordu\font, ordu\colors, ordu\fontovi,
// ordu\options, ordu\data): one font, 31 colours, 12 font styles and 19 options.

// Writes the editor's appearance and the tag panel's visibility (Qvik), in one store batch.
// False when the store refused a write.
bool SaveEditorSettings(const EditorControl& editor, bool tagPanelVisible);

// Reads every value with its default and applies it; a value that does not convert leaves
// that setting as it is.
void LoadEditorSettings(EditorControl& editor);

// One option as the store holds it, read as LoadEditorSettings reads it: its default where the
// store holds none or one that does not convert. For a tool that works as the editor does
// without an editor of its own.
int StoredEditorOption(EditorOption option);
