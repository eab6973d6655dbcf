// Single registry values, and what the registry tells about the computer:
// the speech engine's registration, dial-up networking and the virus
// scanner's mail scan. On this platform the registry is our own stand-in
// (platform/registry_store.h); on a new machine the registry's checks answer
// 0. The speech engine comes with the speech reader.
#pragma once

#include <QString>

namespace DTalkerModule {

// Reads one value (an empty name: the key's default value) as text: a text
// up to its first NUL, a 32-bit number as "&H" and eight hexadecimal digits,
// any other type as "（不明）". Returns the type code; -1 when the key cannot
// be opened (out unchanged) or the value cannot be read or is longer than
// 256 bytes (out empty).
int RegValueGet(quint32 root, const QString& keyPath, const QString& valueName, QString& out);

// -1 when the speech reader is installed among the companion programs
// (CompanionFolder()), else 0.
int DTalkerChk();
// -1 when dial-up networking is present, else 0.
int RasApiChk();
// -1 when the virus scanner's mail scan is installed, else 0.
int MailScanChk();
// -1 when that mail scan is switched on (its value reads as the number 1).
int MailScanOnChk();

}  // namespace DTalkerModule
