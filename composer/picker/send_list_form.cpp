/*
 * Keeps the picker's list of recipients and ticks in it what the To and Cc texts name. Load
 * registers the user table and makes a first start; every start goes through StartCom, which
 * checks the table files' times, then rebuilds the list, reads it from its cache file or just
 * resets it, and finally matches both texts against it. SendList must stay sorted by
 * Table::compareText, since the lookups are binary searches. Indexes shift when a line is put in,
 * so what has to last refers to a line by its id.
 */
#include "composer/picker/send_list_form.h"

#include "composer/picker/picker_texts.h"
#include "composer/rules/mailing_lists.h"
#include "composer/window/compose_texts.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/pattern_match.h"
#include "foundation/tables/rows/address_row.h"
#include "foundation/tables/rows/tree_node_row.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/mail_address.h"
#include "foundation/text/search_text.h"
#include "maillib/headers/list_columns.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <set>

namespace ComposePicker {

namespace {

const QString kSeparator = QStringLiteral(",");

// No cached line is shorter (its two padded columns with their TABs alone
// take this many bytes): room for the whole list at once.
constexpr qint64 kShortestCachedLine = 64;

// How long a fill runs before the window's events are let through.
constexpr qint64 kPumpEveryMs = 50;

bool Matches(const QString& text, const QString& pattern) { return AllDEF::PatternMatchChk(text, pattern) != 0; }

QString Stars(const QString& name) { return u'*' + name + u'*'; }

// A file's time, invalid when it is missing.
QDateTime TimeOf(const QString& path) {
    // An invalid time stands for a missing file, and the comparisons further down test for it
    // before they use a time.
    const QFileInfo info(path);
    return info.exists() ? info.lastModified() : QDateTime();
}

QString Setting(const char16_t* key, const QString& fallback) {
    return SettingsStore::GetSetting(Texts::Text(ComposeWindow::Texts::kApplication), Texts::Text(ComposeWindow::Texts::kWindowSection),
                                     Texts::Text(key), fallback);
}

}  // namespace

QString PickerLineText(QStringView nick, QStringView address, QStringView affiliation) {
    return MailBaseModule::TabColumnTextGet(nick, address, affiliation, Texts::kNameWidth, Texts::kAddressWidth);
}

QString RebuiltLine(const QString& line) {
    QString nick, address, affiliation;
    MailBaseModule::TabColumnTextSplit(line, nick, address, affiliation);
    return PickerLineText(nick, address, affiliation);
}

QString CandidateText(const QString& line) {
    QString nick, address, affiliation;
    MailBaseModule::TabColumnTextSplit(line, nick, address, affiliation);
    return AllDEF::MailAddressFormat(nick, address, -1);
}

SendListform::SendListform(PickerFiles files, PickerLinks links) : files_(std::move(files)), links_(std::move(links)) {
    // The tables get their columns here, before the first Read fills them.
    AllDEF::SetTableColumns(TableKinds::kUser, Users);
    AllDEF::SetTableColumns(TableKinds::kAddress, AddressBook);
    AllDEF::SetTableColumns(TableKinds::kTreeNode, UserTree);
}

SendListform::~SendListform() {
    // Only its own registration is withdrawn; a table that another owner has registered there
    // since stays.
    if (TableList(MailBoxes::kUsers) == &Users) RegisterTable(MailBoxes::kUsers, nullptr);
}

void SendListform::later(std::function<void()> work) {
    // Without the hook the work runs at once, before this call returns.
    if (!links_.later) {
        work();
        return;
    }
    // Work left for later does nothing once the picker is gone.
    links_.later([alive = std::weak_ptr<bool>(alive_), work = std::move(work)] {
        if (alive.lock()) work();
    });
}

void SendListform::state(int value) {
    if (links_.setState) links_.setState(value);
}

void SendListform::Load() {
    // The compose windows read the user table loaded here.
    RegisterTable(MailBoxes::kUsers, &Users);
    FindColumn = 0;
    FindOptClick(0);
    Mode = 0;
    restarting_ = false;
    loaded_ = true;
    state(1);
    // The stored list mode stands for the scope the list was last built with. When it is not 0,
    // the StartCom below sees a changed scope and builds the list anew instead of reading the
    // cache.
    builtScope_ = Setting(ComposeWindow::Texts::kKeyListMode, QStringLiteral("0")).toInt();
    FindHistory = FindModule::HistoryLoad(Setting(Texts::kKeyFindHistory, QString()));
    Scope = 0;
    Target = 0;
    StartCom();
}

void SendListform::Unload() {
    // Once unloaded, a further call does nothing and the history is not saved twice; the next
    // SendListStart loads again.
    if (!loaded_) return;
    SettingsStore::SaveSetting(Texts::Text(ComposeWindow::Texts::kApplication), Texts::Text(ComposeWindow::Texts::kWindowSection),
                               Texts::Text(Texts::kKeyFindHistory),
                               FindModule::HistoryJoin(FindHistory, Texts::Text(Texts::kHistorySeparator)));
    loaded_ = false;
    Visible = false;
    state(0);
}

QString SendListform::Caption() const { return Texts::Text(Target == 1 ? Texts::kCaptionCc : Texts::kCaptionTo); }

bool SendListform::SendListStart(int target, int scope, const QString& to, const QString& cc, int mode) {
    if (!loaded_) Load();
    // Any target but 1 counts as To, and any scope but 1 as 0.
    Target = target == 1 ? 1 : 0;
    RecipientTexts[0] = to;
    RecipientTexts[1] = cc;
    Mode = mode;
    Scope = scope == 1 ? 1 : 0;
    // StartCom reads the texts, the mode and the scope, so all of them have to be set before this
    // call.
    StartCom();
    if (mode == 0) {
        Visible = true;
        if (links_.showModal) links_.showModal();
        Visible = false;
        // With the window shown, the answer is whether either text differs from what was passed
        // in.
        return RecipientTexts[0] != to || RecipientTexts[1] != cc;
    }
    // In the other modes no window is shown here. The answer is whether the asked text has come
    // out filled: To, or Cc when the To passed in was empty.
    return !RecipientTexts[to.isEmpty() ? 1 : 0].isEmpty();
}

// Notes a file newer than when it was last seen: true when it is.
static bool Newer(const QString& path, QDateTime& seen) {
    const QDateTime time = TimeOf(path);
    // A missing file and an equal time both count as unchanged, and seen keeps its value. A table
    // whose file has gone therefore keeps the rows read before.
    if (!time.isValid() || (seen.isValid() && time <= seen)) return false;
    seen = time;
    return true;
}

static void Read(Table& table, const QString& path, int iconKind) {
    table.clearRows();
    LVBaseModule::LoadTableFile(table, path, iconKind, 0);
}

// The tables behind the list: true when one changed since it was seen. The
// user table and the tree are read at once (the compose windows and the
// typed texts want them); the address book only when the list is built.
bool SendListform::refreshTables() {
    const bool users = Newer(files_.users, usersTime_);
    if (users) {
        Read(Users, files_.users, 2);
        // The mailing-list list follows the new table, written with the list file.
        later([this] {
            MailingList.clear();
            ComposeLists::MLListLoad(MailingList, -1, files_.mailingList, &Users);
        });
    }
    const bool tree = Newer(files_.userTree, treeTime_);
    if (tree) {
        Read(UserTree, files_.userTree, 100);
        // The index is made from the tree's rows, so it has to follow each reading of the tree.
        indexAffiliations();
    }
    // All three checks run before the result is put together: each one also notes its file's time,
    // which a short-circuited condition would skip.
    const bool book = Newer(files_.addressBook, addressTime_);
    return users || book || tree;
}

void SendListform::StartCom() {
    const bool tablesChanged = refreshTables();
    bool rebuildDue = tablesChanged;
    const bool scopeChanged = Scope != builtScope_;
    // The cache does not say which scope it was built for, so a changed scope goes straight to a
    // rebuild and the cache is not looked at.
    if (scopeChanged) {
        builtScope_ = Scope;
        rebuildDue = true;
    }
    if (rebuildDue && !scopeChanged) {
        // The cache stands while it is newer than every table it was made from.
        const QDateTime cache = TimeOf(files_.sendList);
        // The cache has to be strictly newer: one with the same time as a table counts as stale. A
        // table never seen on the disk has no say.
        const bool fresh = cache.isValid() && (!usersTime_.isValid() || cache > usersTime_) &&
                           (!addressTime_.isValid() || cache > addressTime_) &&
                           (!treeTime_.isValid() || cache > treeTime_);
        if (fresh) {
            SendList.clear();
            // The size divided by the shortest line gives an upper estimate: a file of 6400 bytes
            // makes room for 100 lines.
            SendList.reserve(std::size_t(QFileInfo(files_.sendList).size() / kShortestCachedLine));
            AllDEF::ListFileRead(files_.sendList, [this](QString text, std::int32_t itemData) {
                SendList.push_back({std::move(text), itemData, false, nextId_++});
            });
            // Written in order; a file put together by hand is sorted here.
            const auto less = [](const PickerLine& a, const PickerLine& b) {
                return Table::compareText(a.text, b.text) < 0;
            };
            // FindPrefix and insertLine search by halves and would miss lines in an unsorted list.
            if (!std::is_sorted(SendList.begin(), SendList.end(), less))
                std::stable_sort(SendList.begin(), SendList.end(), less);
            MailingList.clear();
            ComposeLists::MLListLoad(MailingList, 0, files_.mailingList, nullptr);
            // The lines just read still go through resetLines below, which gives them the current
            // target in place of the number stored in the file.
            rebuildDue = false;
        }
    }
    if (rebuildDue)
        rebuild();
    else
        resetLines();
    // Goes up with every start, also when the lines were only reset.
    ++ListGeneration;

    SelectedList[0].clear();
    SelectedList[1].clear();
    SelectedIndex[0] = SelectedIndex[1] = -1;
    // A restart reads back the saved texts, any other start the caller's.
    const QString texts[2] = {restarting_ ? saved_[0] : RecipientTexts[0], restarting_ ? saved_[1] : RecipientTexts[1]};
    for (int list = 0; list < 2; ++list) fillSelected(list, texts[list]);
    groupsSet();
    restarting_ = false;
    // Comes last, when both lists are filled and the groups are known.
    if (Mode == 1) ExeCom();
}

void SendListform::indexAffiliations() {
    affiliations_.clear();
    affiliations_.reserve(std::size_t(UserTree.rowCount()));
    // Table rows count from 1, so the last one is rowCount() itself.
    for (int row = 1; row <= UserTree.rowCount(); ++row) {
        const TableRow& node = *UserTree.row(row);
        affiliations_.emplace_back(node.cellView(TreeNodeRow::kMyKey).toString(),
                                   node.cellView(TreeNodeRow::kDisplayName).toString());
    }
    // Stable: the first node of a key stands first among its equals.
    std::stable_sort(affiliations_.begin(), affiliations_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

QStringView SendListform::affiliationAt(QStringView treeId) const {
    // Of several nodes with one key the first in the tree answers. The view returned points into
    // affiliations_ and holds only until the index is made again.
    const auto at = std::lower_bound(affiliations_.begin(), affiliations_.end(), treeId,
                                     [](const auto& node, QStringView key) { return QStringView(node.first) < key; });
    return at != affiliations_.end() && at->first == treeId ? QStringView(at->second) : QStringView();
}

QString SendListform::affiliationOf(const QString& treeId) const {
    if (treeId.isEmpty()) return {};
    return affiliationAt(treeId).toString();
}

void SendListform::rebuild() {
    // addressTime_ is when the file was last seen to change, addressRead_ the state last read. A
    // change noticed while the scope leaves the book out is thus caught up on at the next build
    // that needs it.
    if (Scope == 0 && addressTime_.isValid() && addressRead_ != addressTime_) {
        Read(AddressBook, files_.addressBook, 100);
        addressRead_ = addressTime_;
    }
    SendList.clear();
    ListIndex = -1;
    // Gathered in a sorted set (no line moves while thousands come in),
    // then listed in its order.
    const auto less = [](const QString& a, const QString& b) { return Table::compareText(a, b) < 0; };
    std::set<QString, decltype(less)> lines(less);
    // The window's events go on during a fill long enough to be seen.
    QElapsedTimer sincePump;
    sincePump.start();
    int rowsSeen = 0;
    const auto pump = [&] {
        // The clock is asked only at every 32nd row: rows 1 to 31 return at the count, and row 32
        // lets events through if 50 ms have passed.
        if (!links_.pumpEvents || ++rowsSeen % 32 != 0 || sincePump.elapsed() < kPumpEveryMs) return;
        links_.pumpEvents();
        sincePump.restart();
    };
    const auto add = [&](const TableRow& row, int nick, int address, int treeId, bool noWildcards) {
        const QString line =
            PickerLineText(row.cellView(nick), row.cellView(address), affiliationAt(row.cellView(treeId)));
        // Asked for the user table only; lines of the address book are taken in even when they
        // hold wildcard characters.
        if (noWildcards && AllDEF::WildCardChk(line) != 0) return;
        // Not when a line already begins with it (they stand from where it would go).
        // Tables kept in order come in after the last line: no search then.
        const auto at = !lines.empty() && less(*lines.rbegin(), line) ? lines.end() : lines.lower_bound(line);
        // Only the line at the insert position needs a look. The check works one way: a longer
        // line that comes in after a shorter one does not push it out.
        if (at != lines.end() && at->startsWith(line, Qt::CaseInsensitive)) return;
        // The position found serves as the hint, which spares a second search, and the set itself
        // drops a line that compares equal.
        lines.insert(at, line);
    };
    for (int row = 1; row <= Users.rowCount(); ++row) {
        const TableRow& user = *Users.row(row);
        // Scope 1 leaves out the users whose mailing-list cell holds a number other than 0, and
        // further down the whole address book.
        if (Scope == 1 && LVBaseModule::CellNumber(user.cellView(UserRow::kMailingList)) != 0) continue;
        add(user, UserRow::kNickName, UserRow::kUserName, UserRow::kUserTreeId, true);
        pump();
    }
    if (Scope == 0) {
        for (int row = 1; row <= AddressBook.rowCount(); ++row) {
            add(*AddressBook.row(row), AddressRow::kNickName, AddressRow::kUserName, AddressRow::kUserTreeId, false);
            pump();
        }
    }
    // The set gives its lines up in sorted order, and each is taken out of its node so that its
    // text can be moved instead of copied.
    SendList.reserve(lines.size());
    while (!lines.empty()) SendList.push_back({std::move(lines.extract(lines.begin()).value()), Target, false, nextId_++});
    // The file holds its own copy: it is written also when the picker has gone.
    auto save = [shown = SendList, path = files_.sendList] {
        ListBox cache;
        for (const PickerLine& line : shown) cache.addItem(line.text, line.data);
        AllDEF::ListBoxFileSave(cache, path);
    };
    // Given to the hook directly and not through later(), which would drop the save once the
    // picker is gone.
    if (links_.later)
        links_.later(std::move(save));
    else
        save();
}

void SendListform::resetLines() {
    // Lines made from typed text go first: the loop below overwrites data, and with it the mark
    // that tells them apart.
    SendList.erase(std::remove_if(SendList.begin(), SendList.end(),
                                  [](const PickerLine& line) { return (line.data & Texts::kTemporary) != 0; }),
                   SendList.end());
    for (PickerLine& line : SendList) {
        line.ticked = false;
        line.data = Target;
    }
    // The first line becomes current, or none (-1) when the list is empty.
    ListIndex = SendList.empty() ? -1 : 0;
}

int SendListform::FindPrefix(const QString& text) const {
    // The list is sorted in the order that folds case, so the lines that
    // begin with text stand together from where text would go.
    const auto at = std::lower_bound(SendList.begin(), SendList.end(), text, [](const PickerLine& line, const QString& t) {
        return Table::compareText(line.text, t) < 0;
    });
    // The search gives the place where text would go, which may be the end or an unrelated line,
    // so the beginning is compared once more. An empty text fits the first line.
    if (at == SendList.end() || !at->text.startsWith(text, Qt::CaseInsensitive)) return -1;
    return int(at - SendList.begin());
}

int SendListform::LineOfId(int id) const {
    // Ids are given in order of creation and not of the text, so no search by halves is possible
    // here.
    for (int i = 0; i < int(SendList.size()); ++i)
        if (SendList[i].id == id) return i;
    return -1;
}

int SendListform::insertLine(const QString& text, int data) {
    // The new line goes behind those that compare equal, which keeps the list sorted without
    // moving the older ones.
    const auto at = std::upper_bound(SendList.begin(), SendList.end(), text, [](const QString& t, const PickerLine& line) {
        return Table::compareText(t, line.text) < 0;
    });
    // Worked out before the insert, which makes the iterator invalid.
    const int index = int(at - SendList.begin());
    SendList.insert(at, PickerLine{text, data, false, nextId_++});
    // The current line stays the same one: with ListIndex 5 an insert at 3 makes it 6, an insert
    // at 7 leaves it.
    if (ListIndex >= index) ++ListIndex;
    return index;
}

void SendListform::fillSelected(int list, const QString& text) {
    const int count = AllDEF::AddressCountGet(text, kSeparator);
    QString rest = text;
    for (int i = 0; i < count; ++i) {
        QString element, members;
        // Each call takes the first element off and hands back the rest, which the next round
        // reads.
        rest = AllDEF::AddressListNext(std::move(rest), element, members, kSeparator);
        readElement(list, element, members);
    }
}

void SendListform::readElement(int list, const QString& element, const QString& groupMembers) {
    if (element.isEmpty()) return;
    QString name, address;
    // An element with members is a group: its own text is the name and the address stays empty,
    // the way groupsSet makes up a group's line.
    if (!groupMembers.isEmpty()) {
        name = element;
    } else {
        name = AllDEF::AddressNameGet(element);
        // Without a display name, the local part of the address serves as the name.
        if (name.isEmpty()) name = AllDEF::AddressLocalGet(element);
        address = AllDEF::MailAddressGet(element, 0);
    }
    const int user = LVBaseModule::FindRowMulti(Users, 1, {UserRow::kNickName, name, UserRow::kUserName, address});
    const QString own = PickerLineText(name, address, user > 0 ? affiliationOf(Users.cell(user, UserRow::kUserTreeId)) : QString());
    // The full line is tried first. Only when it is not in the list do the looser searches by name
    // follow, and only then can the user be asked.
    int found = FindPrefix(own);
    bool temporary = false;
    if (found < 0) {
        // Mode 1 accepts the name anywhere in a line and takes the first hit from the top; the
        // other modes want a line that begins with it.
        if (Mode == 1) {
            found = -1;
            for (int i = 0; i < int(SendList.size()) && found < 0; ++i)
                if (Matches(SendList[i].text, Stars(name))) found = i;
        } else {
            found = FindPrefix(name);
        }
        if (found < 0) {
            // Nothing fits, so the typed text becomes a line of its own, marked as temporary.
            found = insertLine(own, list + Texts::kTemporary);
            temporary = true;
        } else if (Mode == 1 && found < int(SendList.size()) - 1) {
            int start = found;
            if (!address.isEmpty()) {
                const bool listed = std::any_of(SendList.begin(), SendList.end(), [&](const PickerLine& line) {
                    return line.text.contains(address, Qt::CaseInsensitive);
                });
                if (listed) {
                    // The address is in the list already, perhaps under another name, so the typed
                    // form is put in as well and the search starts at it. The insert may shift the
                    // line that found pointed to; ComplexChk sets found anew.
                    start = insertLine(own, list + Texts::kTemporary);
                    temporary = true;
                }
            }
            found = ComplexChk(name, start, Mode);
            // No candidate was chosen, so the element is ticked in neither list.
            if (found < 0) return;
            // The chosen line need not be the one just put in, so the mark is read from the line
            // itself.
            temporary = (SendList[found].data & Texts::kTemporary) != 0;
        }
    }
    PickerLine& line = SendList[found];
    // A temporary line for Cc gets 1 + 128 = 129, and masking that with kTargetMask gives the 1
    // back.
    line.data = temporary ? list + Texts::kTemporary : list;
    line.ticked = true;
    SendListClick(found);
}

int SendListform::ComplexChk(const QString& name, int startLine, int mode) {
    // A negative start asks for the lookup by name; if that fails too, there is nothing to choose
    // from.
    if (startLine < 0) startLine = FindPrefix(name);
    if (startLine < 0) return -1;
    const QString pattern = mode == 1 ? Stars(name) : name;
    const int count = int(SendList.size());
    std::vector<int> candidates;
    for (int step = 0; step < count; ++step) {
        // Goes once round the list from the start line, so its match is offered first: with 5
        // lines and start 3 the order is 3, 4, 0, 1, 2.
        const int i = (startLine + step) % count;
        if (Matches(SendList[i].text, pattern)) candidates.push_back(i);
    }
    // With one match or none there is nothing to ask, and the start line stands.
    if (candidates.size() <= 1) return startLine;
    QStringList texts;
    for (const int i : candidates) texts << CandidateText(SendList[i].text);
    const int chosen = links_.chooseCandidate ? links_.chooseCandidate(texts) : 0;
    // The answer counts from 1. Anything outside the candidates, including the 0 used when there
    // is no hook, means no choice.
    if (chosen < 1 || chosen > int(candidates.size())) return -1;
    // The choice is looked up again by its text, so of several lines that begin with it the first
    // is taken.
    const int line = FindPrefix(SendList[candidates[chosen - 1]].text);
    return line >= 0 ? line : startLine;
}

void SendListform::groupsSet() {
    groups_.clear();
    groups_.reserve(std::size_t(Users.rowCount()));
    for (int row = 1; row <= Users.rowCount(); ++row) {
        const TableRow& user = *Users.row(row);
        if (!user.cellView(UserRow::kUserName).isEmpty()) continue;  // a group has no address
        const QStringView treeId = user.cellView(UserRow::kUserTreeId);
        const QString line = PickerLineText(user.cellView(UserRow::kNickName), QStringView(),
                                            treeId.isEmpty() ? QStringView() : affiliationAt(treeId));
        const int found = FindPrefix(line);
        // The id is kept and not the index, which the next insertLine could shift; LineOfId finds
        // the line again. A group whose line is not in the list gets no entry.
        if (found >= 0) groups_.emplace_back(user.cellView(UserRow::kGroupInfo).toString(), SendList[found].id);
    }
}

}  // namespace ComposePicker
