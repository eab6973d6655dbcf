/*
 * Packs, lists and unpacks archives by reading them whole into memory and walking their members
 * with a reader that only views those bytes. The walk ends the same way on a clean end and on
 * damage, so the loops that run to the end ask damaged() before their result counts. Packing
 * copies the old members unchanged, adds the new one and the end byte, and replaces the archive in
 * one write. Extraction first unpacks into temporary files and renames them only after the whole
 * archive has passed.
 */
#include "maillib/lha/mail_easy_out_module.h"

#include "foundation/files/base_files.h"
#include "foundation/files/base_paths.h"
#include "foundation/truth.h"
#include "maillib/lha/lha_archive_reader.h"
#include "maillib/lha/lha_member_writer.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/my_file_data.h"
#include "platform/native_path.h"
#include "platform/temp_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace MailEasyOutModule {

namespace {

constexpr QStringView kLzhKind = u".lzh";

int cursorMode = 0;

std::optional<QByteArray> readWhole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // readAll() also returns what it got before a failure, so error() is what tells a cut read
    // from a short or empty file.
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
}

// The members of an existing archive, as they stand, without the one named
// name; nullopt when the archive is damaged.
std::optional<QByteArray> membersOtherThan(const QByteArray& archive, const QString& name) {
    LhaArchive::Reader reader(archive);
    QByteArray kept;
    LhaArchive::Member member;
    // The range from begin to end covers the header and the packed data, so kept members are
    // carried over without repacking. The archive's end byte belongs to no member; LzhPack adds a
    // new one.
    while (reader.next(member))
        if (!(member.isFile && member.name == name)) kept.append(archive.mid(member.begin, member.end - member.begin));
    if (reader.damaged()) return std::nullopt;
    return kept;
}

// Owns one unpacked member until it is renamed. While auto-remove is on, destroying the entry
// deletes its file, which is how an early return cleans up.
struct Unpacked {
    std::unique_ptr<QTemporaryFile> file;
    QString name;
};

// Unpacks every file member into hidden files of the folder; nothing when any
// member is damaged or has no usable name.
std::optional<std::vector<Unpacked>> unpackAll(const QByteArray& archive, const QString& folder) {
    LhaArchive::Reader reader(archive);
    std::vector<Unpacked> done;
    LhaArchive::Member member;
    while (reader.next(member)) {
        // Folders and links are passed over before the name check, so a folder with an empty name
        // does not fail the archive.
        if (!member.isFile) continue;
        if (member.name.isEmpty()) return std::nullopt;
        // Named as the station's temporary files are, so that a run killed
        // before it ends leaves nothing its next run cannot take away.
        auto file = std::make_unique<QTemporaryFile>(
            QDir(folder).filePath(QFile::decodeName(TempFiles::Stem("lha")) + QStringLiteral("XXXXXX")));
        // flush() brings a failed write, such as on a full disk, to light here, before any file is
        // renamed.
        if (!file->open() || !reader.unpackTo(*file) || !file->flush()) return std::nullopt;
        // Closing releases the handle but keeps the file on disk; an archive with many members
        // does not hold as many open files.
        file->close();
        done.push_back({std::move(file), member.name});
    }
    if (reader.damaged()) return std::nullopt;
    return done;
}

// Keeps the first bytes written to it and counts the rest away, so that a
// long member is checked whole without being held whole.
class HeadSink : public QIODevice {
public:
    explicit HeadSink(qint64 keep) : keep_(keep) { open(QIODevice::WriteOnly); }
    const QByteArray& head() const { return head_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override {
        // With keep_ 10, 8 bytes held and 5 arriving, room is 2: two bytes are appended, yet 5 are
        // reported as written so that the unpacking goes on to its final check.
        const qint64 room = keep_ - head_.size();
        if (room > 0) head_.append(data, static_cast<qsizetype>(std::min(room, length)));
        return length;
    }

private:
    qint64 keep_;
    QByteArray head_;
};

}  // namespace

void UnlhaCursorSet(int mode) { cursorMode = mode; }

int LzhPack(qintptr, const QString& file, const QString& archiveBase, int deleteFlag, const QString& kind) {
    if (!BaseModule::FileExists(file)) return kFalse;
    // The comparison is exact, so ".LZH" is refused too.
    if (kind != kLzhKind) return kFalse;
    const QString archive = archiveBase + kind;
    const std::optional<QByteArray> data = readWhole(file);
    if (!data) return kFalse;

    const QString name = BaseModule::PathFileGet(file);
    QByteArray bytes;
    if (QFileInfo(archive).isFile()) {
        const std::optional<QByteArray> old = readWhole(archive);
        // An existing archive that is unreadable or damaged stops the packing here and is left as
        // it was. Only a missing one starts from empty bytes.
        const std::optional<QByteArray> kept = old ? membersOtherThan(*old, name) : std::nullopt;
        if (!kept) return kFalse;
        bytes = *kept;
    }
    const qint64 modified = QFileInfo(file).lastModified().toSecsSinceEpoch();
    // A modification time before 1970 would wrap round in the unsigned field, so it is stored as
    // 0.
    const QByteArray member =
        LhaMemberWriter::memberBytes(Cp932::encode(name), *data, static_cast<quint32>(std::max<qint64>(0, modified)));
    if (member.isEmpty()) return kFalse;
    bytes.append(member);
    bytes.append(LhaMemberWriter::kArchiveEnd);
    if (!AtomicFile::write(archive, bytes)) return kFalse;

    // The source goes only after the archive that holds its data has been written. Whether the
    // deletion worked does not change the result.
    if (deleteFlag == kTrue) BaseModule::FileDeleteSilent(file);
    return kTrue;
}

