/*
 * Gathers what the user and group dialogs need from a table row, a mail or a bare address, runs
 * the dialog through an installed host or opener and returns the saved row, 0 for none.
 * UserEditReq and MailUserFormOpen beep and return 0 while a dialog opened through either of them
 * is still up. UserFormOpen and GroupFormOpen do not test that guard, since UserEditReq calls them
 * while holding it. The host, the group opener and the guard are shared by all calls and have no
 * lock.
 */
#include "entities/users/user_openers.h"

#include "entities/users/pet_names.h"
#include "entities/users/user_form_texts.h"
#include "foundation/channel/qor_module.h"
#include "foundation/hook_registry.h"
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/rows/address_row.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/rows/mailer_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/mail_address.h"
#include "foundation/text/wildcard_match.h"
#include "maillib/companions/main_options.h"
#include "maillib/rows/row_addresses.h"

namespace {

using QOR_Module::LeadingNumber;
namespace T = UserFormTexts;

// Serves until a host is set, so Host() never returns null. Its show() returns with the form still
// open, which StartAndShow turns into 0.
class IdleUserFormHost final : public UserFormHost {
public:
    UserFormLinks links() override { return {}; }
    void show(UserForm&) override {}
    void beep() override {}
    void settingCountSet(int) override {}
};

IdleUserFormHost idleUserFormHost;
UserFormHost* installedUserFormHost = nullptr;
std::function<int(const GroupFormProps&)> installedGroupFormOpener;
bool openerGuard = false;

[[maybe_unused]] const bool userFormHostHook =
    HookRegistry::Add("UserOpeners::SetHost", [] { return installedUserFormHost != nullptr; });
[[maybe_unused]] const bool groupFormOpenerHook =
    HookRegistry::Add("UserOpeners::SetGroupFormOpener", [] { return bool(installedGroupFormOpener); });

// Shows the form through the host and releases it; the saved row or 0.
int StartAndShow(UserForm& form, const UserForm::Props& props) {
    form.Start(props);
    // A form that is already closed after Start is not shown. One that the host leaves open counts
    // as cancelled, whatever result it holds.
    if (!form.closed()) UserOpeners::Host()->show(form);
    return form.closed() ? form.result() : 0;
}

// Holds the openers' guard while a dialog is open.
class GuardHold {
public:
    // The flag does not nest: the destructor clears it even if an outer hold is alive, so callers
    // test openerGuard before making one. Leaving the scope by return or exception releases it.
    GuardHold() { openerGuard = true; }
    ~GuardHold() { openerGuard = false; }
    GuardHold(const GuardHold&) = delete;
    GuardHold& operator=(const GuardHold&) = delete;
};

// The bare addresses of the mail's header: every one the list offers, the
// correspondent's and the own one.
QStringList HeaderAddressesOf(const MailUserInfo& info) {
    // Duplicates are dropped by exact text, so two spellings that differ in case both stay;
    // elements that yield no bare address are left out.
    QStringList addresses;
    const auto add = [&addresses](const QString& text) {
        const QString bare = AllDEF::MailAddressGet(text, 0);
        if (!bare.isEmpty() && !addresses.contains(bare)) addresses << bare;
    };
    QString rest = info.AllUserName;
    while (!rest.isEmpty()) {
        QString element, members;
        rest = AllDEF::AddressListNext(std::move(rest), element, members, QStringLiteral(","));
        add(element);
    }
    add(info.FriendAddress);
    add(info.MyAddress);
    return addresses;
}

}  // namespace

