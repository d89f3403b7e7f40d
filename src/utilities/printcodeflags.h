#pragma once

namespace vm {

// The choices of the print code dialog.
struct PrintCodeOptions {
    enum class Border { Double, Thin, Thick, None };
    bool richFonts = true;   // bold, italics and underline
    bool color = true;
    bool pageNumbers = true; // in the footer
    bool dateTime = false;   // in the header
    Border border = Border::Thin;
};

// Flags for the editor's PrintContents: 1 always, 512 with a selection, then the options.
int printCodeFlags(const PrintCodeOptions& options, bool hasSelection);

}
