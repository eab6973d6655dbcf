// Text in the charsets of two and four bytes a unit that a mail may carry:
// UTF-16 and UTF-32 of either byte order, with or without a byte-order mark.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

namespace kivotest {

inline QByteArray Encoded(const QString& text, QStringConverter::Encoding encoding, bool mark) {
    QStringEncoder encoder(encoding, mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder(text);
}

}  // namespace kivotest
