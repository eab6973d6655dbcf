#include "foundation/files/base_file_data.h"

#include "foundation/files/base_files.h"
#include "foundation/truth.h"
#include "platform/cp932.h"
#include "platform/my_file_data.h"

#include <QFileInfo>

namespace BaseModule {

namespace {

bool readWhole(const QString& path, QByteArray& bytes) {
    if (!FileExists(path)) return false;
    const qint64 length = QFileInfo(path).size();
    if (length <= 0) return false;
    QByteArray buffer(length, '\0');
    const qint64 got = GetMyFileData(path, buffer.data(), 0, length);
    if (got <= 0) return false;
    buffer.truncate(got);
    bytes = buffer;
    return true;
}

// The count of bytes a write takes: 0 means the whole array; more than the
// array holds is cut to it.
qint64 writeLength(const QByteArray& bytes, qint64 length) {
    return length <= 0 ? bytes.size() : qMin(length, qint64(bytes.size()));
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
    if (!FileExists(path) || from < 0) return kFalse;
    const qint64 length = QFileInfo(path).size();
    if (length <= 0 || from >= length) return kFalse;
    const qint64 count = qMin(to != 0 ? to - from + 1 : length - from, length - from);
    if (count <= 0) return kFalse;
    QByteArray buffer(count, '\0');
    const qint64 got = GetMyFileData(path, buffer.data(), from, count);
    if (got <= 0) return kFalse;
    buffer.truncate(got);
    bytes = buffer;
    return kTrue;
}

int MyFileWrite(const QString& path, const QByteArray& bytes, qint64 length) {
    if (length < 0) return kFalse;
    return Truth(PutMyFileData(path, bytes.constData(), writeLength(bytes, length)) != 0);
}

int MyFileAppend(const QString& path, const QByteArray& bytes, qint64 length) {
    if (length < 0) return kFalse;
    return Truth(AppendMyFileData(path, bytes.constData(), writeLength(bytes, length)) != 0);
}

}  // namespace BaseModule
