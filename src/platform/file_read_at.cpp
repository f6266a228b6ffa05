/*
 * Fills the caller's buffer from an offset, looping because one call may return fewer bytes than
 * asked. Files with a system descriptor use pread; others share one process-wide lock.
 */
#include "platform/file_read_at.h"

#include <cerrno>
#include <mutex>
#include <unistd.h>

namespace platform {

namespace {
std::mutex& sharedPosition()
{
    static std::mutex m;
    return m;
}
} // namespace

bool FileReadAt::read(qint64 offset, size_t n, char* out)
{
    if (m_handle < 0) {
        // Held across seek and reads, or another thread could move the position in between.
        const std::lock_guard lock(sharedPosition());
        if (!m_file.seek(offset))
            return false;
        for (size_t got = 0; got < n;) {
            const qint64 r = m_file.read(out + got, static_cast<qint64>(n - got));
            if (r <= 0)
                return false;
            got += static_cast<size_t>(r);
        }
        return true;
    }
    for (size_t got = 0; got < n;) {
        const ssize_t r = ::pread(m_handle, out + got, n - got, static_cast<off_t>(offset + static_cast<qint64>(got)));
        // Interrupted by a signal before any byte came: ask again.
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        got += static_cast<size_t>(r);
    }
    return true;
}

} // namespace platform
