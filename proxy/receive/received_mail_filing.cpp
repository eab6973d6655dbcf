#include "proxy/receive/received_mail_filing.h"

#include "platform/file_sync.h"
#include "platform/no_replace_file.h"

#include <QCryptographicHash>
#include <QFile>

#include <cerrno>

namespace ReceivedMailFiling {

namespace {

constexpr qint64 kChunk = 1 << 20;
// Names tried for different mails that share one digest of all bytes, too.
constexpr int kMaxSuffix = 100;

QString DigestOfFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!hash.addData(&file)) return QString();
    return QString::fromLatin1(hash.result().toHex());
}

// The file now lies at target: flush it and the folder's new name.
Outcome Synced(const QString& target, const QString& folder, const QString& name, Result result) {
    Outcome out;
    out.moved = true;
    if (!FileSync::SyncFile(target) || !FileSync::SyncFolder(folder)) {
        out.error = errno ? errno : EIO;
        return out;
    }
    out.result = result;
    out.name = name;
    return out;
}

// Moves to folder + name unless that file is there: then the same bytes
// count as stored and other bytes give EEXIST back.
Outcome MoveOrAdopt(const QString& engineFile, const QString& folder, const QString& name) {
    const QString target = folder + name;
    const int error = NoReplaceFile::move(engineFile, target);
    if (error == 0) return Synced(target, folder, name, Result::Stored);
    Outcome out;
    out.error = error;
    if (error != EEXIST || !SameBytes(engineFile, target)) return out;
    QFile::remove(engineFile);
    return Synced(target, folder, name, Result::AlreadyStored);
}

}  // namespace

bool SameBytes(const QString& a, const QString& b) {
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) return false;
    if (fa.size() != fb.size()) return false;
    while (!fa.atEnd()) {
        const QByteArray ca = fa.read(kChunk);
        if (ca.isEmpty() || ca != fb.read(ca.size())) return false;
    }
    return true;
}

Outcome FileInto(const QString& engineFile, const QString& folder, const QString& name,
                 const QStringList& otherFolders) {
    const auto takenElsewhere = [&](const QString& candidate) {
        for (const QString& other : otherFolders)
            if (QFile::exists(other + candidate)) return true;
        return false;
    };
    Outcome out;
    out.error = EEXIST;
    if (!takenElsewhere(name)) out = MoveOrAdopt(engineFile, folder, name);
    if (out.error != EEXIST) return out;
    // Another mail shares the header digest: it keeps its name, this one
    // takes the digest of all its bytes.
    const QString digest = DigestOfFile(engineFile);
    if (digest.isEmpty()) return out;
    for (int n = 1; n <= kMaxSuffix; ++n) {
        const QString other = n == 1 ? digest : digest + QLatin1Char('_') + QString::number(n);
        if (takenElsewhere(other)) continue;
        out = MoveOrAdopt(engineFile, folder, other);
        if (out.error != EEXIST) return out;
    }
    return out;
}

}  // namespace ReceivedMailFiling
