/*
 * Decides whether a received path may be acted on, and builds and recognises temporary file names.
 * The list from AllowedFolders goes to Accepted or AcceptedFolder, which compare canonical paths.
 * Callers go on with the returned path, not the received one, since only the returned one was
 * compared.
 */
#include "foundation/channel/engine_file_path.h"

#include "foundation/files/program_folder.h"
#include "foundation/channel/sock_protocol.h"

#include <QDir>
#include <QFileInfo>

namespace EngineFilePath {

namespace {

QString resolved(const QString& path) {
    const QFileInfo info(path);
    if (info.exists()) return info.canonicalFilePath();
    const QString name = info.fileName();
    // A canonical path exists only for something that exists, so a new file is resolved through
    // its folder and its name added as it stands; a name that is empty or means a folder cannot be
    // added that way.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return {};
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + name;
}

}  // namespace

QStringList AllowedFolders(bool sendBox) {
    QStringList folders{ProgramFolder() + SockProtocol::EngineWorkFolderName};
    if (sendBox) folders << ProgramFolder() + SockProtocol::SendBoxFolderName;
    return folders;
}

QString Accepted(const QString& path, const QStringList& folders) {
    if (path.isEmpty() || QDir::isRelativePath(path)) return {};
    const QString target = resolved(path);
    if (target.isEmpty()) return {};
    for (const QString& folder : folders) {
        const QString root = QFileInfo(folder).canonicalFilePath();
        // The added slash keeps siblings out: root "/a/KivoSock" does not match "/a/KivoSock2/x".
        // A missing folder has an empty root, whose prefix "/" would match every absolute path.
        if (!root.isEmpty() && target.startsWith(root + QLatin1Char('/'))) return target;
    }
    return {};
}

QString AcceptedFolder(const QString& folder, const QStringList& folders) {
    if (folder.isEmpty() || QDir::isRelativePath(folder)) return {};
    const QString target = QFileInfo(folder).canonicalFilePath();
    if (target.isEmpty() || !QFileInfo(target).isDir()) return {};
    for (const QString& allowed : folders) {
        const QString root = QFileInfo(allowed).canonicalFilePath();
        if (root.isEmpty()) continue;
        // Unlike in Accepted, the allowed folder itself counts too.
        if (target == root || target.startsWith(root + QLatin1Char('/'))) return target + QLatin1Char('/');
    }
    return {};
}

namespace {
const QString kTempSuffix = QStringLiteral(".TMP");
}  // namespace

QString TempName(const QString& prefix, quint32 unique) {
    // Prefix "SSMTP" and 6703 give "SSM1A2F.TMP". The number must stay within 0xFFFF, as
    // IsTempName takes at most four digits.
    return prefix.left(3) + QString::number(unique, 16).toUpper() + kTempSuffix;
}

bool IsTempName(const QString& fileName, const QString& prefix) {
    const QString lead = prefix.left(3);
    // "SSM1A2F.TMP" leaves 11 - 3 - 4 = 4 digits. At least one is required, so lead and suffix
    // cannot overlap.
    const qsizetype digits = fileName.size() - lead.size() - kTempSuffix.size();
    if (digits < 1 || digits > 4 || !fileName.startsWith(lead) || !fileName.endsWith(kTempSuffix)) return false;
    for (const QChar c : QStringView(fileName).mid(lead.size(), digits))
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'))) return false;
    return true;
}

QString FilingCopyOf(const QString& mailPath) {
    const QFileInfo mail(mailPath);
    return mail.path() + QStringLiteral("/.") + mail.fileName();
}

}  // namespace EngineFilePath
