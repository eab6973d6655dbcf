#include "tests/support/number_claim.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kivotest {

int ClaimNumber(const QString& kind, int number) {
    const QByteArray folder = QFile::encodeName(QDir::tempPath() + QStringLiteral("/kivo-test-") + kind);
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
