#pragma once

// A selection in the editor's numbering: lines and columns from 0, columns in characters.
// Not normalised, the start is the anchor and the end is where the caret stands.
struct EditorRange {
    int StartLineNo = 0;
    int StartColNo = 0;
    int EndLineNo = 0;
    int EndColNo = 0;

    bool isEmpty() const { return StartLineNo == EndLineNo && StartColNo == EndColNo; }
    friend bool operator==(const EditorRange&, const EditorRange&) = default;
};
