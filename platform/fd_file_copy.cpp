/*
 * Creates a copy's temporary file and fills it from an open descriptor, starting at that
 * descriptor's current position.
 */
#include "platform/fd_file_copy.h"

#include "platform/temp_files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FdFileCopy {

int createTempBeside(int dirFd, const QByteArray& target, QByteArray& tempPath) {
    // Mode 0600 keeps other users out until copyContent sets the source's permissions.
    return TempFiles::Create(dirFd, target, 0600, tempPath);
}

int copyContent(int in, int out) {
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // write may take less than asked: 65536 bytes with 40000 accepted leaves 25536 for the
        // next turn.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer + done, size_t(got - done));
            if (put < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            done += put;
        }
    }
    struct stat st {};
    if (::fstat(in, &st) != 0) return errno;
    if (::fchmod(out, st.st_mode & 07777) != 0) return errno;
    // Set after the content, as each write would move the modification time.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out, times);
    return ::fdatasync(out) == 0 ? 0 : errno;
}

}  // namespace FdFileCopy
