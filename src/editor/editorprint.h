#pragma once

#include <QRect>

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

// Where the parts of one printed page go. The thick and double borders frame the page,
// the thin one the text between header and footer.
struct PrintedPageFrame {
    QRect dateLine;       // empty unless the date is printed
    QRect pageNumberLine; // empty unless page numbers are printed
    QRect border;         // empty without a border
    QRect innerBorder;    // the second line of the double border
    int borderWidth = 0;
    QRect text;           // what is left for the text
};

// `page` is the printable area, `line` the height of a header line and `unit` one point,
// all in device pixels.
PrintedPageFrame printedPageFrame(QRect page, const EditorPrintOptions& options, int line, int unit);
