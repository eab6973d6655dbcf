/*
 * Runs the group dialog: it offers users and address-book entries as candidates, keeps the ticked
 * ones in an ordered selection, and saves that selection as the member list of one user-table row.
 * Start must come first, as it builds the candidates, the tick marks and the mailer choice that
 * the other methods work on. Ticks go through SetChecked, which keeps checks and selectedList in
 * step. Save first calls validate, which may switch between new and edit after asking the user,
 * and then removes, rewrites or appends the row.
 */
#include "entities/groups/group_form.h"

#include "entities/accounts/id_high_water.h"
#include "entities/users/pet_names.h"
#include "foundation/tables/pattern_match.h"
#include "foundation/tables/rows/address_row.h"
#include "foundation/tables/rows/mailer_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/mail_address.h"
#include "foundation/text/wildcard_match.h"
#include "maillib/headers/list_columns.h"
#include "maillib/rows/row_icons.h"

#include <QVariantList>

#include <algorithm>

namespace {

using MailBaseModule::TabColumnTextGet;
using MailBaseModule::TabColumnTextSplit;

constexpr int kGroupSound = 7;
const QString kGroupNoName = QStringLiteral("グループ名を登録してください");
const QString kGroupNoMembers = QStringLiteral("グループにユーザーが登録されていません");
const QString kGroupToEdit = QStringLiteral("既に登録されています。編集に変更しますか？");
const QString kGroupToNew = QStringLiteral("新規登録に変更しますか？\r\n（グループ名の編集はできません）");
const QString kGroupNameTaken = QStringLiteral("既にこのグループ名は登録されていますので、編集することができません！");
const QString kGroupFrameTag = QStringLiteral("メンバー構成表");

QString GroupModeCaption(int mode) {
    switch (mode) {
    case GroupForm::kEdit: return QStringLiteral("グループ情報編集");
    case GroupForm::kDelete: return QStringLiteral("グループ削除");
    default: return QStringLiteral("グループ新規登録");
    }
}

// A line made again from its three parts, as the lists compare them.
QString GroupLineKey(const QString& line) {
    // Splitting and joining again at the form's own column width lets a line from another list be
    // compared with the candidates.
    QString a, b, c;
    TabColumnTextSplit(line, a, b, c);
    return TabColumnTextGet(a, b, c, GroupForm::kColumnWidth, GroupForm::kColumnWidth);
}

bool GroupHasPattern(const QString& address) { return AllDEF::WildCardChk(address) != 0; }

// The first line of a list that begins with text (letter case ignored); -1 when none.
int GroupLineStarting(const Table& list, const QString& text) {
    // Table rows count from 1 while the result is a list index from 0, so row 1 is returned as 0.
    for (int r = 1; r <= list.rowCount(); ++r)
        if (list.cell(r, 0).startsWith(text, Qt::CaseInsensitive)) return r - 1;
    return -1;
}

}  // namespace

GroupForm::GroupForm(GroupFormLinks links) : links_(std::move(links)) {
    userList.addColumn(QStringLiteral("line"));
    selectedList.addColumn(QStringLiteral("line"));
    // Holds the line's index in userList, so that RemoveCurrent can clear the right tick.
    selectedList.addColumn(QStringLiteral("index"));
    memberList.addColumn(QStringLiteral("line"));
}

QString GroupForm::candidateLine(const QString& nick, const QString& address, const QString& folderKey) const {
    const QString folder = folderKey.isEmpty() || !links_.userFolderName ? QString() : links_.userFolderName(folderKey);
    return TabColumnTextGet(nick, address, folder, kColumnWidth, kColumnWidth);
}

