#include "tests/support/number_claim.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kivotest {

int ClaimNumber(const QString& kind, int number) {
    // In /tmp whatever TMPDIR says: copies of a suite run with temporary
    // folders of their own must still see each other's claims (X servers keep
    // their locks there too).
    const QByteArray folder = "/tmp/kivo-test-" + QFile::encodeName(kind);
    if (::mkdir(folder.constData(), 0777) == 0) ::chmod(folder.constData(), 01777);  // shared by every user's tests
    const QByteArray path = folder + '/' + QByteArray::number(number);
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void ReleaseNumber(int claim) {
    if (claim >= 0) ::close(claim);
}

}  // namespace kivotest
