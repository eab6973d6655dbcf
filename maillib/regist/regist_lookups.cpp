#include "maillib/regist/regist_lookups.h"

#include "foundation/files/base_files.h"
#include "foundation/tables/row_icon_hook.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/mail_address.h"
#include "foundation/text/version_text.h"
#include "foundation/truth.h"
#include "maillib/postpet/postpet_part.h"
#include "maillib/regist/mail_row_columns.h"

namespace RegistLookup {

namespace {

constexpr int kAccountTable = MailBoxNo::kAccounts;
constexpr int kMailIconKind = 1;

namespace AccountCol {
constexpr int kName = 0;
constexpr int kDomain = 3;
constexpr int kMaster = 8;
constexpr int kId = 9;
}  // namespace AccountCol

const QString kStandardAccountId = QStringLiteral("0001");
const QString kMasterMark = QStringLiteral("0000");
const QString kPlaceholderName = QStringLiteral("Normal");
const QString kPlaceholderDomain = QStringLiteral("local");

}  // namespace

QString StoredMailPath(int box, const QString& name) {
    return MailBoxPath(box) + name + (box == MailBoxNo::kPacked ? QStringLiteral(".lzh") : QString());
}

int MailFolderOf(const QString& fileName) {
    for (int box = MailBoxNo::kReceive; box < MailBoxNo::kNone; ++box)
        if (BaseModule::FileExists(StoredMailPath(box, fileName))) return box;
    return MailBoxNo::kNone;
}

int AccountRowOf(const QString& address) {
    const Table* accounts = TableList(kAccountTable);
    if (!accounts || address.isEmpty()) return 0;
    return LVBaseModule::FindRowMulti(*accounts, 1,
                                      {AccountCol::kName, AllDEF::AddressLocalGet(address), AccountCol::kDomain,
                                       AllDEF::AddressDomainGet(address, kFalse), 1});
}

QString AccountAddress(int accountRow) {
    const Table* accounts = TableList(kAccountTable);
    if (!accounts || accountRow < 1) return DefaultSenderAddress();
    const QString domain = accounts->cell(accountRow, AccountCol::kDomain);
    const QString name = accounts->cell(accountRow, AccountCol::kName);
    return domain.isEmpty() ? name : name + u'@' + domain;
}

QString AccountIdOf(int accountRow) {
    const Table* accounts = TableList(kAccountTable);
    return accounts ? accounts->cell(accountRow, AccountCol::kId) : QString();
}

QString MasterAddressOfDomain(const QString& domain) {
    const Table* accounts = TableList(kAccountTable);
    if (!accounts || domain.isEmpty()) return {};
    const int row =
        LVBaseModule::FindRowMulti(*accounts, 1, {AccountCol::kDomain, domain, AccountCol::kMaster, kMasterMark});
    return row > 0 ? AccountAddress(row) : QString();
}

QString DefaultSenderAddress() {
    const Table* accounts = TableList(kAccountTable);
    const int row = accounts && accounts->rowCount() > 0
                        ? LVBaseModule::FindRow(*accounts, AccountCol::kId, kStandardAccountId, 0)
                        : 0;
    return row < 1 ? kPlaceholderName + u'@' + kPlaceholderDomain : AccountAddress(row);
}

bool MailPetInfoSet(Table& table, int row, const QString& folderPath, const QString& mailText) {
    QString name, kind;
    bool found = false;
    if (AllDEF::PostPetChk(table.cell(row, MailCol::kXMailer)) &&
        !table.cell(row, MailCol::kBoundary).isEmpty()) {
        PostPetDataRecord record;
        record.Mode = PostPetRecord::kRead;
        record.Boundary = table.cell(row, MailCol::kBoundary);
        QString text = mailText;
        if (MailBaseModule::PostPetPartAccess(folderPath + table.cell(row, MailCol::kMessageId), text, record) != 0) {
            name = record.NameText + u'(' + record.SubNameText + u')';
            kind = record.KindText;
            found = true;
        }
    }
    table.setCell(row, MailCol::kPetName, name);
    table.setCell(row, MailCol::kPetKind, kind);
    if (RowIconSetter setIcon = InstalledRowIconSetter()) setIcon(table, row, kMailIconKind, -1);
    return found;
}

}  // namespace RegistLookup
