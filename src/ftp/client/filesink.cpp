#include "ftp/client/filesink.h"

#include <cstring>

namespace vm::ftp {

FileSink::FileSink(QFile& file) : m_file(file), m_buffer(new char[kChunk]) {}

bool FileSink::writeOut(const char* data, qint64 length)
{
    // A full disk or a size limit first shows as a short count with no error set; writing
    // the rest makes the call that fails carry the reason.
    while (length > 0) {
        const qint64 n = m_file.write(data, length);
        if (n <= 0) {
            m_failed = true;
            break;
        }
        data += n;
        length -= n;
    }
    return !m_failed;
}

bool FileSink::write(const char* data, qint64 length)
{
    if (m_failed)
        return false;
    if (m_filled + length > kChunk && !flush())
        return false;
    if (length >= kChunk)
        return writeOut(data, length);
    std::memcpy(m_buffer.get() + m_filled, data, size_t(length));
    m_filled += length;
    return true;
}

bool FileSink::flush()
{
    if (m_failed)
        return false;
    const qint64 n = m_filled;
    m_filled = 0;
    return n == 0 || writeOut(m_buffer.get(), n);
}

}
