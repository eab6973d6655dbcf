/*
 * Finds the user row a mail belongs to and fills a MailUserInfo with that user's settings.
 * MailUserChk walks one mail or the whole table and hands each row to RecvMailUserSet or
 * SendMailUserSet, which work out the own address, the account and the correspondent from the
 * mail's cells. Both end in MailUserFind, which searches the user table by the columns
 * UserMatchColSet picks and, depending on Mode, opens a dialog. A dialog that saves reports its
 * direction back to MailUserChk through a variable shared by the whole file, so these calls must
 * not be interleaved.
 */
#include "entities/users/mail_user_chk.h"

#include "entities/users/pet_names.h"
#include "entities/users/user_openers.h"

#include "foundation/channel/qor_module.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/mail_address.h"
#include "foundation/text/version_text.h"
#include "maillib/postpet/postpet_reply.h"
#include "maillib/rows/recipient_lists.h"
#include "maillib/rows/row_addresses.h"

namespace MailModule {

namespace {

using LVBaseModule::kAnyNonEmptyCell;
using QOR_Module::LeadingNumber;

const QString kListComma = QStringLiteral(",");
const QString kUnknownPet = QStringLiteral("UMA");
// FindRowMulti on values from a mail: patterns only in the stored cells.
constexpr int kOutsidePattern = 3;
constexpr int kOutsideExactFirst = 4;

QString Joined(const QString& first, const QString& second) {
    return second.isEmpty() ? first : first + kListComma + second;
}

// The group row named `name` (ﾕｰｻﾞｰ名 empty), 0 when none.
int GroupRowOf(const Table& users, const QString& name) {
    return LVBaseModule::FindRowMulti(users, kOutsidePattern, {UserRow::kUserName, QString(), UserRow::kNickName, name});
}

// The account row of the mail: by its ﾏｽﾀｰｱｶｳﾝﾄID, else by the own address.
int AcountRowOfMail(const Table& mails, int row, const QString& myAddress) {
    const Table* acounts = TableList(MailBoxes::kAcounts);
    if (!acounts) return 0;
    const QString id = mails.cell(row, MailRow::kMasterAcountId);
    if (!id.isEmpty()) {
        // The first row with the id wins. An id that no account carries falls through to the
        // address look-up, just as an empty one does.
        for (int r = 1; r <= acounts->rowCount(); ++r)
            if (acounts->cell(r, AcountRow::kAcountId) == id) return r;
    }
    return LVModule::AcountRowFind(AllDEF::MailAddressGet(myAddress, 0), 0);
}

// Set when a dialog opened during an identification saved: its direction stands.
bool dialogSavedDirection = false;

// An empty kind counts as unknown, and so does a text that merely contains the marker, such as
// "UMA2".
bool UnknownPetKind(const QString& kind) { return kind.isEmpty() || kind.contains(kUnknownPet); }

// The display names a PostPet mail's record is given before the user dialog opens for it.
void PetDisplayNames(MailUserInfo& info, const Table& users, int found, const QString& f, const QString& m) {
    if (info.MailType != 1) return;
    const QString userNick = users.cell(found, UserRow::kNickName);
    const QString masterNick = users.cell(found, UserRow::kMasterNickName);
    const auto named = [](const QString& address, const QString& name, const QString& open) {
        return name.isEmpty() ? address : address + open + name + QStringLiteral(")");
    };
    if (info.TitleFlag == 0) {
        if (AllDEF::AddressNameGet(info.FriendAddress).isEmpty()) {
            // With PetColumn 4 the pet's name is tried first, and the stored nickname fills in
            // when that yields nothing.
            QString name = info.PetColumn == 4 ? PetNameGet(info.PetName, 1) : QString();
            if (name.isEmpty()) name = userNick;
            info.FriendAddress = named(f, name, QStringLiteral("("));
        }
        if (AllDEF::AddressNameGet(info.MyAddress).isEmpty() && !masterNick.isEmpty())
            info.MyAddress = named(m, masterNick, QStringLiteral("( "));
    } else if (info.TitleFlag == 16) {
        // The names change sides here: the one found in MyAddress goes with f, the one in
        // FriendAddress with m. With Hana in MyAddress and Ken in FriendAddress, the friend
        // becomes f(Hana) and the own address m( Ken). Both names must be read before either field
        // is written.
        QString a = AllDEF::AddressNameGet(info.MyAddress);
        if (a.isEmpty()) a = userNick;
        QString b = AllDEF::AddressNameGet(info.FriendAddress);
        if (b.isEmpty()) b = masterNick;
        if (!a.isEmpty()) info.FriendAddress = named(f, a, QStringLiteral("("));
        if (!b.isEmpty()) info.MyAddress = named(m, b, QStringLiteral("( "));
        info.AllUserName = info.FriendAddress + kListComma + info.MyAddress;
    }
}

// Opens the user dialog for the mail; its saved row, or 0.
int DialogForMail(MailUserInfo& info, const Table& table, int found) {
    const int saved = UserOpeners::MailUserFormOpen(info, table, found);
    // Without a saved row the direction stays as it was, since the form's result is read only
    // after a save.
    if (saved > 0) {
        dialogSavedDirection = true;
        info.Kind = UserFormResult().direction;
    }
    return saved;
}

QString AcountIdOfRow(int row) {
    const Table* acounts = TableList(MailBoxes::kAcounts);
    return acounts && row > 0 ? acounts->cell(row, AcountRow::kAcountId) : QString();
}

}  // namespace

// Chooses which columns a search compares. A petColumn of 4 makes MailUserFind look for the mail's
// pet kind in kPetKind, any other value in kSubPetKind; myColumn is the column the own address
// must match.
void UserMatchColSet(int sentFlag, int mailType, int titleFlag, int& petColumn, int& myColumn, int mlInfo) {
    if (sentFlag == 1) {
        // Sent PostPet mail has mailType 1, so titleFlag 16 gives 16 | 1 = 17 and column 4, while
        // titleFlag 0 gives 1 and column 6. Received PostPet mail below goes the other way: 0
        // gives 4 and 16 gives 6.
        petColumn = (titleFlag | mailType) == 17 ? 4 : 6;
        myColumn = UserRow::kMasterHost;
    } else if (mailType == 1) {
        petColumn = titleFlag == 0 ? 4 : 6;
        myColumn = titleFlag == 32 ? UserRow::kMasterHost : UserRow::kOriginalHost;
    } else {
        petColumn = 4;
        myColumn = mlInfo == 1 ? UserRow::kMasterHost : UserRow::kOriginalHost;
    }
}

// Returns the user row, the outcome of a dialog when one was opened, or 0 for an unknown user. The
// caller must have set Mode, MailNo, SentFlag, MailType, TitleFlag, MLInfo and the addresses
// beforehand.
int MailUserFind(MailUserInfo& info, const Table& table) {
    const Table* users = TableList(MailBoxes::kUsers);
    // Filled in before the search, because the own address is one of the values compared below.
    if (info.MyAddress.isEmpty()) info.MyAddress = LVBaseModule::DefaultSenderAddress();
    int myColumn = UserRow::kOriginalHost;
    UserMatchColSet(info.SentFlag, info.MailType, info.TitleFlag, info.PetColumn, myColumn, info.MLInfo);
    info.UserNo = 0;
    if (!users) {
        // Without a user row to read from, both modes follow MLInfo: 1 when it is set, 0
        // otherwise.
        info.DelMode = info.HtmlMode = info.MLInfo != 0 ? 1 : 0;
        info.HTMLInfo.clear();
        return 0;
    }
    const QString storedId = table.cell(info.MailNo, MailRow::kUserInfo);
    const int stored = storedId.isEmpty() ? 0 : LVBaseModule::FindRow(*users, UserRow::kUserId, storedId, 0);

    QString correspondent = AllDEF::MailAddressGet(info.FriendAddress, -1);
    if (!correspondent.contains(QLatin1Char('@'))) {
        // A correspondent without "@" is a group, or an address of the default domain.
        if (const int group = GroupRowOf(*users, correspondent); group > 0) {
            info.UserNo = group;
            // Only mode 1 opens the group dialog, and its return value then replaces the row;
            // UserNo keeps the group's row either way.
            return info.Mode == 1 ? UserOpeners::GroupFormOpen(1, group, {}, {}) : group;
        }
    }
    const QString f = AllDEF::MailAddressGet(correspondent, 0);
    const QString m = AllDEF::MailAddressGet(info.MyAddress, 0);

    int found = 0;
    if (info.MailType == 1) {
        const QString k = info.PetKind.trimmed();
        // The kind named in the mail goes first and "UMA" second, so a row saved with an unknown
        // pet is taken only when no row has the real kind.
        for (const QString& kind : {k, kUnknownPet}) {
            // One side must have the kind and the other just some pet. With PetColumn 4 and the
            // kind "Cat", kPetKind has to fit "Cat" and kSubPetKind only has to be filled, so a
            // user without pets is not matched.
            const QVariant friendKind = info.PetColumn == 4 ? QVariant(kind) : kAnyNonEmptyCell;
            const QVariant ownKind = info.PetColumn == 4 ? kAnyNonEmptyCell : QVariant(kind);
            found = LVBaseModule::FindRowMulti(*users, kOutsidePattern,
                                               {UserRow::kUserName, f, myColumn, m, UserRow::kPetKind, friendKind,
                                                UserRow::kSubPetKind, ownKind});
            if (found > 0) break;
        }
    } else if (stored > 0) {
        found = stored;
    } else {
        // The strict search also wants the own address in kMasterHost, which prefers a row of that
        // very account. Where it fails, the second search drops this condition. Both ask for empty
        // pet kinds, so a plain mail does not land on a pet friend's row.
        found = LVBaseModule::FindRowMulti(*users, kOutsideExactFirst,
                                           {UserRow::kUserName, f, myColumn, m, UserRow::kMasterHost, m,
                                            UserRow::kPetKind, QString(), UserRow::kSubPetKind, QString()});
        if (found == 0)
            found = LVBaseModule::FindRowMulti(*users, kOutsideExactFirst,
                                               {UserRow::kUserName, f, myColumn, m, UserRow::kPetKind, QString(),
                                                UserRow::kSubPetKind, QString()});
    }
    info.UserNo = found;
    if (found == 0) {
        info.DelMode = info.HtmlMode = info.MLInfo != 0 ? 1 : 0;
        info.HTMLInfo.clear();
        // Modes 1, 2 and 3 offer the dialog for an unknown user; in other modes the caller just
        // gets 0.
        if (info.Mode != 1 && info.Mode != 2 && info.Mode != 3) return 0;
        PetDisplayNames(info, *users, 0, f, m);
        return DialogForMail(info, table, 0);
    }
    // From here on MyAddress is the address of the matched user's account, not the one read from
    // the mail. The call to PetDisplayNames below therefore derives its bare address anew instead
    // of using m.
    info.MyAddress = AllDEF::MailAddressFormat(users->cell(found, UserRow::kMasterNickName),
                                               users->cell(found, UserRow::kMasterHost), -1);
    info.MLInfo = LeadingNumber(users->cell(found, UserRow::kMailingList));
    // The account found from the mail itself stands; the user's account only fills a gap.
    if (info.AcountID.isEmpty()) info.AcountID = users->cell(found, UserRow::kAcountId);
    info.DelMode = LeadingNumber(users->cell(found, UserRow::kAutoDelete));
    info.HtmlMode = LeadingNumber(users->cell(found, UserRow::kAutoHtml));
    info.HTMLInfo = users->cell(found, UserRow::kHtmlInfo);
    // Mode 1 opens the dialog for every user found, mode 3 only while the friend's pet kind is
    // unknown, mode 2 only while the own one is. A row with kPetKind "UMA" and kSubPetKind "Cat"
    // opens in mode 3 but not in mode 2.
    const bool wanted = info.Mode == 1 ||
                        (info.Mode == 3 && UnknownPetKind(users->cell(found, UserRow::kPetKind))) ||
                        (info.Mode == 2 && UnknownPetKind(users->cell(found, UserRow::kSubPetKind)));
    if (!wanted) return found;
    PetDisplayNames(info, *users, found, f, AllDEF::MailAddressGet(info.MyAddress, 0));
    return DialogForMail(info, table, found);
}

int SendMailUserSet(MailUserInfo& info, int mode, int row, const Table& table) {
    info.Kind = 1;
    info.SentFlag = 1;
    info.Mode = mode;
    info.MailNo = row;
    info.MailType = AllDEF::PostPetChk(table.cell(row, MailRow::kType)) ? 1 : 0;
    info.TitleFlag = PetDiaryChk(table, row, 0);
    info.PetName = table.cell(row, MailRow::kPetName);
    info.PetKind = table.cell(row, MailRow::kPetKind);
    const QString replyTo = table.cell(row, MailRow::kRelayTo);
    // The own address has to be settled before the account and the correspondent, since both
    // look-ups below use it. A filled kRelayTo goes before kFrom.
    info.MyAddress = replyTo.isEmpty() ? table.cell(row, MailRow::kFrom) : replyTo;
    info.AllUserName = Joined(table.cell(row, MailRow::kTo), table.cell(row, MailRow::kCc));
    info.AcountID = AcountIdOfRow(AcountRowOfMail(table, row, info.MyAddress));
    info.FriendAddress = LVModule::KnownAddressGet(info.AllUserName, UserRow::kUserName,
                                                   AllDEF::MailAddressGet(info.MyAddress, 0), UserRow::kMasterHost,
                                                   kListComma);
    // With 0 here, a sent mail to an unknown user ends up with DelMode and HtmlMode 0.
    info.MLInfo = 0;
    return MailUserFind(info, table);
}

int RecvMailUserSet(MailUserInfo& info, int mode, int row, const Table& table) {
    info.Mode = mode;
    info.MailNo = row;
    info.Kind = 0;
    info.SentFlag = 0;
    info.MailType = AllDEF::PostPetChk(table.cell(row, MailRow::kType)) ? 1 : 0;
    if (info.MailType == 1) {
        info.TitleFlag = PetDiaryChk(table, row, 0);
        info.PetName = table.cell(row, MailRow::kPetName);
        info.PetKind = table.cell(row, MailRow::kPetKind);
        // A PostPet mail that names no pet kind is handled as plain mail from here on, because the
        // pet search would have nothing to compare.
        if (info.PetKind.isEmpty()) info.MailType = 0;
    } else {
        info.TitleFlag = 0;
        info.PetName.clear();
        info.PetKind.clear();
    }
    const QString from = table.cell(row, MailRow::kFrom);
    const QString replyTo = table.cell(row, MailRow::kRelayTo);
    QString senders = from.isEmpty() ? replyTo : from;
    if (!from.isEmpty() && !replyTo.isEmpty() && !from.contains(replyTo)) senders = replyTo + kListComma + from;
    QString recipients = Joined(table.cell(row, MailRow::kTo), table.cell(row, MailRow::kCc));

    if (info.MailType == 1) {
        // PostPet mail takes its recipients as the own address unchanged, without looking for a
        // known one. MLInfo is cleared here because the check further down leaves PostPet mail
        // out.
        info.MyAddress = recipients;
        info.MLInfo = 0;
    } else {
        info.MyAddress = LVModule::KnownAddressGet(recipients, UserRow::kOriginalHost, QString(), UserRow::kNickName,
                                                   kListComma);
    }
    const QString bareMine = AllDEF::MailAddressGet(info.MyAddress, -1);
    if (const Table* users = TableList(MailBoxes::kUsers); users && !bareMine.contains(QLatin1Char('@'))) {
        // A mail to a group ("Family:;") reached the family through one of its members.
        if (const int group = GroupRowOf(*users, bareMine); group > 0) {
            // The member list replaces the group name before AllUserName is built, so the members
            // appear there, and the own address is picked again from among them.
            recipients = users->cell(group, UserRow::kGroupInfo);
            info.MyAddress = LVModule::KnownAddressGet(recipients, UserRow::kOriginalHost, QString(),
                                                       UserRow::kNickName, kListComma);
        }
    }
    info.AllUserName = senders + kListComma + recipients;
    info.FriendAddress = LVModule::KnownAddressGet(senders, UserRow::kUserName,
                                                   AllDEF::MailAddressGet(info.MyAddress, -1),
                                                   UserRow::kOriginalHost, kListComma);
    // The account is sought by the id in the mail, then by the own address, and last by the
    // default sender address.
    int acountRow = AcountRowOfMail(table, row, info.MyAddress);
    if (acountRow == 0) acountRow = LVModule::AcountRowFind(LVBaseModule::DefaultSenderAddress(), 0);
    info.AcountID = AcountIdOfRow(acountRow);
    if (info.MailType != 1) {
        const int own = LVModule::AcountRowFind(AllDEF::MailAddressGet(info.MyAddress, 0), 0);
        // MLInfo becomes 1 when the own address does not lead to the mail's account: a mail of
        // account row 2 whose own address matches no account compares 0 with 2. It must be set
        // before MailUserFind, where 1 switches the search to kMasterHost.
        info.MLInfo = own == acountRow ? 0 : 1;
    }
    return MailUserFind(info, table);
}

// Row 0 stands for the whole table, which needs a mode other than 0. An empty table gives 0, and a
// row outside the table gives kMailUserError.
int MailUserChk(MailUserInfo& info, int mode, int direction, int row, const Table& table) {
    info.Kind = direction == 1 ? 1 : 0;
    if (table.rowCount() == 0 || (mode == 0 && row == 0)) return 0;
    if (row < 0 || row > table.rowCount()) return kMailUserError;
    const int first = row == 0 ? 1 : row;
    const int last = row == 0 ? table.rowCount() : row;
    int result = 0;
    // Cleared once per call and not per row, so a save for one mail of a whole-table run still
    // counts at the end.
    dialogSavedDirection = false;
    for (int r = first; r <= last; ++r)
        result = direction == 0 ? RecvMailUserSet(info, mode, r, table) : SendMailUserSet(info, mode, r, table);
    // A dialog that saved chose the direction; otherwise the caller's stands.
    if (!dialogSavedDirection) info.Kind = direction == 1 ? 1 : 0;
    return result;
}

}  // namespace MailModule
