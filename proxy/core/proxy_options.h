// Reading and writing the main program's options (MainOptions::Current):
// read once at start, written back at the end.
#pragma once

#include "maillib/companions/main_options.h"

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
void ReadPorts(ProxyOptions& options);
int ReadMailboxShown();
// "未処理メール処理モード" and "気ままなペット使用フラグ", which the main
// program reads but does not write back (0 when missing or not a number).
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
