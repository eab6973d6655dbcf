// Registry keys, values and texts of the environment checks.
#pragma once

#include <QString>

namespace RegistryNames {

// How a 32-bit number reads: "&H" and eight hexadecimal digits.
inline const QString kHexPrefix = QStringLiteral("&H");

// How a value of any other type reads.
inline const QString kUnknownType = QStringLiteral("（不明）");

// The speech reader, whose program file stands for the speech engine's
// registration.
inline const QString kSpeechReaderProgram = QStringLiteral("QOR_Speak");

// Dial-up networking (HKEY_LOCAL_MACHINE).
inline const QString kKnownDllsKey = QStringLiteral("System\\CurrentControlSet\\Control\\SessionManager\\KnownDLLs");
inline const QString kRasApiValue = QStringLiteral("Rasapi32");

// The virus scanner's mail scan (HKEY_LOCAL_MACHINE).
inline const QString kMailScanKey = QStringLiteral("SOFTWARE\\TrendMicro\\Pc-cillin\\MailScan");
inline const QString kMailScanValue = QStringLiteral("OnOff");

}  // namespace RegistryNames
