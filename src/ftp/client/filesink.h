#pragma once

#include <QFile>
#include <memory>

namespace vm::ftp {

// Gathers the small pieces libcurl hands over (16 KB each) into large writes: one system call
// per chunk instead of per piece, and no second copy in QFile's own buffer. flush() must run
// before the file's size is read or the file is closed; bytes that arrived before a failure are
// kept, so a broken download can resume from them.
class FileSink {
public:
    static constexpr qint64 kChunk = 256 * 1024;

    explicit FileSink(QFile& file);
    bool write(const char* data, qint64 length);   // false once the file has refused a write
    bool flush();

private:
    bool writeOut(const char* data, qint64 length);

    QFile& m_file;
    std::unique_ptr<char[]> m_buffer;
    qint64 m_filled = 0;
    bool m_failed = false;
};

}