void GroupForm::Start() {
    // Mode and row are copied because validate may change them; the properties set by the caller
    // stay as given.
    mode_ = EditMode;
    row_ = UserNo;
    groupEnabled = mode_ == kNew || mode_ == kEdit;
    caption = GroupModeCaption(mode_);
    groupItems.clear();
    userList.clearRows();
    const Table* users = TableList(MailBoxes::kUsers);
    const Table* book = TableList(MailBoxes::kAddressBook);
    QStringList lines;
    const auto addUnique = [&lines](const QString& line) {
        // A line is dropped when an earlier one begins with it, whatever the letter case. Users
        // are added before the address book, so for a person in both the user's line is the one
        // kept.
        for (const QString& l : lines)
            if (l.startsWith(line, Qt::CaseInsensitive)) return;
        lines.append(line);
    };
    if (users != nullptr) {
        for (int r = 1; r <= users->rowCount(); ++r) {
            const QString members = users->cell(r, UserRow::kGroupInfo);
            // A user row with a member list is a group and goes to the group names; one without is
            // a person and becomes a candidate.
            if (members.isEmpty()) {
                const QString address = users->cell(r, UserRow::kUserName);
                // An address with wildcards names no single recipient, so it cannot be a member.
                if (!GroupHasPattern(address))
                    addUnique(candidateLine(users->cell(r, UserRow::kNickName), address,
                                            users->cell(r, UserRow::kUserTreeId)));
            } else {
                const QString name = users->cell(r, UserRow::kNickName);
                groupItems.push_back(
                    {name, static_cast<int>(LVBaseModule::CellNumber(users->cell(r, UserRow::kUserId)))});
                if (r == UserNo) groupText = name;
            }
        }
        // Taken over all user rows, groups included, since they share one id column; Save needs it
        // to number a new group.
        highestId_ = IdHighWater::HighestInColumn(*users, UserRow::kUserId);
    }
    if (book != nullptr) {
        for (int r = 1; r <= book->rowCount(); ++r) {
            const QString address = book->cell(r, AddressRow::kUserName);
            if (!GroupHasPattern(address))
                addUnique(candidateLine(book->cell(r, AddressRow::kNickName), address,
                                        book->cell(r, AddressRow::kUserTreeId)));
        }
    }
    // Sorting has to come before the list and the ticks are filled. From here on index i in
    // checks, row i + 1 in userList and the index kept in selectedList mean the same candidate, so
    // userList must not be reordered while the form is in use.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const QString& a, const QString& b) { return Table::compareText(a, b) < 0; });
    for (const QString& line : lines) userList.addRow(line);
    checks = QList<bool>(lines.size(), false);
    userCurrent = lines.isEmpty() ? -1 : 0;

    // Needs the finished candidate list and a checks list of the same size, because it ticks the
    // members by index.
    showMembers(UserNicName, true);

    // Holder 0, the receive folder, is left out; ChooseFolder and Save likewise deal with 1 and 2
    // alone.
    holders[1].show(1, SendTreeID, links_.folderPath);
    holders[2].show(2, UserTreeID, links_.folderPath);

    mailerItems.clear();
    mailerIndex = -1;
    const Table* mailers = TableList(MailBoxes::kMailers);
    const QString petName = MailModule::PetNameCut(PostName);
    if (mailers != nullptr) {
        for (int r = 1; r <= mailers->rowCount(); ++r) {
            const QString nick = mailers->cell(r, MailerRow::kNickName);
            const QString kind = mailers->cell(r, MailerRow::kPetKind);
            mailerItems.push_back(
                {nick, static_cast<int>(LVBaseModule::CellNumber(mailers->cell(r, MailerRow::kMailerId)))});
            // There is no break, so the last mailer that matches by name or kind is preselected.
            if (AllDEF::TextContainChk(nick, petName) || (!kind.isEmpty() && kind == PostKind)) mailerIndex = r - 1;
        }
    }
    // Falls back to the first mailer, so the index remains -1 only when there are no mailers at
    // all.
    if (mailerIndex < 0 && !mailerItems.empty()) mailerIndex = 0;
    if (mailerIndex >= 0) ChooseMailer(mailerIndex);
}

