// The user dialog's rules without its window: the opener starts it with its
// properties; the window shows the controls' state (controls()), hands every
// user action to the matching method and closes when closed() is true.
// The user table (shared table 8) and the address book (10) are read and
// written here; the search and live look-up are user_lookup.cpp, the
// register button user_regist.cpp.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

class AcountForm;
class Table;

// What the dialog asks of the desktop and of the mailbox window.
struct UserFormLinks {
    std::function<void(const QString&)> notice;    // caution box "確認", modal, no time-out
    std::function<int(const QString&)> askYesNo;   // question "確認", default Yes; 6 for Yes
    std::function<int(const QString&)> askYesNoDefaultNo;  // the same with いいえ as default; none: No
    std::function<void()> beep;
    std::function<void(int)> eventSound;
    std::function<void(const QString&)> mailView;  // opens a stored mail in the viewer
    // Shows the filled account dialog modally; the account row it saved, 0 when cancelled.
    std::function<int(AcountForm&)> acountDialog;
    // Opens address-book row `row` for its telephone and postal address.
    std::function<void(int)> addressDialog;
    // Edits an HTML conversion definition of a mail; "" leaves it as it was.
    std::function<QString(const QString& definition, const QString& mailId)> htmlDefinition;
    // The folders live in the mailbox window's tree. k: 0 receive, 1 send,
    // 2 display. The path shown for a key, "" when its node is missing or
    // does not lie under the fixed node of k.
    std::function<QString(int k, const QString& key)> folderPath;
    // The folder chooser from key ("" its fixed node); true and key set when
    // a folder was accepted.
    std::function<bool(int k, QString& key)> chooseFolder;
    // A user row leaves the table: its mails go to whoever owns them now.
    // Removes the row itself; without it the dialog removes the row alone.
    std::function<void(const QString& userId)> userDelete;
};

// What the dialog wrote when it saved: the user row (0 after a delete) and
// the direction. The openers set row to 0 before they open the dialog.
struct UserFormResultPair {
    int row = 0;
    int direction = 0;
};
UserFormResultPair& UserFormResult();

class UserForm {
public:
    struct Entry {
        QString text;
        int data = -1;  // the linked entry of the partner combo; the id of a master or mail client
    };
    struct Combo {
        std::vector<Entry> items;
        int index = -1;
        QString text;
        bool enabled = true;
        void clear() {
            items.clear();
            index = -1;
            text.clear();
        }
        int add(const QString& t, int data = -1) {
            items.push_back({t, data});
            return int(items.size()) - 1;
        }
        void select(int i);
        int selectedData() const { return index >= 0 && index < int(items.size()) ? items[size_t(index)].data : -1; }
    };
    struct Check {
        bool checked = false;
        bool enabled = true;
    };
    struct Holder {
        QString caption;
        QString tag;  // the folder's NodeKey, "" none
        bool enabled = true;
    };
    struct Picture {
        QString imageKey;  // "" the first image
        QString label;
    };

    enum Mode { kNew = 0, kUpdate = 1, kDelete = 2 };
    // The controls that ask for a look-up.
    enum Typed { kTypedFriendAddress, kTypedOwnAddress, kTypedFriendNick, kTypedOwnNick, kTypedMailer, kTypedMaster };
    static constexpr int kIdleTicks = 30;     // the tick after this one cancels
    static constexpr int kInputRepeat = 10;   // ticks a served control waits before it is served again

    // What the opener gives. Index 0 the friend, 1 the own side.
    struct Props {
        std::array<QString, 2> AcountName, NicName, PetName, PetKind;
        QString AllUserName;
        QString HTMLInfo;
        QString MailerNicName;
        int UserNo = 0;
        QString MailID;
        QString MailerID;  // accepted, not read
        QString AcountID;
        QString RecvTreeID, SendTreeID, UserTreeID;
        int EditMode = kNew;
        int Kind = 0;
        int DelMode = 0;
        int HtmlMode = 0;
        int MLInfo = 0;
        // The bare addresses the mail's header gave (opened for a mail):
        // text, which is stored as a pattern only when asked and answered yes.
        QStringList HeaderAddresses;
    };
    // The controls' state, which the window shows.
    struct Controls {
        QString caption;
        QString exeCaption;
        std::array<Combo, 2> AccComb, AliasComb;
        Combo MasterComb;   // data: the account id
        Combo MailerCombo;  // data: the MailerID
        std::array<Holder, 3> HolderINFO;
        std::array<bool, 2> MailModeOpt{true, false};
        bool mailModeEnabled = true;
        Check MLCheck, DelCheck, AutoHTMLCheck;
        std::array<Picture, 2> Image1;  // 0 the friend (right), 1 the own side (left)
        bool mailComEnabled = false;
        bool inputTimerOn = false;
    };

