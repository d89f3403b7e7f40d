// A manual look at the editor and its dialogs: editor_demo [find|replace|properties|goto] [file]
#include "editor/editorcontrol.h"

#include <QApplication>
#include <QTimer>

// Fills one editor from the file in the second argument or from a built-in HTML sample, marks a
// few lines, then runs the command named by the first argument. A missing or unknown word maps to
// 0, which runs nothing.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    EditorControl editor;
    editor.resize(900, 600);
    editor.SetLanguage("html");
    if (argc > 2)
        editor.OpenFile(QString::fromLocal8Bit(argv[2]));
    else
        editor.SetText("<html>\n<!-- a comment -->\n<body class=\"main\">\n  <p>Text &amp; more</p>\n</body>\n</html>\n");
    editor.SetBookmark(2, true);
    editor.SetDivider(3, true);
    editor.SetHighlightedLine(1);
    editor.show();
    const QString which = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const int command = which == "find" ? EditorCmdFind
        : which == "replace"            ? EditorCmdReplace
        : which == "properties"         ? EditorCmdProperties
        : which == "goto"               ? EditorCmdGoToLine
                                        : 0;
    // Runs 300 ms into app.exec(), after show(). The editor as context object cancels the call if
    // it is destroyed first.
    if (command)
        QTimer::singleShot(300, &editor, [&editor, command] { editor.ExecuteCmd(command); });
    return app.exec();
}
