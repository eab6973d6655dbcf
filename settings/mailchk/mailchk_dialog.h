// The mail-check settings dialog without its widgets: four pages, each with
// its own apply and revert and a changed mark, over the main program's
// options in memory. Page 0 the polled accounts, the standard account and the
// program switches; page 1 the check schedule, sending and the two sizes;
// page 2 the housekeeping rules; page 3 the sounds and "wavinfo.ini". The
// window shows the public state after every call; tests drive the calls.
#pragma once

#include "settings/mailchk/mailchk_calls.h"

#include <QString>

#include <vector>

struct ProxyOptions;
class Table;

struct MailchkAvailability {
    bool speech = false;        // the speech engine is registered
    bool mailScan = false;      // the virus scanner's mail scan is installed
    bool postPet = false;       // the PostPet client is installed
    bool pluginFolder = false;  // "プラグインフォルダ" lies in the program folder
};

namespace MailchkState {
// Set while the dialog is loaded; there is at most one.
extern bool Open;
// The last page + 1 when the dialog last closed; 0 before.
extern int ReopenPage;
}  // namespace MailchkState

class MailchkDialog {
public:
    static constexpr int kPages = 4;
    static constexpr int kIntervalMin = 1;
    static constexpr int kIntervalMax = 60;

    struct Check {
        bool checked = false;
        bool enabled = true;
    };
    struct AccountRow {
        QString caption;
        QString tag;         // the account id
        QString optionTag;   // "Pass" while a refused uncheck is undone
        bool checked = false;
        bool selected = false;  // the standard account
        bool optionEnabled = false;
        bool blue = false;
    };
    struct WavLine {
        QString text;
        int itemData = 0;  // the WAVID
        bool checked = false;
    };

    // accounts and wavList may be null (no rows); wavPath is where page 3
    // writes the sound table.
    MailchkDialog(ProxyOptions& options, Table* accounts, Table* wavList, QString wavPath, SettingsCalls calls,
                  MailchkAvailability available);
    ~MailchkDialog();
    MailchkDialog(const MailchkDialog&) = delete;
    MailchkDialog& operator=(const MailchkDialog&) = delete;

    // Start with the opener's tag (page + 1; 0 keeps the first page).
    void start(int tag);
    // 確定 and ｷｬﾝｾﾙ of a page.
    void apply(int page);
    void revert(int page);
    // 終了: true when the dialog may close (no unapplied page, or the user
    // chose to drop the edits); otherwise currentPage is the page to look at.
    bool finish();
    // The changed mark of a page; its two buttons are enabled exactly then.
    bool changed(int page) const { return changed_[page]; }

    int currentPage = 0;

    // Page 0.
    std::vector<AccountRow> rows;  // rows[0] is row 1
    Check postAuto, mailerDefault, mailerWhileRunning, virusScan, popUp, groupExpand, statusView, autoUser;
    bool petSetEnabled = false;
    void accountChecked(int index, bool checked);
    void accountSelected(int index);
    void switchClicked(Check& box, bool checked);
    void mailerDefaultClicked(bool checked);
    // ｻｰﾊﾞｰ設定 and 気ままなﾍﾟｯﾄ設定 (a beep while the pet dialog is open).
    void openServerSet();
    void openPetSet();

    // Page 1.
    bool automatic = false;
    Check alwaysOn, autoSend, spamCheck, partialCheck;
    bool intervalEnabled = false;  // slider, its text and up-down
    int sliderValue = 10;
    int upDownPosition = 10;
    QString intervalText;
    QString spamSizeText, partialSizeText;
    bool spamSizeEnabled = false, partialSizeEnabled = false;
    bool timerRunning = false;
    void modeChosen(bool automaticMode);
    void page1Clicked(Check& box, bool checked);
    void sliderMoved(int value);
    void intervalTyped(const QString& text);
    void upDownMoved(int position);
    // Every 300 ms: the slider follows the up-down.
    void timerTick();
    void sizeTyped(QString& field, const QString& text);
    // 詳細設定: the spam lists.
    void openSpamLists();

    // Page 2: rules 1 to 3 (index 0 unused) and row 4, the minutes.
    Check ruleCheck[4];
    QString dayText[5];
    bool rowEnabled[5] = {};
    Check outerMailerDelete, packedShown;
    int unownedChoice = 0;  // 0 to the packed box, 1 to the deleted box
    bool unownedEnabled = false;
    void ruleClicked(int i, bool checked);
    void dayTyped(int i, const QString& text);
    void page2Clicked(Check& box, bool checked);
    void unownedChosen(int choice);

    // Page 3.
    Check speech, wave;
    std::vector<WavLine> wavLines;
    int wavSelected = -1;
    bool wavListEnabled = true;
    void soundClicked(Check& box, bool checked);
    void wavLineChecked(int index, bool checked);
    void listen();
    void browse();

private:
    void mark(int page, bool state, bool forced = false);
    void fillPage(int page);
    void fill0();
    void fill1();
    void fill2();
    void fill3();
    void apply0();
    void apply1();
    void apply2();
    void apply3();
    void follow1();
    void follow2();
    QString wavFilePart(int index) const;

    ProxyOptions& options_;
    Table* accounts_;
    Table* wavList_;
    QString wavPath_;
    SettingsCalls calls_;
    MailchkAvailability available_;
    bool changed_[kPages] = {};
    bool filling_ = false;
};
