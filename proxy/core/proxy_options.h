// The main program's options: read once at start, held in memory for the
// whole run (the settings dialogs change them there) and written back at the
// end.
#pragma once

#include <QString>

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
};

namespace ProxyOptionStore {

// The folder options, "/" appended when missing (default: the program folder).
// "DTALK使用" and "Wave使用".
void ReadSound(ProxyOptions& options);
void ReadFolders(ProxyOptions& options);
// "ポストペット自動返信" to "分割送信サイズ", in the order of the option table.
void ReadMain(ProxyOptions& options);
void ReadPopUpMode(ProxyOptions& options);
void ReadVirusScan(ProxyOptions& options);
void ReadPorts(ProxyOptions& options);
int ReadMailboxShown();

// The three groups the shut-down writes, each in its own order.
void SaveFirst(const ProxyOptions& options);
void SaveSecond(const ProxyOptions& options);
void SaveThird(const ProxyOptions& options);

// "Program状態": the state the last run left (1 = unclean end), and the mark.
int ReadProgramState();
void WriteProgramState(int state);

// The number the option text begins with, as the system's readers take it.
int LeadingInt(const QString& text);

}  // namespace ProxyOptionStore
