/*
 * Fills the import list from an Outlook Express folder file and writes single messages out as
 * files. ReadDbxFolder collects the record offsets in a shared static list, copies them, and turns
 * each into a data pointer, a header and a row. The pointer kept in the row is the kind of value
 * SaveDbxMessage takes to read the full message.
 */
#include "maillib/import/outlook/ms_mail.h"

#include "foundation/files/base_file_data.h"
#include "foundation/files/base_files.h"
#include "foundation/tables/rows/import_mail_row.h"
#include "foundation/tables/table.h"
#include "maillib/import/import_row.h"
#include "maillib/import/outlook/dbx_store.h"
#include "maillib/import/outside_file_reader.h"
#include "platform/cp932.h"
#include "platform/event_wait.h"

#include <QFile>

namespace MSMail {

namespace {

constexpr int kHeaderMode = 0;
constexpr int kYieldEvery = 20;

}  // namespace

QList<qint64>& DbxMessageOffsets() {
    static QList<qint64> offsets;
    return offsets;
}

void WalkDbxIndex(qint64 nodeOffset, QIODevice& file, qint64 fileLength) {
    OutsideFileReader reader(file);
    // Offsets are appended to what the list already holds, so a caller who wants one folder's
    // offsets clears it first, as ReadDbxFolder does.
    DbxStore::IndexWalk(reader, nodeOffset, fileLength, DbxMessageOffsets());
}

QByteArray ReadDbxMessage(QIODevice& file, int mode, qint64 dataPointer) {
    // A new reader on a file already in use does no harm to the others, because each read seeks to
    // its own offset first.
    OutsideFileReader reader(file);
    return DbxStore::MessageRead(reader, dataPointer, mode == kHeaderMode);
}

void ReadDbxFolder(const QString& dbxPath, Table& table) {
    if (!BaseModule::FileExists(dbxPath)) return;
    table.setVisible(false);
    // The former state is remembered so that a table handed over disabled is still disabled at the
    // end.
    const bool wasEnabled = table.isEnabled();
    if (wasEnabled) table.setEnabled(false);

    QFile file(dbxPath);
    // Cleared before the file is opened, so that a failed open does not leave another folder's
    // offsets behind.
    DbxMessageOffsets().clear();
    if (file.open(QIODevice::ReadOnly)) {
        OutsideFileReader reader(file);
        quint32 root = 0;
        if (reader.uint32At(DbxStore::kRootOffsetAt, root)) WalkDbxIndex(root, file, reader.length());
        // A copy: the events pumped below may run another folder read.
        const QList<qint64> records = DbxMessageOffsets();
        // One budget serves all messages of the folder: a message whose chain runs into a block
        // already read gets an empty header and therefore no row.
        DbxStore::ChainBudget budget(reader.length());
        for (qsizetype i = 0; i < records.size(); ++i) {
            // Events run before messages 0, 20, 40 and so on, which keeps the program responding
            // during a long folder.
            if (i % kYieldEvery == 0) EventWait::pumpOnce();
            const qint64 pointer = DbxStore::DataPointerGet(reader, records[i]);
            // A record without a usable pointer costs only its own row; the messages after it are
            // still listed.
            if (pointer == 0) continue;
            const QByteArray header = DbxStore::MessageRead(reader, pointer, true, budget);
            if (header.isEmpty()) continue;
            const int row = table.addRow(QString());
            table.setCell(row, ImportMailRow::kMessageName, dbxPath);
            table.setCell(row, ImportMailRow::kHeaderStart, u' ' + QString::number(pointer));
            ImportRow::MailColumnsSet(table, row, Cp932::decode(header));
        }
    }
    if (wasEnabled) table.setEnabled(true);
}

QString SaveDbxMessage(const QString& dbxPath, qint64 dataPointer, const QString& fileName, const QString& folder) {
    if (!BaseModule::FileExists(dbxPath) || fileName.isEmpty()) return {};
    QFile file(dbxPath);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // Any mode other than kHeaderMode reads the whole message.
    const QByteArray message = ReadDbxMessage(file, 2, dataPointer);
    if (message.size() < 2) return {};
    const QString path = folder + fileName;
    return BaseModule::MyFileWrite(path, message) ? path : QString();
}

}  // namespace MSMail
