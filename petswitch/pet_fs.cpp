/*
 * Looks at paths without following links, and copies, moves and removes what they name. The calls
 * rest on KindOf, which sorts a path into nothing, file, folder or other; CopyNew adds CopyTree
 * and a rename for folders. Failures come back as values, mostly errno numbers, for the caller to
 * act on.
 */
#include "petswitch/pet_fs.h"

#include "platform/native_path.h"
#include "platform/no_replace_file.h"

#include <QFile>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace PetFs {

namespace fs = std::filesystem;

namespace {

// The closing "/" has to go before the path is looked at: with it, the system would resolve a link
// to the folder behind it.
fs::path FsPath(const QString& path) { return fs::path(NativePath(Bare(path)).toStdString()); }

// Copies the tree below from into the new folder to, which must not exist.
int CopyTree(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // create_directory gives false without an error when the folder is already there, so that case
    // is turned into EEXIST.
    if (!fs::create_directory(to, ec) || ec) return ec ? ec.value() : EEXIST;
    for (const fs::directory_entry& entry : fs::directory_iterator(from, ec)) {
        const fs::file_status st = entry.symlink_status(ec);
        if (ec) return ec.value();
        const fs::path target = to / entry.path().filename();
        if (fs::is_directory(st)) {
            if (const int error = CopyTree(entry.path(), target)) return error;
        } else if (fs::is_regular_file(st)) {
            if (const int error = NoReplaceFile::copy(QFile::decodeName(entry.path().c_str()),
                                                      QFile::decodeName(target.c_str())))
                return error;
        }
    }
    // A folder that cannot be opened gives an empty loop, and its error comes out here.
    return ec ? ec.value() : 0;
}

}  // namespace

QString Bare(const QString& path) {
    QString bare = path;
    while (bare.size() > 1 && bare.endsWith(QLatin1Char('/'))) bare.chop(1);
    return bare;
}

Kind KindOf(const QString& path) {
    if (path.isEmpty()) return Kind::None;
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(FsPath(path), ec);
    // A status that cannot be read counts as None, just like a missing entry.
    if (ec || !fs::exists(st)) return Kind::None;
    if (fs::is_regular_file(st)) return Kind::File;
    if (fs::is_directory(st)) return Kind::Folder;
    return Kind::Other;
}

int MoveNew(const QString& from, const QString& to) {
    if (!Exists(from)) return ENOENT;
    return NoReplaceFile::move(Bare(from), Bare(to));
}

QString BuildingName(const QString& path) {
    const QString bare = Bare(path);
    const qsizetype at = bare.lastIndexOf(QLatin1Char('/'));
    // "/pets/Momo/" becomes "/pets/.mopsel-copy-Momo"; staying in the same folder lets the
    // finished copy be renamed into place.
    return bare.left(at + 1) + QStringLiteral(".mopsel-copy-") + bare.mid(at + 1);
}

int CopyNew(const QString& from, const QString& to) {
    const Kind kind = KindOf(from);
    if (Exists(to)) return EEXIST;
    if (kind == Kind::File) return NoReplaceFile::copy(Bare(from), Bare(to));
    if (kind != Kind::Folder) return ENOENT;
    const QString building = BuildingName(to);
    // CopyTree refuses an existing folder, so the remains of an interrupted copy go first.
    RemoveAll(building);
    int error = CopyTree(FsPath(from), FsPath(building));
    if (!error) error = NoReplaceFile::move(building, Bare(to));
    if (error) RemoveAll(building);
    return error;
}

bool RemoveAll(const QString& path) {
    if (path.isEmpty()) return true;
    std::error_code ec;
    fs::remove_all(FsPath(path), ec);
    return !Exists(path);
}

bool StrictlyInside(const QString& path, const QString& folder) {
    if (path.isEmpty() || folder.isEmpty()) return false;
    const fs::path p = FsPath(path).lexically_normal();
    const fs::path f = FsPath(folder).lexically_normal();
    if (!p.is_absolute() || !f.is_absolute()) return false;
    const fs::path rel = p.lexically_relative(f);
    // For the folder "/pets", "/pets/Momo" gives "Momo", "/pets" itself gives "." and "/other"
    // gives "../other"; the last two are refused.
    if (rel.empty() || rel == "." || *rel.begin() == "..") return false;
    for (const fs::path& part : rel)
        if (part == ".." || part == ".") return false;
    // No link between the folder and the path's own name.
    fs::path walk = f;
    std::error_code ec;
    for (auto it = rel.begin(); it != rel.end(); ++it) {
        walk /= *it;
        if (fs::is_symlink(fs::symlink_status(walk, ec))) return false;
    }
    return true;
}

QByteArray BytesFrom(const QString& path, qint64 start, qint64 maxBytes) {
    if (!IsFile(path) || start < 1) return {};
    QFile file(path);
    // Positions count from 1, so start 1 seeks to offset 0.
    if (!file.open(QIODevice::ReadOnly) || !file.seek(start - 1)) return {};
    return file.read(maxBytes);
}

}  // namespace PetFs
