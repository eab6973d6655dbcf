#include "platform/my_file_data.h"

#include "platform/atomic_file.h"
#include "platform/native_path.h"

#include <QFile>

namespace {

// A path cut short at a NUL would name another file.
bool usable(const QString& path) { return !NativePath(path).isEmpty(); }

}  // namespace

qint64 GetMyFileData(const QString& path, char* buffer, qint64 offset, qint64 count) {
    if (!usable(path) || !buffer || offset < 0 || count <= 0) return 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    if (offset >= file.size() || !file.seek(offset)) return 0;
    const qint64 got = file.read(buffer, count);
    return got > 0 ? got : 0;
}

int PutMyFileData(const QString& path, const char* buffer, qint64 count) {
    if (!usable(path) || count < 0 || (count > 0 && !buffer)) return 0;
    return AtomicFile::write(path, QByteArrayView(buffer, count)) ? 1 : 0;
}

int AppendMyFileData(const QString& path, const char* buffer, qint64 count) {
    if (!usable(path) || count < 0 || (count > 0 && !buffer)) return 0;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return 0;
    const qint64 before = file.size();
    if (count > 0 && file.write(buffer, count) != count) {
        // A part of a line left behind would join the next append's line.
        file.resize(before);
        return 0;
    }
    return 1;
}
