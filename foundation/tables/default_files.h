// The files that a first start writes into the program folder when they are
// missing: the event-sound table and the message-board address.
#pragma once

#include <QByteArray>
#include <QString>

namespace DefaultFiles {

// The 31 rows of the sound table, CP932, CR LF: seven event sounds switched
// on, then the hourly chimes 00時..23時 switched off, their files in
// soundFolder.
QByteArray WavInfoBytes(const QString& soundFolder);

// The message-board address written when none is set.
QString DengonDefaultAddress();

}  // namespace DefaultFiles
