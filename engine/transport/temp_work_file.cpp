#include "engine/transport/temp_work_file.h"

#include "foundation/channel/engine_file_path.h"

#include <QFile>

#include <atomic>
#include <chrono>

#include <fcntl.h>
#include <unistd.h>

namespace TempWorkFile {

QString Create(const QString& folder, const QString& prefix) {
    // A start that differs per process keeps two engines from trying the
    // same names in turn; the counter keeps this engine's threads apart.
    static std::atomic<quint32> next{quint32(::getpid()) * 7919u +
                                     quint32(std::chrono::steady_clock::now().time_since_epoch().count())};
    for (int tries = 0; tries < 0x10000; ++tries) {
        const quint32 unique = (next++ % 0xFFFF) + 1;
        const QString path = folder + EngineFilePath::TempName(prefix, unique);
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST) return {};
    }
    return {};
}

}  // namespace TempWorkFile