    explicit UserForm(UserFormLinks links = {});

    QString pGetAcountName(int i) const { return i == 0 || i == 1 ? props_.AcountName[size_t(i)] : QString(); }
    QString pGetNicName(int i) const { return i == 0 || i == 1 ? props_.NicName[size_t(i)] : QString(); }

    // Start_Com with the opener's properties: captions, populate, the idle
    // cancel armed.
    void Start(const Props& props);
    // The properties as the dialog now holds them (the direction switch and
    // the account button change them).
    const Props& props() const { return props_; }
    // What the window shows.
    const Controls& controls() const { return controls_; }

    // User actions.
    void AccCombChange(int i, const QString& text);
    void AccCombClick(int i, int index);
    void AliasCombChange(int i, const QString& text);
    void AliasCombClick(int i, int index);
    void MailerComboClick(int index);
    void MasterCombClick(int index);
    void HolderComClick(int k);
    void MLCheckClick(bool checked);
    void DelCheckClick(bool checked);
    void AutoHTMLCheckClick(bool checked);
    void MailModeOptClick(int i);
    void AcountComClick();
    void AddressComClick();
    void MailComClick();
    void HTMLComClick();
    void ExeClick();     // EXE_COM(0)
    void CancelClick();  // EXE_COM(1)
    void RestComClick();
    void MouseMove();    // over the form, its frame or a label
    void KeyDown();
    void WaitTimerTick();   // every 1000 ms
    void InputTimerTick();  // every 100 ms while inputTimerOn

    // The user search over the entries' pair (a piece of the live look-up).
    int UserRowFind(const QString& friendAddress, const QString& ownAddress, const QString& master,
                    const QString& friendPetKind, const QString& ownPetKind, const QString& mailerId) const;
    // Fills an address combo and its nickname combo from an address list.
    int SetAcountCombo(Combo& addresses, Combo& nicknames, const QString& list, const QString& selectAddress,
                       bool clearFirst) const;

    bool idleArmed() const { return armed_; }
    bool closed() const { return closed_; }
    bool petMode() const { return petMode_; }
    bool mailingListMode() const { return !addressEditing_; }
    int workingMode() const { return workMode_; }
    int newUserNo() const { return newUserNo_; }
    const std::array<QString, 4>& petInfo() const { return petInfo_; }
    // The control that should take the focus after a refusal: 0..3 AccComb /
    // AliasComb as Typed, 4 MailerCombo; -1 none.
    int focusControl() const { return focus_; }
    // The user row written (0 cancelled or deleted).
    int result() const { return result_; }
    // How often the look-up ran since the form was made.
    int lookupRuns() const { return lookupRuns_; }

private:
    // Start again from the properties held.
    void Restart();
    void Populate();
    void FillOwnList();
    void FillMasterList();
    void ApplyMailingList(bool on);
    void ShowFolders();
    void Disarm();
    void Close(int result);
    void RequestLookup(int control);
    void UserLookup(int trigger, bool first);
    QString SelectedMailerId() const;
    void SelectLinked(Combo& from, Combo& to);
    // The account dialog for the own or master address; the account row it saved, 0 none.
    int AcountOpen(bool fromButton);
    void Register();
    void Delete();
    bool Ask(const QString& question) const;
    // Whether the entry of side s may be stored: a header's address holding
    // pattern marks only when the family says yes to keeping it a pattern.
    bool HeaderPatternAccepted(int s, const QString& address);
    void Refuse(const QString& message, int focus);

    UserFormLinks links_;
    Props props_;
    Controls controls_;
    std::array<QString, 4> petInfo_;  // friend kind, friend name, own kind, own name
    bool petMode_ = false;
    bool addressEditing_ = true;
    std::array<bool, 2> loadedWildcard_{false, false};
    int newUserNo_ = 1;
    int workMode_ = kNew;
    int targetRow_ = 0;
    QString workMailId_;
    QString workHtml_;
    int direction_ = 0;
    bool populating_ = false;
    int typed_ = -1;
    int processed_ = -1;
    std::array<int, 6> counters_{};
    bool armed_ = false;
    int idleSeconds_ = 0;
    bool closed_ = false;
    int result_ = 0;
    int focus_ = -1;
    int lookupRuns_ = 0;
};

// The user table, the address book and the mail clients, or an empty table.
namespace UserTables {
Table& Users();
Table& Addresses();
Table& Mailers();
Table& Acounts();
// The address-book row of an address: equal ignoring case, never as a
// pattern (a book entry "*@example.jp" is no other address's entry); 0 none.
int BookRowOf(const QString& address);
// The mail-client row whose MailerID has the number id; 0 none.
int MailerRowOfId(int id);
}  // namespace UserTables
