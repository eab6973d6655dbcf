/*
 * Hashes a bounded prefix: for 5 bytes, a length of 9 digests all 5.
 */
#include "platform/md_string_fix.h"

#include <QCryptographicHash>

QByteArray MDStringFix(QByteArrayView bytes, qsizetype length) {
    const qsizetype n = qBound<qsizetype>(0, length, bytes.size());
    return QCryptographicHash::hash(bytes.first(n), QCryptographicHash::Md5).toHex();
}
