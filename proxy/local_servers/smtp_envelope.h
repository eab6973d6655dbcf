// The envelope of a mail handed in by a local mail client: the recipients
// the engine kept beside it (RCPT TO) and the blind copies of its header,
// which must reach their recipients without being shown to the others.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace SmtpEnvelope {

// Takes every "Bcc:" field (its folded lines too) out of the mail's header
// and gives the bare addresses they named, in order. The body and every
// other byte stay as they were.
QStringList TakeBccAddresses(QByteArray& mail);

// A recipients side file: CP932, one address a line ending in CR LF. Reading
// skips empty lines; a missing file gives nothing.
QStringList ReadRecipients(const QString& path);
// error, when given, gets why a write failed (an errno, for WriteCause).
[[nodiscard]] bool WriteRecipients(const QString& path, const QStringList& addresses, int* error = nullptr);

// The envelope recipients, then each extra address they lack (case ignored).
QStringList Merge(const QStringList& envelope, const QStringList& extra);

}  // namespace SmtpEnvelope
