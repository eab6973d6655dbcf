// The lines between the main program (slot 0) and the socket engine (slot
// 3): commands, control words, session reports, requests and answers.
#pragma once

#include "foundation/channel/channel_words.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace SockProtocol {

// Session commands (field 0 of a SockCommand).
inline const QString CPOP3 = QStringLiteral("CPOP3");
inline const QString SPOP3 = QStringLiteral("SPOP3");
inline const QString CSMTP = QStringLiteral("CSMTP");
inline const QString SSMTP = QStringLiteral("SSMTP");

// Control words the engine takes, each compared as a prefix of this length
// without regard to case.
inline const QString WordQuit = QStringLiteral("QUIT");
inline const QString WordClose = QStringLiteral("CLOSE");
inline const QString WordActive = QStringLiteral("ACTIVE");
inline const QString WordRes = QStringLiteral("RES");
inline const QString WordUidlChkAnswer = QStringLiteral("UIDLCHK");
inline const QString WordMailChkAnswer = QStringLiteral("MAILCHK");

// What the main program sends.
inline const QString& Quit = ChannelWord::Quit;
inline const QString Close = QStringLiteral("Close");
inline const QString Ok = QStringLiteral("OK");
inline const QString Ng = QStringLiteral("NG");

// Engine lines.
inline const QString& Ack = ChannelWord::Ack;
inline const QString SingleEnd = QStringLiteral("SingleEnd");
inline const QString ReRise = QStringLiteral("ReRise");
inline const QString UidlSet = QStringLiteral("UidlSet");
inline const QString UidlChk = QStringLiteral("UidlChk");
inline const QString MailChk = QStringLiteral("MailChk");
inline const QString MAILNote = QStringLiteral("MAILNote");
inline const QString SENDNote = QStringLiteral("SENDNote");
// The request of a send session about to send a mail's end line
// ("EndLineChk", SockNo, account id, MSID, and the errno of the mail's mark
// made ready, "0" when it is). Only a main program that answers "RES" OK
// within kEndLineCheckWaitMs, and is not ending, can file the mail; without
// that answer, or without a ready mark, the end line never goes out.
inline const QString EndLineChk = QStringLiteral("EndLineChk");
inline const QString UserChk = QStringLiteral("UserChk");
inline const QString APOPChk = QStringLiteral("APOPChk");
inline const QString DELENote = QStringLiteral("DELENote");
inline const QString RenewReq = QStringLiteral("RenewReq");
inline const QString RECVNote = QStringLiteral("RECVNote");
// A notice answered by nobody: the local SMTP server is through with a
// mail it asked the main program to file ("RECVEnd", SockNo, the mail's
// temporary file as RECVNote named it, "OK" when the client was answered
// that the mail is taken, else "NG"), so the main program settles its filing.
inline const QString RECVEnd = QStringLiteral("RECVEnd");
// A notice answered by nobody: the local POP3 server refused a login
// unchecked ("LoginRefused", SockNo, user name, the client's local account).
inline const QString LoginRefused = QStringLiteral("LoginRefused");

// Log texts of the engine.
inline const QString LogSessionStart = QStringLiteral("%1開始");
inline const QString LogSessionEnd = QStringLiteral("%1終了\tUseTime=%2[sec]");
inline const QString LogNoFreeThread = QStringLiteral("スレッドに空きがありません");
// Logged for the log lines left out while the main program was slow to read them.
inline const QString LogLinesLeftOut = QStringLiteral("ログが多すぎるため %1 行を省略しました");
inline const QString LogServerClose = QStringLiteral("サーバーを終了します。");

// Logged for a kind the protocol names whose session is not built
// into this engine, and a command naming a work folder outside the station.
inline const QString LogKindMissing = QStringLiteral("%1: このセッション種別は使えません");
inline const QString LogWorkFolderRefused = QStringLiteral("%1: 作業フォルダーが不正です [%2]");

// Folders of the program folder where exchanged files may lie.
inline const QString EngineWorkFolderName = QStringLiteral("KivoSock/");
inline const QString SendBoxFolderName = QStringLiteral("送信/");

