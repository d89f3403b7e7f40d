#pragma once

#include <QString>

#include <functional>

class QPrinter;

namespace vm {

// What a print the user stopped says: none of its pages reached the printer or the file.
QString printCancelledText();

// Printing to a file without letting the print system open the chosen name, which it would
// do by its path, following any link. While alive, a printer set to print to a file prints
// to a private temporary file instead; finish() then writes the pages to the chosen name with
// the program's atomic writer, by the path rule.
class PrintToFile {
public:
    // `source`: the file the printed pages show, if any; the printed file is no wider than it.
    explicit PrintToFile(QPrinter& printer, const QString& source = {});
    ~PrintToFile();   // the printer gets its file name back; the temporary file goes
    PrintToFile(const PrintToFile&) = delete;
    PrintToFile& operator=(const PrintToFile&) = delete;

    // Whether the job goes to a file at all.
    bool toFile() const { return !m_target.isEmpty(); }
    // After a job that succeeded: puts the printed pages at the chosen name. False with the
    // reason; the chosen file is then as it was. The pages are copied on a thread of their own
    // when `meanwhile` is given, called every few milliseconds till done (a progress window's
    // step, which keeps the window answering): a long job's file holds hundreds of megabytes.
    bool finish(QString* error, const std::function<void()>& meanwhile = {});

private:
    QPrinter& m_printer;
    QString m_target;
    QString m_temporary;
    QString m_source;
};

}
