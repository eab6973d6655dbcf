// The recipient picker without its window: the list of every registered
// recipient (users, groups, the address book), ticked into a To and a Cc
// list and handed back as address texts; the same list completes typed To
// and Cc texts without being shown. The window shows the public fields and
// calls one method per click.
#pragma once

#include "foundation/tables/list_box.h"
#include "foundation/tables/table.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace ComposePicker {

// A line of the main list: nickname, address and affiliation as padded
// columns; its number holds the list a tick puts it in and the temporary mark.
struct PickerLine {
    QString text;
    int data = 0;
    bool ticked = false;
    int id = 0;  // stays with the line while others come and go
};

// A line of the To or Cc list and the main-list line it came from.
struct ChosenLine {
    QString text;
    int lineId = 0;
};

// The files the picker reads and writes.
struct PickerFiles {
    QString users;        // "user.ini"
    QString addressBook;  // "address.ini"
    QString userTree;     // the user tree (the affiliations)
    QString sendList;     // the cache of the main list
    QString mailingList;  // the mailing-list list
};

struct PickerLinks {
    // The candidate window: the candidates' texts, the first preselected;
    // the 1-based number chosen, -1 cancelled, 0 closed.
    std::function<int(const QStringList& candidates)> chooseCandidate;
    // Shows the picker modally; it returns once the picker hid itself.
    std::function<void()> showModal;
    // Pumps the window's events during a long fill.
    std::function<void()> pumpEvents;
    // The Shift key is held (a search goes backwards).
    std::function<bool()> shiftDown;
    // Runs work once the picker has shown (the list file is written then, so
    // that opening does not wait for the disk); empty: at once.
    std::function<void(std::function<void()> work)> later;
    // The shared state of the composer: 0 not loaded, 1 loaded, 2 confirmed.
    std::function<void(int state)> setState;
};

class SendListform {
public:
    SendListform(PickerFiles files, PickerLinks links);
    ~SendListform();
    SendListform(const SendListform&) = delete;
    SendListform& operator=(const SendListform&) = delete;

    // The load: the remembered scope and search history, then a first start
    // (every list, To, picking).
    void Load();
    // The composer's end: the history is kept.
    void Unload();
    bool Loaded() const { return loaded_; }

    // Opens the picker on target (0 To, 1 Cc) with the given texts. Mode 0
    // shows it and is true when a text changed; mode 1 completes without
    // showing it and is true when the completed field (To, or Cc when To was
    // given empty) is not empty. RecipientTexts holds the result.
    bool SendListStart(int target, int scope, const QString& to, const QString& cc, int mode);

    // The buttons.
    void StartCom();    // Start_Com
    void ExeCom();      // 確定
    void EndCom();      // キャンセル
    void ReStartCom();  // the main program's lists changed
    void MoveCom(int index);
    void Mov2Com(int index);
    void Mov3Com(int index);

    // A click on a main-list line after its tick was set; a tick by the user.
    void SendListClick(int line);
    void SetTicked(int line, bool ticked);
    // A mouse-down on a line of the To (0) or Cc (1) list.
    void SelectedMouseDown(int list, int index);
    // Clicks in the member list of a group.
    void GrpListClick(int index);
    void GrpListDblClick(int index);
    // Shows the members of a main-list line that is a group.
    void GlistOutChk(int line);

    // The search: the column (0 nickname, 1 address, 2 affiliation), then a
    // step from the current line to the next one that matches.
    void FindOptClick(int column);
    void SearchCom(const QString& text);

    // The main-list line to use for a typed name; -1 for none.
    int ComplexChk(const QString& name, int startLine, int mode);

    // Where a text of the main list or a To/Cc line is (-1 none): the first
    // line beginning with text, letter case ignored.
    int FindPrefix(const QString& text) const;
    int LineOfId(int id) const;
    // The window's caption.
    QString Caption() const;

    // Bound to the window.
    QString RecipientTexts[2];
    int Target = 0;
    int Mode = 0;
    int Scope = 0;  // the start button's text: 1 only ordinary users
    std::vector<PickerLine> SendList;
    std::vector<ChosenLine> SelectedList[2];
    int ListIndex = -1;               // the main list's current line
    int SelectedIndex[2] = {-1, -1};  // the current To and Cc lines
    // A change of the main list's lines (not only of ticks).
    int ListGeneration = 0;
    // The member frame.
    QStringList GrpList;
    QString MemberCaption;
    bool MemberShown = false;
    // The search.
    int FindColumn = 0;
    QString SearchCaption;
    QStringList FindHistory;
    bool Visible = false;

    // The composer's tables, loaded here for every compose window (the
    // address book only when the list is built from it).
    Table Users;
    Table AddressBook;
    Table UserTree;
    ListBox MailingList;

private:
    bool refreshTables();
    void rebuild();
    void resetLines();
    void fillSelected(int list, const QString& text);
    void readElement(int list, const QString& element, const QString& groupMembers);
    void groupsSet();
    int insertLine(const QString& text, int data);
    void setCurrent(int line);
    void selectedRemove(int list, int index);
    QString affiliationOf(const QString& treeId) const;
    QStringView affiliationAt(QStringView treeId) const;
    void indexAffiliations();
    QString confirmText(int list) const;
    void state(int value);
    void later(std::function<void()> work);

    PickerFiles files_;
    PickerLinks links_;
    bool loaded_ = false;
    bool restarting_ = false;
    QString saved_[2];
    int builtScope_ = 0;
    QDateTime usersTime_;
    QDateTime addressTime_;
    QDateTime addressRead_;
    QDateTime treeTime_;
    std::vector<std::pair<QString, int>> groups_;  // members, line id
    // The tree's display names by key, in key order: read with the tree, and
    // looked up once a line while thousands of lines are built.
    std::vector<std::pair<QString, QString>> affiliations_;
    int nextId_ = 1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A main-list line: the three columns, the first two padded to their widths.
QString PickerLineText(QStringView nick, QStringView address, QStringView affiliation);
// The line again from its trimmed columns.
QString RebuiltLine(const QString& line);

// A candidate as the candidate window shows it: the quoted nickname and the
// address.
QString CandidateText(const QString& line);

}  // namespace ComposePicker