constexpr int kEngineSlot = SlotSock;
constexpr int kMaxSessions = 64;
constexpr int kMaxFields = 12;
constexpr int kRequestWaitMs = 15000;
// The filing of a fetched mail waits while the main program lives, but no
// longer than a provider keeps an idle connection (ten minutes at least):
// after that the DELE could not go anyway.
constexpr int kFilingWaitMs = 600000;
constexpr int kNetworkTimeoutMs = 30000;
// A main program silent this long before a mail's end line counts as dead.
constexpr int kEndLineCheckWaitMs = 5000;

// Option bits of a command and status bits of the reports.
constexpr int kOptionApop = 1;
constexpr int kOptionUidl = 2;
constexpr int kOptionPopBeforeSmtp = 8;
constexpr int kStatusLoggedIn = 4096;
constexpr int kStatusError = 32768;

enum SessionKind : int { KindCPOP3 = 0, KindSPOP3 = 1, KindCSMTP = 2, KindSSMTP = 3 };

enum FetchVerb : int { GET = 0, GETandDEL = 1, GETTop = 2, HORYU = 3, DEL = 4 };

// The fields of a SockCommand.
enum CommandField : int {
    FieldKind = 0, FieldLogList, FieldPort, FieldWorkFolder, FieldOptions, FieldListBox,
    FieldAccountId, FieldHost, FieldAccountName, FieldPassword, FieldLoginName,
};

enum class EngineControl { Quit, Close, Active, Res, UidlChkAnswer, MailChkAnswer, SessionCommand };

// Splits an incoming line at TAB into at most 12 fields; the twelfth keeps
// any further TABs.
QStringList SplitLine(const QString& line);

// TAB, CR, LF and NUL: inside a field they would make more fields, or more
// lines, of a line.
bool IsFieldBreak(QChar c);
bool HoldsFieldBreak(QStringView text);

// Every channel line with fields is built here (engine lines, companion
// records, the companions' requests and broadcasts): the fields joined by
// TAB, a field break inside a field replaced by a blank, so that no field can
// add fields or lines whatever its source (a subject may decode to any).
QString Line(const QStringList& fields);

// Which control word field 0 is, or a session command.
EngineControl ControlOf(const QString& field0);

// A number as the engine reads it: the leading decimal digits, 0 for none.
int Number(const QString& field);

// The verdict of an UIDLCHK answer (unknown word: GETTop) and of a MAILCHK
// answer (unknown word: HORYU).
FetchVerb UidlChkVerb(const QString& word);
FetchVerb MailChkVerb(const QString& word);

// Field 0 begins with one of the four session commands (case ignored).
bool IsSessionWord(const QString& field0);

// An accepting RES answer: the third field begins with "OK", case ignored.
bool ResAccepts(const QString& field2);

// "Active\t3".
QString EngineActiveLine();
// kind, "OK"/"NG", SockNo, account id, status.
QString StartReport(const QString& kindText, bool ok, int sockNo, const QString& accountId);
// kind, "SingleEnd", SockNo, account id, status, and after a reply that
// refused a send, that reply (its lines joined by blanks, its first
// kRefusalMaxChars characters: a line the main program takes whole).
constexpr int kRefusalMaxChars = 300;
QString EndReport(const QString& kindText, int sockNo, const QString& accountId, int status,
                  const QString& refusal = QString());
// "ReRise", kind, SockNo, port, the local account whose program holds the
// port (empty when none is known) and the loopback addresses it holds
// ("127.0.0.1", "::1", joined by "、"; empty when not known).
QString ReRiseLine(const QString& kindText, int sockNo, int port, const QString& holder = QString(),
                   const QString& addresses = QString());

// The copy of a line for any log: the password of a session command (field
// 9), of a "UserChk" request (field 3) and of a PASS command, and the digest
// of an "APOPChk" request (field 4) and of an APOP command, are shown as
// asterisks.
QString PasswordMasked(const QString& line);
inline const QString PasswordMask = QStringLiteral("****");

}  // namespace SockProtocol