void GroupForm::showMembers(const QString& name, bool opening) {
    const Table* users = TableList(MailBoxes::kUsers);
    // The group is looked for by nickname among rows whose master host is empty.
    const int row = users == nullptr
                        ? 0
                        : LVBaseModule::FindRowMulti(*users, 1, {UserRow::kMasterHost, QString(), UserRow::kNickName, name});
    int count = 0;
    memberList.clearRows();
    if (row > 0) {
        const QString members = users->cell(row, UserRow::kGroupInfo);
        count = MailBaseModule::AddressListBoxSet(memberList, members);
        if (count > 0) {
            // On opening, old ticks go and their lines leave selectedList with them. When a group
            // is picked later the ticks stay, so its members are added to the current selection.
            if (opening)
                for (int i = 0; i < checks.size(); ++i) SetChecked(i, false);
            QString rest = members;
            const QString comma = QStringLiteral(",");
            while (!rest.isEmpty()) {
                QString element, group;
                rest = AllDEF::AddressListNext(std::move(rest), element, group, comma);
                // Skips the gap left by doubled commas.
                if (element.isEmpty()) continue;
                // A stored member has a name and an address but no folder, so the folder part is
                // left empty for the search.
                const QString text = TabColumnTextGet(AllDEF::AddressNameGet(element), AllDEF::MailAddressGet(element, -1),
                                                      QString(), kColumnWidth, kColumnWidth);
                const int at = AllDEF::ListBoxMatchFind(userList, text, 0, 1);
                // Members that match no candidate are shown in memberList but are not selected.
                if (at >= 0) SetChecked(at, true);
            }
        }
    }
    memberVisible = count > 0;
    memberCaption = memberVisible ? QStringLiteral("%1 [%2 : %3]").arg(kGroupFrameTag, name).arg(count) : QString();
}

void GroupForm::GroupChosen(const QString& name) {
    groupText = name;
    // An empty name leaves the member list as it was.
    if (!name.isEmpty()) showMembers(name, false);
}

int GroupForm::selectedIndexOf(const QString& text) const { return GroupLineStarting(selectedList, text); }

void GroupForm::SetChecked(int index, bool checked) {
    if (index < 0 || index >= checks.size()) return;
    checks[index] = checked;
    const QString text = GroupLineKey(userList.cell(index + 1, 0));
    // The selection is searched by text, so ticking a candidate twice adds one line, and unticking
    // one that is not selected changes nothing.
    const int at = selectedIndexOf(text);
    if (checked && at < 0) {
        const int row = selectedList.addRow(text);
        selectedList.setCell(row, 1, QString::number(index));
        selectedCurrent = row - 1;
    } else if (!checked && at >= 0) {
        selectedList.removeRow(at + 1);
        // Removing the last line moves the current one up; in an emptied list it becomes -1,
        // meaning none.
        if (selectedCurrent >= selectedList.rowCount()) selectedCurrent = selectedList.rowCount() - 1;
    }
}

void GroupForm::AddCurrent() { SetChecked(userCurrent, true); }

void GroupForm::RemoveCurrent() {
    if (selectedCurrent < 0 || selectedCurrent >= selectedList.rowCount()) return;
    // Has to be read before the row is removed, as it goes with it.
    const int index = selectedList.cell(selectedCurrent + 1, 1).toInt();
    selectedList.removeRow(selectedCurrent + 1);
    if (selectedCurrent >= selectedList.rowCount()) selectedCurrent = selectedList.rowCount() - 1;
    if (index >= 0 && index < checks.size()) {
        checks[index] = false;
        userCurrent = index;
        MailBaseModule::ListIndexShow(userList, index);
    }
}

void GroupForm::MoveCurrent(int step) {
    const int from = selectedCurrent;
    const int to = from + step;
    // The first line cannot move up nor the last one down; the order does not wrap around.
    if (from < 0 || to < 0 || to >= selectedList.rowCount() || from >= selectedList.rowCount()) return;
    std::vector<int> order;
    for (int r = 1; r <= selectedList.rowCount(); ++r) order.push_back(r);
    // order lists the old row numbers in their new sequence: with three lines, moving the first
    // one down gives 2, 1, 3. Each row keeps its stored candidate index. Save writes the members
    // in this order.
    std::swap(order[static_cast<size_t>(from)], order[static_cast<size_t>(to)]);
    selectedList.reorderRows(order);
    selectedCurrent = to;
}

void GroupForm::ClearSelection() {
    selectedList.clearRows();
    selectedCurrent = -1;
    for (bool& c : checks) c = false;
}

void GroupForm::SelectedPressed() {
    if (selectedCurrent < 0 || selectedCurrent >= selectedList.rowCount()) return;
    const int at = GroupLineStarting(userList, selectedList.cell(selectedCurrent + 1, 0));
    // A selected line that no longer matches a candidate is taken out instead of being shown.
    if (at < 0) {
        selectedList.removeRow(selectedCurrent + 1);
        if (selectedCurrent >= selectedList.rowCount()) selectedCurrent = selectedList.rowCount() - 1;
        return;
    }
    userCurrent = at;
    MailBaseModule::ListIndexShow(userList, at);
}

