// The picker's clicks: ticks, the To and Cc lists and their buttons, the
// member list of a group, the search and the confirm.
#include "composer/picker/picker_texts.h"
#include "composer/picker/send_list_form.h"
#include "foundation/tables/pattern_match.h"
#include "foundation/text/mail_address.h"
#include "foundation/text/search_text.h"
#include "maillib/headers/list_columns.h"

#include <algorithm>

namespace ComposePicker {

namespace {

// Matches by prefix, ignoring case, so a text also finds a longer entry that begins with it.
int FindIn(const std::vector<ChosenLine>& list, const QString& text) {
    for (int i = 0; i < int(list.size()); ++i)
        if (list[i].text.startsWith(text, Qt::CaseInsensitive)) return i;
    return -1;
}

}  // namespace

// A number outside the list changes nothing, so callers may pass the -1 of a failed lookup.
void SendListform::setCurrent(int line) {
    if (line >= 0 && line < int(SendList.size())) ListIndex = line;
}

void SendListform::SetTicked(int line, bool ticked) {
    if (line < 0 || line >= int(SendList.size())) return;
    SendList[line].ticked = ticked;
    SendListClick(line);
}

// Brings the To or Cc list in line with the tick, which must already be set. A second tick adds no
// duplicate, and unticking an absent entry does nothing. The target bits of data choose the list:
// 1 is Cc, anything else To.
void SendListform::SendListClick(int line) {
    if (line < 0 || line >= int(SendList.size())) return;
    GlistOutChk(line);
    setCurrent(line);
    const PickerLine& picked = SendList[line];
    const int list = (picked.data & Texts::kTargetMask) == 1 ? 1 : 0;
    const QString text = RebuiltLine(picked.text);
    const int at = FindIn(SelectedList[list], text);
    if (picked.ticked && at < 0) {
        SelectedList[list].push_back({text, picked.id});
        SelectedIndex[list] = int(SelectedList[list].size()) - 1;
    } else if (!picked.ticked && at >= 0) {
        selectedRemove(list, at);
    }
}

// Keeps the same entry current when an earlier one goes: with current 2, removing 0 gives 1.
// Removing the current entry selects its successor, or the new last one at the end, and -1 once
// the list is empty. index must be valid.
void SendListform::selectedRemove(int list, int index) {
    std::vector<ChosenLine>& lines = SelectedList[list];
    lines.erase(lines.begin() + index);
    int& current = SelectedIndex[list];
    if (current > index || current >= int(lines.size())) --current;
}

// Groups are found by line id, which stays valid while other lines come and go. For a line that is
// no group the member frame keeps its content. line must be in range.
void SendListform::GlistOutChk(int line) {
    const int id = SendList[line].id;
    const auto group = std::find_if(groups_.begin(), groups_.end(), [id](const auto& g) { return g.second == id; });
    if (group == groups_.end()) return;
    Table members;
    const int count = MailBaseModule::AddressListBoxSet(members, group->first);
    GrpList.clear();
    for (int row = 1; row <= members.rowCount(); ++row) GrpList << members.row(row)->cellView(0).toString();
    if (GrpList.isEmpty()) GrpList << Texts::Text(Texts::kNoGroupData);
    QString nick, address, affiliation;
    MailBaseModule::TabColumnTextSplit(SendList[line].text, nick, address, affiliation);
    MemberCaption = Texts::Text(Texts::kMemberCaption) + QStringLiteral(" [") + nick + QStringLiteral(" : ") +
                    QString::number(count) + u']';
    MemberShown = true;
}

// The main-list line of a member: its line by prefix, else the first line
// holding its address.
static int MemberLine(const SendListform& form, const QString& member) {
    QString name, address, none;
    MailBaseModule::TabColumnTextSplit(member, name, address, none);
    // The affiliation is left empty, so the padded nickname and address find the member under any
    // affiliation.
    const int line = form.FindPrefix(PickerLineText(name, address, QString()));
    // Every text contains the empty string, so without this return a member with no address would
    // match the first line.
    if (line >= 0 || address.isEmpty()) return line;
    for (int i = 0; i < int(form.SendList.size()); ++i)
        if (form.SendList[i].text.contains(address, Qt::CaseInsensitive)) return i;
    return -1;
}

void SendListform::GrpListClick(int index) {
    if (index < 0 || index >= GrpList.size()) return;
    setCurrent(MemberLine(*this, GrpList[index]));
}

void SendListform::GrpListDblClick(int index) {
    if (index < 0 || index >= GrpList.size()) return;
    const int line = MemberLine(*this, GrpList[index]);
    if (line >= 0) SetTicked(line, true);
}

// 0 and 2 put the current main-list line into To or Cc; 1 and 3 take the current entry out of To
// or Cc.
void SendListform::MoveCom(int index) {
    const int list = index >= 2 ? 1 : 0;
    if (index == 0 || index == 2) {
        const int line = ListIndex;
        if (line < 0 || line >= int(SendList.size())) return;
        // Unticking happens while data still names the old list, so the entry leaves that list
        // before the line is ticked into the new one.
        if (SendList[line].data != list) SetTicked(line, false);
        SendList[line].data = list;
        SetTicked(line, true);
        return;
    }
    const int at = SelectedIndex[list];
    if (at < 0 || at >= int(SelectedList[list].size())) return;
    // The id is read before the entry is erased. The tick is then cleared directly, since the
    // entry SetTicked would look for is already gone.
    const int line = LineOfId(SelectedList[list][at].lineId);
    selectedRemove(list, at);
    if (line >= 0) {
        SendList[line].ticked = false;
        setCurrent(line);
    }
}

void SendListform::Mov2Com(int index) {
    const int from = index == 0 ? 1 : 0;
    const int to = 1 - from;
    const int at = SelectedIndex[from];
    if (at < 0 || at >= int(SelectedList[from].size())) return;
    const ChosenLine moved = SelectedList[from][at];
    SelectedList[from].erase(SelectedList[from].begin() + at);
    // With three entries and the last one moved, min(2, 1) selects the new last; moving a lone
    // entry gives -1.
    SelectedIndex[from] = std::min(at, int(SelectedList[from].size()) - 1);
    SelectedList[to].push_back(moved);
    SelectedIndex[to] = int(SelectedList[to].size()) - 1;
    const int line = LineOfId(moved.lineId);
    // Only the target bits change, so the other bits survive and a later untick searches the list
    // that now holds the entry.
    if (line >= 0) SendList[line].data = (SendList[line].data & ~Texts::kTargetMask) | to;
}

void SendListform::Mov3Com(int index) {
    const int list = index >= 2 ? 1 : 0;
    const int step = index % 2 == 0 ? -1 : 1;
    const int at = SelectedIndex[list];
    const int other = at + step;
    std::vector<ChosenLine>& lines = SelectedList[list];
    if (at < 0 || at >= int(lines.size()) || other < 0 || other >= int(lines.size())) return;
    std::swap(lines[at], lines[other]);
    SelectedIndex[list] = other;
}

void SendListform::SelectedMouseDown(int list, int index) {
    if (index < 0 || index >= int(SelectedList[list].size())) return;
    SelectedIndex[list] = index;
    const int line = FindPrefix(SelectedList[list][index].text);
    if (line < 0)
        selectedRemove(list, index);
    else
        setCurrent(line);
}

void SendListform::FindOptClick(int column) {
    FindColumn = std::clamp(column, 0, 2);
    SearchCaption = Texts::Text(Texts::kFindColumns[FindColumn]) + Texts::Text(Texts::kSearchWord);
}

// Starts beside the current line and tries each line at most once, wrapping at the ends: of five
// lines with 4 current, forwards goes 0, 1, 2, 3 and then 4 itself. Without a match the current
// line stays.
void SendListform::SearchCom(const QString& text) {
    FindModule::HistoryAdd(FindHistory, text);
    const int count = int(SendList.size());
    if (count == 0) return;
    const bool backwards = links_.shiftDown && links_.shiftDown();
    int line = ListIndex;
    for (int step = 0; step < count; ++step) {
        if (line < 0 || line >= count)
            line = backwards ? count - 1 : 0;
        else
            line = backwards ? (line == 0 ? count - 1 : line - 1) : (line + 1) % count;
        QString columns[3];
        MailBaseModule::TabColumnTextSplit(SendList[line].text, columns[0], columns[1], columns[2]);
        if (AllDEF::PatternMatchChk(columns[FindColumn], text) != 0) {
            setCurrent(line);
            return;
        }
    }
}

QString SendListform::confirmText(int list) const {
    QStringList elements;
    for (const ChosenLine& line : SelectedList[list]) {
        QString nick, address, affiliation;
        MailBaseModule::TabColumnTextSplit(line.text, nick, address, affiliation);
        QString element = AllDEF::MailAddressFormat(nick, address, -1);
        // A group goes as its name and an empty member list.
        if (address.isEmpty() && !nick.isEmpty()) element += QStringLiteral(":;");
        if (!element.isEmpty()) elements << element;
    }
    return elements.join(u',');
}

// During a restart the texts go to saved_ only, leaving RecipientTexts and Visible as they are.
void SendListform::ExeCom() {
    state(2);
    const QString to = confirmText(0);
    const QString cc = confirmText(1);
    if (restarting_) {
        saved_[0] = to;
        saved_[1] = cc;
        return;
    }
    RecipientTexts[0] = to;
    RecipientTexts[1] = cc;
    Visible = false;
}

void SendListform::EndCom() { Visible = false; }

// The flag has to span both calls: it makes ExeCom keep the current choice in saved_ before
// StartCom runs.
void SendListform::ReStartCom() {
    if (!loaded_) return;
    restarting_ = true;
    ExeCom();
    StartCom();
    restarting_ = false;
}

}  // namespace ComposePicker
