// What the settings dialogs ask of the rest of the station: the message
// boxes, the beep, the sounds and the parts that take up a new option at
// once. The station's wiring fills them; tests record them. An empty call
// does nothing (a question then gets its default button).
#pragma once

#include <QString>

#include <functional>

struct SettingsCalls {
    std::function<void()> beep;
    // MsgOk: the text and the icon, modal, no time-out.
    std::function<void(const QString& text, int icon)> msgOk;
    // MsgYesNo with a default button (1 yes, 2 no), centred: 6 yes, 7 no.
    std::function<int(const QString& text, int defaultButton, int icon)> msgYesNo;
    std::function<void(int event)> playEventSound;

    // Page 0: the default mail program (true: this program's own commands,
    // false: the ones registered before it took over), the log window's
    // per-account menu, the pop-up button of the main toolbar, the count of
    // the folder shown in the mailbox window.
    std::function<void(bool own)> defaultMailerApply;
    std::function<void()> logMenuRebuild;
    std::function<void(bool enabled)> popUpButtonEnable;
    std::function<void()> mailBoxCountRefresh;
    // Page 1: the connection state and the check clock follow the new mode.
    std::function<void()> dialUpStateChk;
    std::function<void(const QString& mode, int minutes, int waitFirst)> intervalTimerSet;
    // After 確定 of any page: the options are written now, so that a settings
    // file that cannot be written is told while the family can still act.
    std::function<void()> optionsSave;
    // Page 3: plays a WAV file now (試聴), and the open-file dialog for a WAV
    // file in a start folder ("" when cancelled).
    std::function<void(const QString& path)> playFile;
    std::function<QString(const QString& folder)> chooseWavFile;

    // The local servers: a listener's connection number (-1 none), the
    // "Close" line for one, and the start command on a port.
    std::function<int(bool smtp)> listenerNumber;
    std::function<void(int connection)> listenerClose;
    std::function<void(bool smtp, int port)> serverStart;
    // Closes the message box that is open; shows a notice with a time-out
    // in seconds (modeless).
    std::function<void()> closeMsgForms;
    std::function<void(const QString& text, int icon, int timeoutSeconds)> notice;

    // Tells the desktop pet: the bit set, the size factor, the position
    // mode, the roaming and flicker switches and the kind.
    std::function<void(int mask, double size, int place, int roaming, int flicker, const QString& kind)>
        wandrelNotice;

    // The dialogs the pages open.
    std::function<void()> openServerSet;
    std::function<void()> openPetSet;
    std::function<void()> openSpamLists;
    // The spam lists opened from a mail (its subject and bare sender).
    std::function<void(const QString& subject, const QString& sender)> openSpamListsFor;
    // The column chooser of a list kind.
    std::function<void(int listKind)> openColumns;
    // The ports dialog for a conflict: mode 0 POP3, 1 SMTP; modeless.
    std::function<void(int mode)> openServerSetFor;

    void Beep() const;
    void MsgOk(const QString& text, int icon) const;
    int MsgYesNo(const QString& text, int defaultButton, int icon) const;
    void PlayEventSound(int event) const;
};

namespace SettingsNumbers {

// The number a field's text begins with, as the settings readers take it:
// leading blanks, a sign, digits and one decimal point; 0 for none.
double NumericValue(const QString& text);
// NumericValue to the nearest whole number (halves to even), clamped to the
// 32-bit range.
qint64 RoundedValue(const QString& text);

}  // namespace SettingsNumbers
