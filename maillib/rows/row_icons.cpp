/*
 * Picks a row's picture in steps: the cells give a key text, AllDEF::ImageIndexGet turns the key
 * into an index, and that index is set for both of the row's images. For mail rows the key comes
 * from MailRowIconKey, a chain of tests in which the first match wins, so the order of the tests
 * is their priority.
 */
#include "maillib/rows/row_icons.h"

#include "foundation/channel/qor_module.h"
#include "foundation/tables/image_list_file.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/mail_address.h"
#include "foundation/text/station_clock.h"
#include "maillib/companions/main_options.h"
#include "maillib/rows/mail_folder_find.h"

#include <QDateTime>

namespace {

constexpr int kNoImage = 100;

int number(const Table& table, int row, int column) {
    return QOR_Module::LeadingNumber(LVBaseModule::GetCell(table, row, column));
}

// A mail of the send box that cannot go: no recipient, or a sender that is
// none of our accounts.
bool cannotBeSent(const Table& table, int row) {
    if (LVBaseModule::GetCell(table, row, MailRow::kTo).isEmpty() &&
        LVBaseModule::GetCell(table, row, MailRow::kCc).isEmpty())
        return true;
    const Table* acounts = TableList(MailBoxes::kAcounts);
    const QString from = LVBaseModule::GetCell(table, row, MailRow::kFrom);
    // The search starts at row 1 and gives 0 for no match: no account row holds both the sender's
    // local part and domain. Without an account table the mail counts as unsendable too.
    return !acounts || LVBaseModule::FindRowMulti(*acounts, 1,
                                                  {AcountRow::kUserName, AllDEF::AddressLocalGet(from),
                                                   AcountRow::kDomain, AllDEF::AddressDomainGet(from, 0)}) == 0;
}

QString deletedMailKey(const Table& table, int row) {
    QDateTime threshold = StationClock::Now();
    // With pack mode 1 and 10 pack days the limit is now minus 7 days: a mail last accessed 8 days
    // ago gets ゴミ箱火, one from yesterday ゴミ箱. In other modes the limit is the present moment.
    if (MainOptions::PackMode() == 1) threshold = threshold.addDays(3 - MainOptions::PackDays());
    const QString limit = threshold.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
    // The times are compared as text, which follows time order only while both are zero-padded
    // with the year first.
    return LVBaseModule::RowAccessTime(table, row, 0) < limit ? QStringLiteral("ゴミ箱火") : QStringLiteral("ゴミ箱");
}

}  // namespace

namespace LVBaseModule {

QString MailRowIconKey(const Table& table, int row, int mode) {
    if (number(table, row, MailRow::kPartNumber) > 0) return QStringLiteral("PART");
    // Tested before the send box check, so an unopened mail shows 未開封 even when it cannot be sent.
    if (GetCell(table, row, MailRow::kLastAccess).size() < 4) return QStringLiteral("未開封");
    if (mode == MailBoxes::kSend && cannotBeSent(table, row)) return QStringLiteral("ERR");
    const QString pet = GetCell(table, row, MailRow::kPetKind).trimmed();
    const bool attached = number(table, row, MailRow::kAttachments) > 0;
    if (number(table, row, MailRow::kUserInfo) != 0) {
        if (number(table, row, MailRow::kAutoDelete) == 1) return deletedMailKey(table, row);
        if (attached && pet.isEmpty()) return QStringLiteral("添付");
        if (GetCell(table, row, MailRow::kTo).contains(QStringLiteral(":;"))) return QStringLiteral("KING");
        // This may be empty; SetRowIcon then falls back to POST.
        return pet;
    }
    if (!pet.isEmpty()) return QStringLiteral("UMA");
    return attached ? QStringLiteral("未添付") : QStringLiteral("TEXT");
}

void SetRowIcon(Table& table, int row, int iconKind, int mode) {
    if (row < 1 || iconKind == kNoImage) return;
    QString key;
    switch (iconKind) {
    case 1: key = MailRowIconKey(table, row, mode); break;
    case 2:
        key = GetCell(table, row, UserRow::kPetKind);
        // A row with neither pet kind nor user name gets KING; one with a name but no pet kind
        // stays empty here and becomes POST below.
        if (key.isEmpty() && GetCell(table, row, UserRow::kUserName).isEmpty()) key = QStringLiteral("KING");
        break;
    case 4: key = GetCell(table, row, UserRow::kPetKind); break;
    default: key = QStringLiteral("TEXT"); break;
    }
    if (key.isEmpty()) key = QStringLiteral("POST");
    const int index = AllDEF::ImageIndexGet(key);
    table.setRowImages(row, index, index);
}

int SetServerRowIcon(Table& table, int row, const QString& state, int setFlag) {
    QString key = QStringLiteral("未開封");
    // Any other state, an empty one included, keeps 未開封.
    if (state == u"削除待") key = QStringLiteral("ゴミ箱");
    else if (state == u"取込待") key = QStringLiteral("POST");
    const int index = AllDEF::ImageIndexGet(key);
    if (setFlag != 0) table.setRowImages(row, index, index);
    return qint16(index);
}

}  // namespace LVBaseModule
