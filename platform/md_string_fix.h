// The MD5 digest as the station writes it everywhere: 32 lower-case
// hexadecimal digits.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The digest of the first length bytes (length is held to 0..bytes.size(),
// so a negative length digests nothing: the whole text is bytes.size()).
QByteArray MDStringFix(QByteArrayView bytes, qsizetype length);
