#include "entities/users/mail_user_chk.h"

#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/text/mail_address.h"

#include <QSet>

namespace MailModule {

namespace {

const QString kComma = QStringLiteral(",");

// The bare addresses of a list, lower-cased.
QSet<QString> BareAddresses(const QString& list) {
    QSet<QString> out;
    QString rest = list;
    while (!rest.isEmpty()) {
        QString element, members;
        rest = AllDEF::AddressListNext(std::move(rest), element, members, kComma);
        if (!element.isEmpty()) out.insert(AllDEF::MailAddressGet(element, -1).toLower());
    }
    return out;
}

struct Correspondent {
    QString address;  // bare, lower-cased; for a group its name
    bool group = false;
};

// The first element of the correspondent side of the mail.
Correspondent FirstCorrespondent(const QString& list) {
    QString element, members;
    AllDEF::AddressListNext(list, element, members, kComma);
    if (!members.isEmpty()) return {element, true};
    return {AllDEF::MailAddressGet(element, -1).toLower(), false};
}

bool Pairs(const Table& users, int userRow, const Correspondent& who) {
    const QString friendAddress = users.cell(userRow, UserRow::kUserName);
    if (who.group)
        return friendAddress.isEmpty() &&
               users.cell(userRow, UserRow::kNickName).compare(who.address, Qt::CaseInsensitive) == 0;
    return !friendAddress.isEmpty() && AllDEF::MailAddressGet(friendAddress, -1).toLower() == who.address;
}

}  // namespace

int MailUserChk(MailUserInfo& record, int /*dialogMode*/, int direction, int row, const Table& mailTable) {
    record = MailUserInfo{};
    record.direction = direction == 1 ? 1 : 0;
    if (row == 0) return 0;
    if (row < 0 || row > mailTable.rowCount()) return kMailUserError;
    const Table* users = TableList(MailBoxes::kUsers);
    if (!users || users->rowCount() == 0) return 0;

    const bool sent = record.direction == 1;
    const Correspondent who = FirstCorrespondent(mailTable.cell(row, sent ? MailRow::kTo : MailRow::kFrom));
    if (who.address.isEmpty()) return 0;
    const QSet<QString> own = sent ? BareAddresses(mailTable.cell(row, MailRow::kFrom))
                                   : BareAddresses(mailTable.cell(row, MailRow::kTo) + kComma +
                                                   mailTable.cell(row, MailRow::kCc));
    const QString petKind = mailTable.cell(row, MailRow::kPetKind);
    const int petColumn = sent ? UserRow::kSubPetKind : UserRow::kPetKind;

    // The first pairing wins unless a later one fits the family member or the pet better.
    int best = 0, bestScore = -1;
    for (int u = 1; u <= users->rowCount(); ++u) {
        if (!Pairs(*users, u, who)) continue;
        int score = 0;
        if (own.contains(AllDEF::MailAddressGet(users->cell(u, UserRow::kMasterHost), -1).toLower())) score += 1;
        if (!petKind.isEmpty() && users->cell(u, petColumn) == petKind) score += 2;
        if (score > bestScore) {
            best = u;
            bestScore = score;
        }
    }
    record.userRow = best;
    return best;
}

}  // namespace MailModule