int GroupForm::MemberClicked(int memberIndex, bool doubleClick) {
    if (memberIndex < 0 || memberIndex >= memberList.rowCount()) return -1;
    const QString line = memberList.cell(memberIndex + 1, 0);
    // First tries the whole line and then the address alone, which still finds a member whose
    // nickname in the list differs from the one stored in the group.
    int at = GroupLineStarting(userList, GroupLineKey(line));
    if (at < 0) {
        QString name, address, rest;
        TabColumnTextSplit(line, name, address, rest);
        at = AllDEF::ListBoxMatchFind(userList, address, 0, 1);
    }
    if (at < 0) return -1;
    userCurrent = at;
    MailBaseModule::ListIndexShow(userList, at);
    if (doubleClick) SetChecked(at, true);
    return at;
}

int GroupForm::Search(const QString& text) {
    // An earlier entry of the same text, letter case ignored, is removed first, so the text moves
    // to the front instead of appearing twice.
    findHistory.removeIf([&text](const QString& h) { return h.compare(text, Qt::CaseInsensitive) == 0; });
    findHistory.prepend(text);
    while (findHistory.size() > kHistoryMax) findHistory.removeLast();
    const int count = userList.rowCount();
    for (int step = 1; step <= count; ++step) {
        // Starts after the current line and wraps around: with 5 lines and index 3 current, the
        // order is 4, 0, 1, 2, 3, so the current line is tried last. With none current it starts
        // at 0. An empty list never enters the loop, so there is no division by zero.
        const int index = ((userCurrent < 0 ? -1 : userCurrent) + step) % count;
        QString parts[3];
        TabColumnTextSplit(userList.cell(index + 1, 0), parts[0], parts[1], parts[2]);
        // findField picks the part searched: 0 nickname, 1 address, 2 folder; values outside that
        // range are clamped to it.
        if (AllDEF::PatternMatchChk(parts[std::clamp(findField, 0, 2)], text)) {
            userCurrent = index;
            MailBaseModule::ListIndexShow(userList, index);
            return index;
        }
    }
    return -1;
}

void GroupForm::ChooseMailer(int index) {
    if (index < 0 || index >= static_cast<int>(mailerItems.size())) return;
    mailerIndex = index;
    // The id, kind and name kept here are what Save writes to the group's row.
    mailerId_ = IdHighWater::IdText(mailerItems[static_cast<size_t>(index)].data);
    const Table* mailers = TableList(MailBoxes::kMailers);
    const int row = mailers == nullptr ? 0 : LVBaseModule::FindRow(*mailers, MailerRow::kMailerId, mailerId_, 0);
    if (row > 0) {
        petKind_ = mailers->cell(row, MailerRow::kPetKind);
        petName_ = MailModule::PetNameGet(mailerItems[static_cast<size_t>(index)].text, 0);
    }
    // The mailer's own kind comes first; without one the picture depends on whether the group is
    // new.
    petImageKey = !petKind_.isEmpty() ? petKind_ : mode_ == kNew ? QStringLiteral("TEXT") : QStringLiteral("KING");
}

void GroupForm::ChooseFolder(int k) {
    if (k == 1 || k == 2) holders[static_cast<size_t>(k)].choose(k, links_.chooseFolder, links_.folderPath);
}

// "" when the save may go on; otherwise the refusal to show ("-" when the
// user answered No to a question).
QString GroupForm::validate() {
    // These two checks hold for deletion as well, so a group is deleted only with a name and at
    // least one selected member.
    if (groupText.isEmpty()) return kGroupNoName;
    if (selectedList.rowCount() == 0) return kGroupNoMembers;
    const auto named = std::find_if(groupItems.begin(), groupItems.end(),
                                     [this](const Item& g) { return g.text == groupText && g.data > 0; });
    const Table* users = TableList(MailBoxes::kUsers);
    // Goes from the id to the row afresh, as the items made in Start keep ids and not row numbers.
    // 0 when the name is unknown or its row is gone.
    const int namedRow = named == groupItems.end() || users == nullptr
                             ? 0
                             : LVBaseModule::FindRow(*users, UserRow::kUserId, IdHighWater::IdText(named->data), 0);
    const auto ask = [this](const QString& q) { return links_.askYesNo && links_.askYesNo(q); };
    // A new group under an existing name can become an edit of that group, and an edit under an
    // unknown name can become a new group, each after a Yes. An edit under the name of another
    // group is refused outright. Without the callback the answer is No.
    if (mode_ == kNew && namedRow > 0) {
        if (!ask(kGroupToEdit)) return QStringLiteral("-");
        mode_ = kEdit;
        row_ = namedRow;
    } else if (mode_ == kEdit && named == groupItems.end()) {
        if (!ask(kGroupToNew)) return QStringLiteral("-");
        mode_ = kNew;
        row_ = 0;
    } else if (mode_ == kEdit && namedRow != row_) {
        return kGroupNameTaken;
    }
    return {};
}

