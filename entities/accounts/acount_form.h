// The account dialog's rules without its window: the caller sets the
// properties and calls Start; the window shows the controls' state, hands
// every user action to the matching method and closes when closed() is true.
// The account table (shared table 7) is read and written here.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

class Table;

// What the dialog asks of the desktop.
struct AcountFormLinks {
    std::function<void(const QString&)> notice;    // information box, modal, no time-out
    std::function<int(const QString&)> askYesNo;   // question, default No; 6 for Yes
    std::function<void()> beep;
    std::function<void(int)> eventSound;
    std::function<void(const QString&)> mailView;  // opens a stored mail in the viewer
};

class AcountForm {
public:
    struct Field {
        QString text;
        QStringList items;  // a drop-down's list
        bool enabled = true;
    };
    struct Check {
        bool checked = false;
        bool enabled = true;
    };
    struct Item {
        QString text;
        QString data;  // account id or MailerID
    };

    enum Mode { kNew = 0, kUpdate = 1, kChild = 2, kDelete = 3 };
    enum Box { kBoxMaster, kBoxPostPet, kBoxApop, kBoxOwnLogin, kBoxUidl, kBoxHeadersOnly, kBoxPbs, kBoxKeep };
    enum Comb { kCombSmtp, kCombPop3, kCombDomain, kCombUser, kCombPassword };
    static constexpr int kIdleTicks = 30;  // the tick after this one cancels

    explicit AcountForm(AcountFormLinks links = {});

    // Properties, set before Start.
    QString AcountID;
    QString AcountNicName;
    QString MailerNicName;
    int MailType = 0;
    int ASetUpMode = 0;
    QString MySMTPName, MyPOP3Name, MyDomainName, MyUserName;
    void setMyPOPbeforeSMTPtime(const QString& minutes);
    void setMyMailKeepDays(const QString& days);
    void MyAcountName(int flag, const QString& name);
    QString MailID;
    int EditMode = kNew;
    QString POP3PortNo, SMTPPortNo;

    // Fills the controls by the mode (the window shows itself afterwards).
    void Start();

    // The controls.
    QString caption = QStringLiteral("アカウント情報");
    QString exeCaption;
    std::array<Field, 5> InComb;
    std::vector<Item> masterItems;
    int masterIndex = -1;
    bool masterEnabled = true;
    bool masterTabFirst = false;
    Field NicText, AcountText;
    std::vector<Item> mailerItems;
    QString mailerText;
    bool mailerEnabled = true;
    QString petImageKey;
    std::array<Field, 2> PortText;
    std::array<Check, 8> OptionBox;
    Field PBSTime, MailKeepDays;
    bool mailComEnabled = false;

    // User actions.
    void InCombChange(int index, const QString& text);
    void OptionClick(int index, bool checked);
    void MasterClick(int index);
    void NicComboClick(int index);
    void NicTextChange(const QString& text);
    void AcountTextChange(const QString& text);
    void PortChange(int index, const QString& text);
    void PBSTimeChange(const QString& text);
    void MailKeepDaysChange(const QString& text);
    void MailComClick();
    void ExeClick();
    void CancelClick();
    void MouseMove();   // over the base frame or a label
    void TimerTick();   // every 1000 ms

    bool idleArmed() const { return armed_; }
    bool closed() const { return closed_; }
    // The 1-based account row written (for a delete the row it had); 0 when cancelled.
    int result() const { return result_; }
    int workingMode() const { return workMode_; }

private:
    void Fill();
    void ApplyOption(int index);
    void ApplyMasterRule();
    void ApplyPbsRule();
    void ApplyKeepRule();
    void SelectMaster(int index);
    void Disarm();
    void Close(int result);
    bool Refuse(const QString& message, bool withBeep);
    void Register();
    void Delete();
    int ChosenMasterId() const;
    QString ShownPassword(int comb, const QString& cell);
    Table& Acounts() const;

    AcountFormLinks links_;
    QString pbsProperty_ = QStringLiteral("15");
    QString keepProperty_ = QStringLiteral("1");
    int acountNameFlag_ = 0;
    QString acountName_;
    int workMode_ = kNew;
    int highestId_ = 0;
    int editedRow_ = 0;
    bool editedIsChild_ = false;
    bool filling_ = false;
    bool armed_ = false;
    int ticks_ = 0;
    bool closed_ = false;
    int result_ = 0;
    bool passwordUnopened_ = false;  // a kept password its key did not open
};
