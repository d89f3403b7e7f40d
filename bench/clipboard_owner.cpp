// Another program holding the clipboard: BYTES of text lines, offered until it is killed.
// Usage: clipboard_owner BYTES (prints "ready" once it owns the clipboard)
#include <QApplication>
#include <QClipboard>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const qsizetype bytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 0;
    const QByteArray line = "<p>pasted from another program, a line of eighty bytes or so ........</p>\n";
    QByteArray text = line.repeated(bytes / line.size());
    text += QByteArray(bytes - text.size(), 'x');
    QGuiApplication::clipboard()->setText(QString::fromLatin1(text));
    text = QByteArray();
    QTimer::singleShot(0, [] {
        std::printf("ready\n");
        std::fflush(stdout);
    });
    return app.exec();
}
