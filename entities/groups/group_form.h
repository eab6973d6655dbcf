// The group dialog's rules without its window: a group is a user row
// (shared table 8) whose ｸﾞﾙｰﾌﾟ情報 lists its members in order. Candidates
// come from the users and the address book; the members are chosen, moved
// and saved here. The window shows the lists and closes when closed is true.
#pragma once

#include "entities/users/folder_holder.h"
#include "foundation/tables/table.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

struct GroupFormLinks {
    std::function<void(const QString&)> notice;   // warning box, modal
    std::function<bool(const QString&)> askYesNo;  // default No; true for yes
    // The path shown for folder k (1 sent mail under 送信済, 2 display under
    // ユーザー設定); "" when the key's folder is gone or elsewhere.
    std::function<QString(int, const QString&)> folderPath;
    std::function<QString(int, const QString&)> chooseFolder;  // "" when cancelled
    // The display name of a user-tree folder key ("" when none).
    std::function<QString(const QString&)> userFolderName;
    std::function<void(int)> eventSound;
};

class GroupForm {
public:
    enum Mode { kNew = 0, kEdit = 1, kDelete = 2 };
    enum FindField { kFindNick = 0, kFindAddress = 1, kFindFolder = 2 };
    static constexpr int kColumnWidth = 38;
    static constexpr int kHistoryMax = 10;

    struct Item {
        QString text;
        int data = 0;
    };

    explicit GroupForm(GroupFormLinks links = {});

    // Properties, set before Start.
    QString UserNicName;
    int UserNo = 0;
    QString SendTreeID, UserTreeID, PostName, PostKind;
    int EditMode = kNew;

    void Start();
    // The group combo's text chosen or entered: adds that group's members to
    // the check marks.
    void GroupChosen(const QString& name);
    // A candidate line checked or unchecked (0-based).
    void SetChecked(int index, bool checked);
    void AddCurrent();     // MoveCom(0)
    void RemoveCurrent();  // MoveCom(1)
    void MoveCurrent(int step);  // -1 up, +1 down
    void ClearSelection();
    // A press on the member list: a current member no candidate line begins
    // with is dropped; otherwise its candidate becomes current.
    void SelectedPressed();
    // A click on a line of the member frame: the candidate of that member
    // (by its line, else by its address) becomes current; a double click
    // also checks it. The candidate's index, -1 when none.
    int MemberClicked(int memberIndex, bool doubleClick);
    // From the line after the current one round to the current one; the
    // text goes to the top of the history. The index found, -1 when none.
    int Search(const QString& text);
    void ChooseMailer(int index);
    void ChooseFolder(int k);
    void Save();
    void Cancel() { closed = true; }

    // The controls.
    QString caption;
    bool groupEnabled = true;
    QString groupText;
    std::vector<Item> groupItems;  // every group and its ﾕｰｻﾞｰID
    Table userList;                // candidate lines, sorted
    QList<bool> checks;
    int userCurrent = -1;
    Table selectedList;  // members in order; a row's cell 1 keeps its candidate's index
    int selectedCurrent = -1;
    Table memberList;    // the member frame's lines
    QString memberCaption;
    bool memberVisible = false;
    std::vector<Item> mailerItems;
    int mailerIndex = -1;
    QString petImageKey;
    std::array<FolderHolder, 3> holders;  // 1 and 2 are used
    int findField = kFindNick;
    QStringList findHistory;
    bool closed = false;
    int result = 0;

private:
    QString candidateLine(const QString& nick, const QString& address, const QString& folderKey) const;
    void showMembers(const QString& name, bool opening);
    int selectedIndexOf(const QString& text) const;
    QString validate();

    GroupFormLinks links_;
    int mode_ = kNew;
    int row_ = 0;
    int highestId_ = 0;
    QString mailerId_, petKind_, petName_;
};
