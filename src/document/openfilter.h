#pragma once

#include <QString>

// The file-type list of the Open and Save As dialogs.
struct FileTypeFilter {
    const char* description; // shown to the user
    const char* patterns;    // ";"-separated
};

// The 21 entries, in order; the last is "All Files (*.*)".
const FileTypeFilter* documentFileFilters(int* count);

// The list as the dialog service takes it: "desc|patterns|desc|patterns...".
QString documentFilterPipes();
