// The log copy of bytes that crossed the wire: a letter ("R" received, "S"
// sent), "=[", at most 122 bytes as they are (line ends included), "]". A PASS
// command shows asterisks in place of the password.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace TrafficText {

inline constexpr qsizetype kShownBytes = 122;

QString Of(char letter, QByteArrayView bytes);

}  // namespace TrafficText
