// Packed mail: one LHA archive per mail. Packing is our own writer; listing
// and extraction go through liblhasa. Members are always written and listed
// under a plain file name (no folders, "..", or root), and a damaged archive
// writes nothing. Results are truth values: -1 success, 0 failure.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace MailEasyOutModule {

// The archiver's cursor mode; kept for the callers, it changes nothing here.
void UnlhaCursorSet(int mode);

// Adds file to the archive archiveBase + kind (".lzh" only), replacing a
// member of the same name. With deleteFlag -1 the file is deleted once the
// archive is written.
int LzhPack(qintptr ownerWindow, const QString& file, const QString& archiveBase, int deleteFlag,
            const QString& kind);

// Extracts every file member of archive (kind ".lzh" only) into
// targetFolder, replacing files of the same name; all or nothing. With
// deleteFlag -1 the archive is deleted after a successful extraction.
int LzhExtract(qintptr ownerWindow, const QString& archive, const QString& targetFolder, int deleteFlag,
               const QString& kind);

// Extracts every file member of archive into a folder of its own under
// targetFolder ("1/", "2/", ... in the archive's order), so that members of
// one name from different folders of the archive are all kept; their paths,
// in that order, are appended to paths. All or nothing: false on a damaged
// archive or a member that cannot be written.
bool LzhExtractEach(const QString& archive, const QString& targetFolder, QStringList& paths);

// The length of an archive and of what its file members unpack to, as their
// headers say, for a reader that opens nothing longer than mostBytes: the
// archive is read only when it is a regular file of at most mostBytes. -1
// where it is not known: archive for no regular file, unpacked for an
// archive too long to read, unreadable or damaged.
struct LzhSizes {
    qint64 archive = -1;
    qint64 unpacked = -1;
};
LzhSizes LzhSizesGet(const QString& archive, qint64 mostBytes);

// The first headBytes bytes of the file member named name in archive, unpacked
// in memory. Empty unless the archive is a regular file of at most mostBytes
// and that member, no longer than mostBytes either, unpacks whole to its
// length and its CRC: a mail damaged past the bytes asked for is not taken
// for a sound one.
QByteArray LzhMemberHead(const QString& archive, const QString& name, qint64 headBytes, qint64 mostBytes);

// folderPrefix + the name of the first member (allFlag 0), or of the last one
// with every such path appended to list (allFlag non-zero); "" when the
// archive has no members or cannot be read, and then list is left alone.
QString LzhFileListGet(qintptr ownerWindow, const QString& archive, const QString& folderPrefix, int allFlag,
                       QStringList& list);

}  // namespace MailEasyOutModule
