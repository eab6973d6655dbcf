/*
 * Packs plain mails into .lzh archives and lets a plain file go only after its archive, read back,
 * lists the mail's id. PackChecked() does this for one mail at once. PackRun writes each archive
 * itself, gathers the plain files in packed_ and deletes them together in finish(), after a single
 * sync.
 */
#include "store/boxes/packed_mail.h"

#include "foundation/files/base_files.h"
#include "foundation/tables/table_registry.h"
#include "maillib/lha/lha_member_writer.h"
#include "maillib/lha/mail_easy_out_module.h"
#include "platform/cp932.h"
#include "platform/file_sync.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {
const QString kArchiveExtension = QStringLiteral(".lzh");
}  // namespace

namespace PackedMail {

bool PackChecked(const QString& file, const QString& id, const QString& base) {
    const QString archive = base + kArchiveExtension;
    const bool existed = BaseModule::FileExists(archive);
    QStringList members;
    const bool packed =
        MailEasyOutModule::LzhPack(0, file, base, 0, kArchiveExtension) == -1 &&
        !MailEasyOutModule::LzhFileListGet(0, archive, QString(), -1, members).isEmpty() && members.contains(id);
    if (!packed) {
        // An archive that was there before the call is left in place when packing fails.
        if (!existed) BaseModule::FileDeleteSilent(archive);
        return false;
    }
    BaseModule::FileDeleteSilent(file);
    return true;
}

bool PackRun::pack(const QString& file, const QString& id, const QString& base) {
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly)) return false;
    const QByteArray data = source.readAll();
    if (source.error() != QFileDevice::NoError) return false;
    const qint64 modified = QFileInfo(file).lastModified().toSecsSinceEpoch();
    // A time before 1970 is negative and would wrap to a huge number as quint32, so it becomes 0.
    QByteArray bytes =
        LhaMemberWriter::memberBytes(Cp932::encode(id), data, static_cast<quint32>(std::max<qint64>(0, modified)));
    if (bytes.isEmpty()) return false;
    bytes.append(LhaMemberWriter::kArchiveEnd);

    const QString archive = base + kArchiveExtension;
    QFile target(archive);
    // NewOnly fails on an existing archive, so the removal below can only hit the file made here.
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
    const bool written = target.write(bytes) == bytes.size() && target.flush();
    target.close();
    QStringList members;
    if (!written || target.error() != QFileDevice::NoError ||
        MailEasyOutModule::LzhFileListGet(0, archive, QString(), -1, members).isEmpty() ||
        members != QStringList{id}) {
        QFile::remove(archive);
        return false;
    }
    packed_ << file;
    folder_ = QFileInfo(archive).absolutePath();
    return true;
}

// If the sync fails the plain files stay beside their archives; the list is emptied either way.
void PackRun::finish() {
    if (packed_.isEmpty()) return;
    // Only once the archives are on the disk may their plain files go.
    if (FileSync::SyncFileSystem(folder_))
        for (const QString& file : packed_) QFile::remove(file);
    packed_.clear();
}

void PackRun::finishIfSaved() {
    // 0 means the index of 圧縮 is saved; without that the plain files must not go.
    if (TableChangedFlags[MailBoxes::kPacked] == 0)
        finish();
    else
        keep();
}

}  // namespace PackedMail
