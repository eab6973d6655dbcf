// MD5 digests as 32 hexadecimal characters.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace MD5 {

// The digest under which mail ids are made: the text in the station's code page
// (CP932), of which only as many leading bytes count as the text has
// characters. Stored mail ids depend on this cut: it must stay.
QString MD5TextGet(const QString& text);

// The digest of all the bytes (APOP and other whole-message digests).
QString DigestHexOfBytes(QByteArrayView bytes);

// True for 32 hexadecimal characters, the form of every digest made here.
bool IsDigestHex(const QString& text);

}  // namespace MD5
