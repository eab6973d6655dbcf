// The main program's run state and its options, in the lowest layer that
// reads them (the launcher, the record senders, the row helpers, the header
// builder, the store). The main program reads the options at start-up, its
// settings dialogs change them in memory, and it writes them back at its end;
// any other program keeps the defaults.
#pragma once

#include "foundation/channel/channel_words.h"

#include <QString>
#include <QtGlobal>

namespace MainRun {

// What one run of the main program starts from; its start resets it whole.
struct RunState {
    // -1 from the start of the main program's start-up until companions left
    // from an earlier run were told to quit; then 0.
    qint16 startupPhase = 0;
    // 1 once the program has begun to end.
    qint16 endingFlag = 0;
    // The main program's window: searches for other windows start there (0: none).
    quint64 mainWindowHandle = 0;
};
RunState& State();

}  // namespace MainRun

namespace Companions {

// The main program's SlotState of every slot.
extern qint16 SlotStates[kChannelSlotCount];

}  // namespace Companions

// An age rule ("未開封メールの処理", "圧縮処理", "削除処理"): the first
// character switches it on, the rest is a number of days.
struct AgeRule {
    int on = 0;
    int days = 0;
};

namespace AgeRules {
AgeRule Parse(const QString& text);
// The on/off digit followed by the days ("1", 0 days -> "10").
QString Format(const AgeRule& rule);
}  // namespace AgeRules

struct ProxyOptions {
    int dtalk = 0;
    int wave = 1;
    QString attachDir;
    QString importDir;
    int postPetReply = 1;
    int mopsel = 1;
    QString standardAccount = QStringLiteral("0001");
    QString checkAccounts = QStringLiteral("0001");
    AgeRule unreadRule{1, 0};
    int unreadMoveMinutes = 10;
    double unreadMoveDays = 10.0 / 1440.0;
    int outerMailerDelete = 1;
    AgeRule packRule{1, 30};
    AgeRule eraseRule{1, 10};
    QString intervalMode = QStringLiteral("00");
    int intervalTime = 10;
    int kivoMailerMode = 1;
    int defaultMailerMode = 0;
    int smtpSendMode = 0;
    int groupExpand = 0;
    int statusMode = 0;
    int autoUser = 0;
    int spamMode = 0;
    float spamSize = 1024;
    int splitMode = 0;
    float splitSize = 1024;
    int popUpMode = 0;
    int virusScan = 0;
    int smtpPort = 25;
    int pop3Port = 110;
    int mailboxShown = 1;
    int logShown = 0;
    int topMost = 0;
    // The mailbox window's options (section "TreeForm", MailboxOptionStore):
    // "未処理メール処理モード" (1: mail of no user is deleted automatically),
    // "気ままなペット使用フラグ" (1: the desktop pet is in use), "圧縮メール表示
    // モード" (mail due for packing listed in the normal folders) and the
    // desktop pet's kind, size factor (a fraction), position mode (0 follows
    // the cursor, 1 to 4 a corner), roaming and flicker switches.
    int unownedDelete = 0;
    int petUse = 0;
    bool packedShown = false;
    QString petKind = QStringLiteral("BEAR");
    double petSize = 1;
    int petCursorMode = 4;
    int petTrainMode = 1;
    int petFlickerMode = 0;
};

namespace MainOptions {

// The one set of the main program's options: read at its start, changed in
// memory by its settings dialogs, written back at its end. Any other program
// keeps the defaults.
ProxyOptions& Current();

// "圧縮処理": the packing mode (its first character) and the days after it.
int PackMode();
int PackDays();
// "インターバルモード" character 2: always connected (no dial-up question).
bool AlwaysConnected();

}  // namespace MainOptions
