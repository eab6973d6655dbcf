/*
 * Finds the mail box that holds a mail by walking the box numbers upwards and stopping at the
 * first hit. FindMailFolder asks the disk and can fall back on MailTableFind, which asks the index
 * tables instead. RowAccessTime stands apart and only reads cells of one row.
 */
#include "maillib/rows/mail_folder_find.h"

#include "foundation/files/base_files.h"
#include "foundation/files/plain_file_name.h"
#include "foundation/files/program_folder.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "platform/held_folder.h"

namespace LVBaseModule {

int FindMailFolder(const QString& fileName, int fromBox, int tableLookup) {
    // Past the last mail box nothing is searched, not even the tables when tableLookup is set.
    if (fromBox > MailBoxes::kLastMail) return MailBoxes::kNoMailBox;
    // A mail id is looked for below the held program folder (seven
    // questions per mail registered); a hidden name (which the held folder
    // does not keep) or any other name takes the general file test.
    thread_local HeldFolder station;
    const bool plain = PlainFileName::IsMailId(fileName) && !fileName.startsWith(QLatin1Char('.'));
    const QString root = ProgramFolder();
    const bool held = plain && station.refresh(root);
    for (int box = std::max(fromBox, 0); box <= MailBoxes::kLastMail; ++box) {
        QString path = MailBoxPath(box) + fileName;
        if (box == MailBoxes::kPacked) path += QStringLiteral(".lzh");
        // The held folder is asked with a path relative to the program folder, so a box path
        // outside it goes to the general test.
        const bool exists = held && path.startsWith(root) ? station.hasRegularFile(path.mid(root.size()))
                                                          : BaseModule::FileExists(path) != 0;
        if (exists) return box;
    }
    return tableLookup != 0 ? MailTableFind(fileName, fromBox) : MailBoxes::kNoMailBox;
}

int MailTableFind(const QString& messageID, int fromBox) {
    for (int box = std::max(fromBox, 0); box <= MailBoxes::kLastMail; ++box) {
        Table* table = TableList(box);
        // A missing table is passed over. As the probe sorts the table, row numbers taken before
        // the call may name other rows after it.
        if (table && BinaryFindRow(*table, MailRow::kMessageId, messageID, -1) > 0) return box;
    }
    return MailBoxes::kNoMailBox;
}

QString RowAccessTime(const Table& table, int row, int farFuture) {
    const QString access = GetCell(table, row, MailRow::kLastAccess);
    if (access.size() > 3) return access;
    // As text this sorts after ordinary dates, so farFuture puts a row without an access time last
    // in ascending order.
    return farFuture != 0 ? QStringLiteral("9999/12/31 23:59:59") : GetCell(table, row, MailRow::kDate);
}

}  // namespace LVBaseModule
