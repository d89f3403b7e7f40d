#pragma once

// What the print flags of PrintContents select.
struct EditorPrintOptions {
    enum class Border { None, Thin, Thick, Double };
    bool richFonts = false;   // 4
    bool colour = false;      // 8
    bool pageNumbers = false; // 16
    bool dateTime = false;    // 32
    Border border = Border::None; // 64, 128, 256 (the heaviest one set wins)
    bool selectionOnly = false;   // 512
    friend bool operator==(const EditorPrintOptions&, const EditorPrintOptions&) = default;
};

EditorPrintOptions printOptionsFromFlags(int flags);
