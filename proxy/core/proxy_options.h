// Reading and writing the main program's options (MainOptions::Current):
// read once at start, written back at the end.
#pragma once

#include "maillib/companions/main_options.h"

#include <QList>
#include <QString>

namespace ProxyOptionStore {

// The folder options, "/" appended when missing (default: the program folder).
// "DTALK使用" and "Wave使用".
void ReadSound(ProxyOptions& options);
void ReadFolders(ProxyOptions& options);
// "ポストペット自動返信" to "分割送信サイズ", in the order of the option table.
void ReadMain(ProxyOptions& options);
void ReadPopUpMode(ProxyOptions& options);
void ReadVirusScan(ProxyOptions& options);
// A stored local server port outside 1 to 65535: its key, its text and the
// port that serves instead.
struct PortRefusal {
    QString key;
    QString value;
    int port = 0;
};
// "SMTPポート番号" and "POP3ポート番号"; 0 or none reads as 25 and 110. A
// value outside 1 to 65535 is refused, never cut to 16 bits: the default
// serves and the refusal is in the result.
QList<PortRefusal> ReadPorts(ProxyOptions& options);
int ReadMailboxShown();
// The mailbox window's options of section "TreeForm" (the packed-mail and
// no-user modes, the desktop pet), read before the start-up's settings
// dialog may edit them; the mailbox window writes them back at its end.
void ReadMailboxOptions(ProxyOptions& options);

// The three groups the shut-down writes, each in its own order.
void SaveFirst(const ProxyOptions& options);
void SaveSecond(const ProxyOptions& options);
void SaveThird(const ProxyOptions& options);

// "Program状態": the state the last run left (1 = unclean end), and the mark.
int ReadProgramState();
void WriteProgramState(int state);

// The number the option text begins with, as the settings readers take it.
int LeadingInt(const QString& text);

}  // namespace ProxyOptionStore