int LzhExtract(qintptr, const QString& archive, const QString& targetFolder, int deleteFlag, const QString& kind) {
    if (!BaseModule::FileExists(archive)) return kFalse;
    if (kind != kLzhKind) return kFalse;
    const std::optional<QByteArray> bytes = readWhole(archive);
    if (!bytes || !QDir().mkpath(targetFolder)) return kFalse;

    // The temporary files are made in the target folder itself, so the renames below normally stay
    // within one file system, which rename() requires.
    std::optional<std::vector<Unpacked>> unpacked = unpackAll(*bytes, targetFolder);
    if (!unpacked) return kFalse;
    // rename() replaces a file of the same name, and a link there itself
    // rather than where it points.
    for (Unpacked& member : *unpacked) {
        const QString target = QDir(targetFolder).filePath(member.name);
        if (std::rename(NativePath(member.file->fileName()).constData(), NativePath(target).constData()) != 0)
            return kFalse;
        // The file now stands under its final name, so its object must no longer remove anything.
        // Members not yet renamed keep auto-remove on.
        member.file->setAutoRemove(false);
    }

    if (deleteFlag == kTrue) BaseModule::FileDeleteSilent(archive);
    return kTrue;
}

bool LzhExtractEach(const QString& archive, const QString& targetFolder, QStringList& paths) {
    const std::optional<QByteArray> bytes = readWhole(archive);
    if (!bytes || !QDir().mkpath(targetFolder)) return false;
    std::optional<std::vector<Unpacked>> unpacked = unpackAll(*bytes, targetFolder);
    if (!unpacked) return false;
    QStringList found;
    for (std::size_t i = 0; i < unpacked->size(); ++i) {
        Unpacked& member = (*unpacked)[i];
        // Numbers count file members only, since unpackAll leaves folders out: a folder followed
        // by two files gives "1" and "2".
        const QString folder = QDir(targetFolder).filePath(QString::number(i + 1));
        const QString target = QDir(folder).filePath(member.name);
        if (!QDir().mkpath(folder) ||
            std::rename(NativePath(member.file->fileName()).constData(), NativePath(target).constData()) != 0)
            return false;
        member.file->setAutoRemove(false);
        found << target;
    }
    // The caller's list is touched only here, after the last rename, so a failure leaves it
    // unchanged.
    paths << found;
    return true;
}

LzhSizes LzhSizesGet(const QString& archive, qint64 mostBytes) {
    LzhSizes sizes;
    const QFileInfo info(archive);
    if (!info.isFile()) return sizes;
    sizes.archive = info.size();
    QByteArray bytes;
    // The size is tested before reading, and the read has its own limit in case the file has grown
    // since. Returning here still reports the archive's length.
    if (sizes.archive > mostBytes || !ReadMyFileUpTo(archive, bytes, mostBytes)) return sizes;
    LhaArchive::Reader reader(bytes);
    LhaArchive::Member member;
    qint64 unpacked = 0;
    while (reader.next(member))
        if (member.isFile) unpacked += member.length;
    // Nothing is unpacked for this sum, so it stands on the headers alone. A partial sum from a
    // damaged archive is dropped and unpacked stays -1.
    if (!reader.damaged()) sizes.unpacked = unpacked;
    return sizes;
}

QByteArray LzhMemberHead(const QString& archive, const QString& name, qint64 headBytes, qint64 mostBytes) {
    QByteArray bytes;
    if (!ReadMyFileUpTo(archive, bytes, mostBytes)) return {};
    LhaArchive::Reader reader(bytes);
    LhaArchive::Member member;
    while (reader.next(member)) {
        // The first file member of that name decides the result; a later one of the same name is
        // not tried.
        if (!member.isFile || member.name != name) continue;
        // A few packed bytes may claim gigabytes: unpacking is bounded too.
        if (member.length > mostBytes) return {};
        HeadSink head(headBytes);
        return reader.unpackTo(head) ? head.head() : QByteArray();
    }
    return {};
}

QString LzhFileListGet(qintptr, const QString& archive, const QString& folderPrefix, int allFlag,
                       QStringList& list) {
    const std::optional<QByteArray> bytes = readWhole(archive);
    if (!bytes) return {};
    LhaArchive::Reader reader(*bytes);
    QStringList found;
    LhaArchive::Member member;
    while (reader.next(member)) {
        if (!member.isFile) continue;
        if (member.name.isEmpty()) return {};
        found.append(folderPrefix + member.name);
        // Returns before the rest is walked, so damage further on goes unnoticed in this mode and
        // list stays untouched.
        if (allFlag == 0) return found.constFirst();
    }
    if (reader.damaged() || found.isEmpty()) return {};
    list.append(found);
    return found.constLast();
}

}  // namespace MailEasyOutModule
