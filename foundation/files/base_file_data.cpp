#include "foundation/files/base_file_data.h"

#include "foundation/files/base_files.h"
#include "foundation/files/base_paths.h"
#include "foundation/truth.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/file_times.h"
#include "platform/my_file_data.h"
#include "platform/native_path.h"


namespace BaseModule {

namespace {

// A file the station's own listing would show: its name is no hidden one
// and, when it holds wildcards, some visible file matches it.
bool readable(const QString& path) {
    const QString name = PathFileGet(path);
    if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))) return FileExists(path) != kFalse;
    return !path.isEmpty() && !path.endsWith(QLatin1Char('/')) && !name.startsWith(QLatin1Char('.'));
}

bool readWhole(const QString& path, QByteArray& bytes) {
    QByteArray read;
    if (!readable(path) || !ReadMyFileTail(path, read, 0, 0)) return false;
    bytes = std::move(read);
    return true;
}

// The count of bytes a write takes: 0 means the whole array; more than the
// array holds is cut to it.
qint64 writeLength(const QByteArray& bytes, qint64 length) {
    return length <= 0 ? bytes.size() : qMin(length, qint64(bytes.size()));
}

// A write's truth value, its cause handed to the caller who asked for it.
int told(WriteResult written, int* error) {
    if (error) *error = written.error();
    return Truth(bool(written));
}

}  // namespace

int MyFileRead(const QString& path, QString& text) {
    QByteArray bytes;
    if (!readWhole(path, bytes)) return kFalse;
    text = Cp932::decode(bytes);
    return kTrue;
}

int MyFileRead(const QString& path, QByteArray& bytes) { return Truth(readWhole(path, bytes)); }

int MyFileReadRange(const QString& path, QByteArray& bytes, qint64 from, qint64 to) {
    bytes.clear();
    if (from < 0 || !readable(path)) return kFalse;
    if (to != 0 && to - from + 1 <= 0) return kFalse;
    return Truth(ReadMyFileTail(path, bytes, from, to != 0 ? to - from + 1 : 0));
}

int MyFileWrite(const QString& path, const QByteArray& bytes, qint64 length, int* error) {
    const WriteResult written =
        length < 0 ? WriteResult::Failed(EINVAL) : PutMyFileData(path, bytes.constData(), writeLength(bytes, length));
    return told(written, error);
}

int MyFileWriteTimed(const QString& path, const QByteArray& bytes, qint64 access, qint64 write) {
    const struct timespec times[2] = {FileTimes::ToTimespec(access), FileTimes::ToTimespec(write)};
    return Truth(!NativePath(path).isEmpty() && AtomicFile::write(path, bytes, times));
}

int MyFileCreateTimed(const QString& path, const QByteArray& bytes, qint64 access, qint64 write, AtomicFile::Sync sync) {
    const struct timespec times[2] = {FileTimes::ToTimespec(access), FileTimes::ToTimespec(write)};
    return Truth(!NativePath(path).isEmpty() && AtomicFile::create(path, bytes, times, sync) == AtomicFile::Created::Yes);
}

int MyFileAppend(const QString& path, const QByteArray& bytes, qint64 length, int* error) {
    const WriteResult written = length < 0 ? WriteResult::Failed(EINVAL)
                                           : AppendMyFileData(path, bytes.constData(), writeLength(bytes, length));
    return told(written, error);
}

}  // namespace BaseModule