void GroupForm::Save() {
    Table* users = TableList(MailBoxes::kUsers);
    if (users == nullptr) return;
    const QString refusal = validate();
    if (!refusal.isEmpty()) {
        // After a No the user needs no further message. Either way the form stays open with its
        // entries.
        if (refusal != QLatin1String("-") && links_.notice) links_.notice(refusal);
        return;
    }
    const QString file = TableFileName(MailBoxes::kUsers);
    if (mode_ == kDelete) {
        // The result stays 0 for a deletion, as no row is left to point to.
        if (row_ > 0) users->removeRow(row_);
        LVBaseModule::SaveTableFile(*users, file, -1, -1);
        TableChangedFlags[MailBoxes::kUsers] = 0;
        if (links_.eventSound) links_.eventSound(kGroupSound);
        result = 0;
        closed = true;
        return;
    }
    QStringList members;
    for (int r = 1; r <= selectedList.rowCount(); ++r) {
        QString nick, address, folder;
        TabColumnTextSplit(selectedList.cell(r, 0), nick, address, folder);
        // The folder part is dropped, so a member is stored as name and address.
        members.append(AllDEF::MailAddressFormat(nick, address, -1));
    }
    // A row number outside the table also leads to a new row, so an edit whose row is gone is
    // still kept.
    const bool append = mode_ == kNew || row_ < 1 || row_ > users->rowCount();
    const int row = append ? users->addRow(QString()) : row_;
    const bool chosenMailer = mailerIndex >= 0;
    // An added row has no id yet and reads as 0; an edited group keeps its id.
    int id = static_cast<int>(LVBaseModule::CellNumber(users->cell(row, UserRow::kUserId)));
    if (append || id <= 0) {
        // Worked out from the stored mark and the highest id seen in Start, then recorded at once
        // so that the next id can go on from it.
        id = IdHighWater::NextId(IdHighWater::kUserIdMark, highestId_);
        IdHighWater::Record(IdHighWater::kUserIdMark, id);
    }
    users->setCell(row, UserRow::kNickName, groupText);
    // With no mailers to choose from, the name and kind the form was opened with are written back.
    users->setCell(row, UserRow::kPetName, chosenMailer ? petName_ : MailModule::PetNameCut(PostName));
    users->setCell(row, UserRow::kPetKind, chosenMailer ? petKind_ : PostKind);
    users->setCell(row, UserRow::kMailerId, chosenMailer ? mailerId_ : QString());
    users->setCell(row, UserRow::kUserId, IdHighWater::IdText(id));
    users->setCell(row, UserRow::kGroupInfo, members.join(u','));
    LVBaseModule::SetRowIcon(*users, row, 2, 0);
    users->setCell(row, UserRow::kSendTreeId, holders[1].key);
    users->setCell(row, UserRow::kUserTreeId, holders[2].key);
    // A new group is added to the file as one row, while an edit rewrites the whole table. After a
    // successful append the changed mark is left alone, so other user rows still waiting to be
    // saved are not forgotten.
    if (append) {
        // A row the file did not take stays to be saved (the failure is told).
        if (!LVModule::AppendTableRow(*users, row, file)) TableChangedFlags[MailBoxes::kUsers] = -1;
    } else {
        LVBaseModule::SaveTableFile(*users, file, -1, -1);
        TableChangedFlags[MailBoxes::kUsers] = 0;
    }
    if (links_.eventSound) links_.eventSound(kGroupSound);
    result = row;
    closed = true;
}