namespace UserOpeners {

UserFormHost* Host() { return installedUserFormHost ? installedUserFormHost : &idleUserFormHost; }
// The pointer is not owned, so the host must live until it is replaced; null brings the idle host
// back.
void SetHost(UserFormHost* host) { installedUserFormHost = host; }
void SetGroupFormOpener(std::function<int(const GroupFormProps&)> opener) {
    installedGroupFormOpener = std::move(opener);
}
bool Guarded() { return openerGuard; }

// One above the highest number in the column: 3, 7 and 5 give 8, an empty table gives 1. Gaps are
// not filled, and rows already removed do not count.
int NextIdNumber(const Table& table, int column) {
    int highest = 0;
    for (int r = 1; r <= table.rowCount(); ++r) highest = std::max(highest, LeadingNumber(table.cell(r, column)));
    return highest + 1;
}

// A given nickname wins. Next comes a mail client found by the shortened pet name, or that
// shortened name itself when none is found. With both arguments empty the client of type 0 is
// looked up.
QString MailerNickGet(const QString& nickname, const QString& petName) {
    if (!nickname.isEmpty()) return nickname;
    const Table& mailers = UserTables::Mailers();
    if (!petName.isEmpty()) {
        const QString head = MailModule::PetNameCut(petName);
        const int row = LVModule::RowContainFind(mailers, MailerRow::kNickName, head);
        return row > 0 ? mailers.cell(row, MailerRow::kNickName) : head;
    }
    const int row = LVBaseModule::FindRow(mailers, MailerRow::kMailerType, QStringLiteral("0"), 0);
    return mailers.cell(row, MailerRow::kNickName);
}

// The last matching client wins, since the loop goes on after a hit. Without a match the first
// entry is chosen, and an empty table passes -1 to select.
void MailerComboSet(UserForm::Combo& combo, const QString& name, const QString& petKind) {
    const Table& mailers = UserTables::Mailers();
    combo.clear();
    int chosen = -1;
    for (int r = 1; r <= mailers.rowCount(); ++r) {
        const QString nick = mailers.cell(r, MailerRow::kNickName);
        const int i = combo.add(nick, LeadingNumber(mailers.cell(r, MailerRow::kMailerId)));
        const QString kind = mailers.cell(r, MailerRow::kPetKind);
        // The test for an empty kind matters: without it an empty petKind would match each client
        // that has no pet.
        if (AllDEF::TextContainChk(nick, name) || (!kind.isEmpty() && kind == petKind)) chosen = i;
    }
    if (chosen < 0 && !combo.items.empty()) chosen = 0;
    combo.select(chosen);
}

int GroupFormOpen(int mode, int row, const QString& postName, const QString& postKind) {
    UserFormResult().row = 0;
    const Table& users = UserTables::Users();
    GroupFormProps props;
    props.mode = mode;
    props.UserNo = row;
    // postName and postKind serve only a new group; for an existing row the stored pet replaces
    // them.
    if (row <= 0) {
        props.PostName = postName;
        props.PostKind = postKind;
    } else {
        props.UserNicName = users.cell(row, UserRow::kNickName);
        props.SendTreeID = users.cell(row, UserRow::kSendTreeId);
        props.UserTreeID = users.cell(row, UserRow::kUserTreeId);
        props.PostName = users.cell(row, UserRow::kPetName);
        props.PostKind = users.cell(row, UserRow::kPetKind);
    }
    const int result = installedGroupFormOpener ? installedGroupFormOpener(props) : 0;
    if (result > 0) Host()->settingCountSet(4);
    return result;
}

UserForm::Props UserFormPropsOf(int mode, int row, const QString& address, const QString& nickname) {
    UserForm::Props props;
    const Table& users = UserTables::Users();
    const Table& acounts = UserTables::Acounts();
    const Table& mailers = UserTables::Mailers();
    props.UserNo = row;
    props.EditMode = mode;
    if (row <= 0) {
        // A new user gets the default sender as own address, with the nickname of that account
        // when one is found. Folders, pets and flags keep their defaults.
        props.AcountName = {address, LVBaseModule::DefaultSenderAddress()};
        const int acount = LVModule::AcountRowFind(props.AcountName[1], 0);
        props.NicName = {nickname, acount > 0 ? acounts.cell(acount, AcountRow::kNickName) : QString()};
        props.AllUserName = address;
        props.AcountID = MainOptions::Current().standardAccount;
        return props;
    }
    const auto cell = [&](int column) { return users.cell(row, column); };
    props.AcountName = {cell(UserRow::kUserName), cell(UserRow::kMasterHost)};
    props.NicName = {cell(UserRow::kNickName), cell(UserRow::kMasterNickName)};
    props.PetKind = {cell(UserRow::kPetKind).trimmed(), cell(UserRow::kSubPetKind).trimmed()};
    QString ownPet = cell(UserRow::kSubPetName);
    if (ownPet.isEmpty()) {
        const int m = UserTables::MailerRowOfId(LeadingNumber(cell(UserRow::kMailerId)));
        ownPet = m > 0 ? MailModule::PetNameGet(mailers.cell(m, MailerRow::kNickName), 1) : QString();
    }
    props.PetName = {cell(UserRow::kPetName), ownPet};
    // The stored pet name goes in as the nickname; only when it is empty does ownPet, here taken
    // from the row's mail client, lead the choice.
    props.MailerNicName = MailerNickGet(cell(UserRow::kSubPetName), ownPet);
    props.RecvTreeID = cell(UserRow::kRecvTreeId);
    props.SendTreeID = cell(UserRow::kSendTreeId);
    props.UserTreeID = cell(UserRow::kUserTreeId);
    QStringList shown;
    const QString friendShown = AllDEF::MailAddressFormat(cell(UserRow::kNickName), cell(UserRow::kUserName), -1);
    const QString ownShown =
        AllDEF::MailAddressFormat(cell(UserRow::kMasterNickName), cell(UserRow::kMasterHost), -1);
    // A side without an address is left out, so the list gets no element for it.
    if (!cell(UserRow::kUserName).isEmpty()) shown << friendShown;
    if (!cell(UserRow::kMasterHost).isEmpty()) shown << ownShown;
    props.AllUserName = shown.join(QLatin1Char(','));
    props.DelMode = LeadingNumber(cell(UserRow::kAutoDelete));
    props.HtmlMode = LeadingNumber(cell(UserRow::kAutoHtml));
    props.HTMLInfo = cell(UserRow::kHtmlInfo);
    props.AcountID = cell(UserRow::kAcountId);
    props.MLInfo = LeadingNumber(cell(UserRow::kMailingList));
    return props;
}

int UserFormOpen(int mode, int row, const QString& address, const QString& nickname) {
    // Cleared first so that a cancelled dialog cannot leave the row of an earlier save behind.
    UserFormResult().row = 0;
    UserForm form(Host()->links());
    return StartAndShow(form, UserFormPropsOf(mode, row, address, nickname));
}

// Command 0 makes a new group, 1 a new user; 2 updates and 3 deletes the selected row. The dialogs
// count their modes from 0, so command 2 on row 5 opens mode 1: the user dialog if the row's group
// info is empty, otherwise the group dialog.
int UserEditReq(int command, int selectedRow) {
    const Table& users = UserTables::Users();
    const int row = (command == 2 || command == 3) && users.rowCount() > 0 ? selectedRow : 0;
    if (openerGuard) {
        Host()->beep();
        return 0;
    }
    GuardHold hold;
    const QString members = row > 0 ? users.cell(row, UserRow::kGroupInfo) : QString();
    if (members.isEmpty() && command != 0) return UserFormOpen(command - 1, row, {}, {});
    return GroupFormOpen(command <= 1 ? 0 : command - 1, row, {}, T::kGroupPet);
}

UserForm::Props MailUserFormPropsOf(const MailUserInfo& info, const Table& table, int row) {
    UserForm::Props props;
    const Table& users = UserTables::Users();
    const Table& mailers = UserTables::Mailers();
    const auto cell = [&](int column) { return row > 0 ? users.cell(row, column) : QString(); };
    QString friendAddress = cell(UserRow::kUserName);
    QString ownAddress = cell(UserRow::kMasterHost);
    // A stored address, which may be a pattern, is kept; the header's address fills only an empty
    // one. The nicknames come from the mail in both cases.
    if (friendAddress.isEmpty()) friendAddress = AllDEF::MailAddressGet(info.FriendAddress, 0);
    if (ownAddress.isEmpty()) ownAddress = AllDEF::MailAddressGet(info.MyAddress, 0);
    props.AcountName = {friendAddress, ownAddress};
    props.NicName = {AllDEF::AddressNameGet(info.FriendAddress), AllDEF::AddressNameGet(info.MyAddress)};

    // info brings the pet of one side and the other is worked out here: with PetColumn 4 that is
    // the own side (index 1), otherwise the friend (index 0).
    const bool ownSideOther = info.PetColumn == 4;
    const QString otherKind = cell(ownSideOther ? UserRow::kSubPetKind : UserRow::kPetKind);
    QString kind, name;
    const int m = UserTables::MailerRowOfId(LeadingNumber(cell(UserRow::kMailerId)));
    if (!otherKind.isEmpty() && otherKind != T::kUnknownPet) {
        kind = otherKind;
        name = cell(ownSideOther ? UserRow::kSubPetName : UserRow::kPetName);
    } else if (info.MailType == 1) {
        // Only MailType 1 gets a substitute pet. With other types, an empty or unknown stored kind
        // leaves kind and name empty.
        if (info.SentFlag != 0 || m == 0) {
            name = T::kUnknownPetName;
            kind = T::kUnknownPet;
        } else {
            kind = mailers.cell(m, MailerRow::kPetKind);
            name = MailModule::PetNameGet(mailers.cell(m, MailerRow::kNickName), 0);
        }
    }
    if (ownSideOther) {
        props.PetKind = {info.PetKind.trimmed(), kind.trimmed()};
        props.PetName = {info.PetName, name};
    } else {
        props.PetKind = {kind.trimmed(), info.PetKind.trimmed()};
        props.PetName = {name, info.PetName};
    }
    props.MailerNicName = MailerNickGet(m > 0 ? mailers.cell(m, MailerRow::kNickName) : QString(), name);
    props.UserNo = row;
    if (row != 0) {
        props.EditMode = UserForm::kUpdate;
        props.RecvTreeID = cell(UserRow::kRecvTreeId);
        props.SendTreeID = cell(UserRow::kSendTreeId);
        props.UserTreeID = cell(UserRow::kUserTreeId);
    } else {
        props.EditMode = UserForm::kNew;
        const Table& book = UserTables::Addresses();
        // Without a user row the folders come from the friend's address-book entry, matched
        // without regard to case.
        const int bookRow = UserTables::BookRowOf(friendAddress);
        props.RecvTreeID = book.cell(bookRow, AddressRow::kRecvTreeId);
        props.SendTreeID = book.cell(bookRow, AddressRow::kSendTreeId);
        props.UserTreeID = book.cell(bookRow, AddressRow::kUserTreeId);
    }
    props.AllUserName = info.AllUserName;
    // Lets the dialog recognise addresses that came from a header; UserFormPropsOf leaves this
    // list empty.
    props.HeaderAddresses = HeaderAddressesOf(info);
    props.DelMode = info.DelMode;
    props.HtmlMode = info.HtmlMode;
    props.HTMLInfo = info.HTMLInfo;
    props.AcountID = info.AcountID;
    props.MLInfo = info.MLInfo != 0 ? 1 : 0;
    props.MailID = table.cell(info.MailNo, MailRow::kMessageId);
    props.Kind = info.Kind;
    return props;
}

int MailUserFormOpen(const MailUserInfo& info, const Table& table, int row) {
    if (openerGuard) {
        Host()->beep();
        return 0;
    }
    GuardHold hold;
    UserFormResult().row = 0;
    UserForm form(Host()->links());
    const int result = StartAndShow(form, MailUserFormPropsOf(info, table, row));
    // The host is told only of a saved row; a cancelled dialog gives 0 and skips this.
    if (result > 0) Host()->settingCountSet(1);
    return result;
}

}  // namespace UserOpeners
