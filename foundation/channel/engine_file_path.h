// Paths named in engine lines: the main program acts on a file only when it
// lies inside the engine's work folder (or the send box, where the protocol
// names it), after links and ".." are resolved.
#pragma once

#include <QString>
#include <QStringList>

namespace EngineFilePath {

// ProgramFolder() + "KivoSock/" and, with sendBox, + the send box.
QStringList AllowedFolders(bool sendBox);

// The resolved path when it lies inside one of the folders (a file that does
// not exist yet is resolved through its folder); empty otherwise.
QString Accepted(const QString& path, const QStringList& folders);

// The resolved folder, ending in "/", when it is one of the folders or lies
// inside one; empty otherwise (also when it does not exist).
QString AcceptedFolder(const QString& folder, const QStringList& folders);

// The name of an engine's temporary file: the first three letters of the
// prefix, the unique number as up to four upper-case hexadecimal digits, and
// ".TMP" ("SSM1A2F.TMP").
QString TempName(const QString& prefix, quint32 unique);
// Whether a file name (no folder part) has that form for the prefix.
bool IsTempName(const QString& fileName, const QString& prefix);

// The prefix of the local SMTP server's temporary files: the mail a member's
// client hands in, stored in the send box while the main program files it.
inline const QString HandInPrefix = QStringLiteral("SSMTP");
// The main program's copy of such a mail, waiting beside it for its client
// to hear the mail taken: the temporary file's name with a dot in front.
// The engine moves it into place as the mail's stored file right before it
// answers 250; the main program takes it back by removing it. Whoever acts
// on it first decides.
QString FilingCopyOf(const QString& mailPath);

}  // namespace EngineFilePath
