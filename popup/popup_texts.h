// The pop-up notifier's own texts: its settings, captions, menu entries,
// tool bar and the words of the lines it sends and takes.
#pragma once

#include <QString>

namespace PopUpTexts {

// Settings: the main program's application keeps the shared ones.
inline const QString kApp = QStringLiteral("QOR_POPUP");
inline const QString kSection = QStringLiteral("POP_Form");
inline const QString kKeyQuickView = QStringLiteral("簡易表示モード");
inline const QString kKeyTopMost = QStringLiteral("TOP表示モード ");  // the blank belongs to the key
// The settings file's lines cannot keep a blank at a key's end: the key as
// it is stored.
inline const QString kKeyTopMostStored = kKeyTopMost.trimmed();
inline const QString kKeySeparator = QStringLiteral("セパレータVPos");
inline const QString kKeyToolBar = QStringLiteral("ツールバー表示モード");
inline const QString kKeyStatusBar = QStringLiteral("ステータスバー表示モード");
inline const QString kKeyMailColumns = QStringLiteral("メール表示項目");
inline const QString kKeyMailOrder = QStringLiteral("メール列表示順番");
inline const QString kKeySpamColumns = QStringLiteral("迷惑メール表示項目");
inline const QString kKeySpamOrder = QStringLiteral("迷惑メール列表示順番");
inline const QString kKeyViewStyle = QStringLiteral("ポップアップ表示モード");
inline const QString kDefaultColumns = QStringLiteral("111");
// The main program's housekeeping settings, read only.
inline const QString kProxySection = QStringLiteral("ProxyForm");
inline const QString kKeyHousekeep[3] = {QStringLiteral("未開封メールの処理"), QStringLiteral("圧縮処理"),
                                         QStringLiteral("削除処理")};
inline const QString kHousekeepDefaults[3] = {QStringLiteral("10"), QStringLiteral("130"), QStringLiteral("110")};

// Caption.
inline const QString kTag = QStringLiteral("メール表示");
inline const QString kListTitles[4] = {QStringLiteral("受信"), QStringLiteral("受信済"), QStringLiteral("送信"),
                                       QStringLiteral("送信済")};
inline const QString kUserDefinedTitle = QStringLiteral("ユーザ定義");
inline const QString kMailWord = QStringLiteral("メール");
inline const QString kCountOpen = QStringLiteral("表示[");
inline const QString kCountClose = QStringLiteral("件] ");

// Letters of the main program's lines (compared exactly).
constexpr char16_t kLetterPopUp = u'P';
constexpr char16_t kLetterAll = u'A';
constexpr char16_t kLetterQuit = u'Q';

// "All" command words (upper-cased before comparing) and SET's sub-commands.
inline const QString kRecvStart = QStringLiteral("RS");
inline const QString kRecvEnd = QStringLiteral("RE");
inline const QString kSendStart = QStringLiteral("SS");
inline const QString kSendEnd = QStringLiteral("SE");
inline const QString kRemove = QStringLiteral("RM");
inline const QString kReflesh = QStringLiteral("REFLESH");
inline const QString kSet = QStringLiteral("SET");
inline const QString kSetDate = QStringLiteral("DATE");
inline const QString kSetDigest = QStringLiteral("DIGEST");
inline const QString kSetHtml = QStringLiteral("HTML");

// Words of the requests to the main program.
inline const QString kReq = QStringLiteral("REQ");
inline const QString kSetDateWord = QStringLiteral("SetDate");
inline const QString kJoin = QStringLiteral("Join");
inline const QString kHtml = QStringLiteral("HTML");
inline const QString kExec = QStringLiteral("Exec");
inline const QString kMailer = QStringLiteral("Mailer");
inline const QString kUser = QStringLiteral("User");
inline const QString kMove = QStringLiteral("Move");
inline const QString kDel = QStringLiteral("Del");
inline const QString kPrint = QStringLiteral("Print");
inline const QString kRecv = QStringLiteral("Recv");
inline const QString kSend = QStringLiteral("Send");
inline const QString kChange = QStringLiteral("Change");
inline const QString kMeiWaku = QStringLiteral("MeiWaku");

// The held-mail states the spam menu sets: 保存設定, ﾒｰﾙ獲得設定, ﾒｰﾙ削除設定.
inline const QString kSpamStates[3] = {QStringLiteral("保留中"), QStringLiteral("取込待"), QStringLiteral("削除待")};

// Message boxes.
inline const QString kMultiRefusal = QStringLiteral("複数選択できるのは、タイトル読上げのみです。");
inline const QString kNoticeTitle = QStringLiteral("確認");

// Header texts (digests) of a row.
inline const QString kDigestTitle = QStringLiteral("ﾀｲﾄﾙ　： ");
inline const QString kDigestFrom = QStringLiteral("差出人： ");
inline const QString kDigestDate = QStringLiteral("    受信時間： ");
inline const QString kDigestTo = QStringLiteral("宛　先： ");
inline const QString kDigestCc = QStringLiteral("　Ｃｃ： ");
inline const QString kDigestNoTo = QStringLiteral("登録されていません");

// Tool bar keys and tips.
inline const QString kKeyTopBack = QStringLiteral("TOPBACK");
inline const QString kKeyMailRecv = QStringLiteral("MAILRECV");
inline const QString kKeyMailSend = QStringLiteral("MAILSEND");
inline const QString kKeyReflesh = QStringLiteral("REFLESH");
inline const QString kKeySet = QStringLiteral("SET");
inline const QString kKeyIcon = QStringLiteral("ICON");
inline const QString kKeyList = QStringLiteral("LIST");
inline const QString kKeyDetail = QStringLiteral("DETAIL");
inline const QString kKeyEnd = QStringLiteral("END");
inline const QString kPicFront = QStringLiteral("FRONT");
inline const QString kPicBack = QStringLiteral("BACK");
inline const QString kTipFront = QStringLiteral("TOP表示にする。");
inline const QString kTipBack = QStringLiteral("TOP表示を解除する。");
inline const QString kTipRecv = QStringLiteral("メールを受信する");
inline const QString kTipSend = QStringLiteral("メールを送信する");
inline const QString kTipReflesh = QStringLiteral("更新");
inline const QString kTipSet = QStringLiteral("設定画面を表示");
inline const QString kTipIcon = QStringLiteral("アイコン表示");
inline const QString kTipList = QStringLiteral("リスト表示");
inline const QString kTipDetail = QStringLiteral("詳細表示");
inline const QString kTipEnd = QStringLiteral("終了");

// The tool bar's picture file (program folder).
inline const QString kImageFile = QStringLiteral("POPUPImage.ini");

// Menus of the pop-up window.
inline const QString kMenuMail = QStringLiteral("メール操作");
inline const QString kMenuSpam = QStringLiteral("迷惑ﾒｰﾙ");
inline const QString kMenuOut[4] = {QStringLiteral("ﾒｰﾙ表示(&A)"), QStringLiteral("ﾒｰﾙ新規(&N)"),
                                    QStringLiteral("ﾒｰﾙ返信(&R)"), QStringLiteral("ﾒｰﾙ転送(&F)")};
inline const QString kMenuJoin = QStringLiteral("ﾒｰﾙ結合(&P)");
inline const QString kMenuSpeak = QStringLiteral("ﾒｰﾙ情報読上げ(&S)");
inline const QString kMenuCom[4] = {QStringLiteral("ﾒｰﾗｰ起動(&M)"), QStringLiteral("ﾕｰｻﾞｰ登録(&U)"),
                                    QStringLiteral("受信済みへ(&M)"), QStringLiteral("削除(&D)")};
inline const QString kMenuChg[4] = {QStringLiteral("受信ﾒｰﾙ表示(&1)"), QStringLiteral("受信済ﾒｰﾙ表示(&2)"),
                                    QStringLiteral("送信ﾒｰﾙ表示(&3)"), QStringLiteral("送信済ﾒｰﾙ表示(&4)")};
inline const QString kMenuToolBar = QStringLiteral("ﾂｰﾙﾊﾞｰ表示");
inline const QString kMenuStatusBar = QStringLiteral("ｽﾃｰﾀｽﾊﾞｰ表示");
inline const QString kMenuQuickView = QStringLiteral("簡易表示");
inline const QString kMenuSpamChg[3] = {QStringLiteral("保存設定(&K)"), QStringLiteral("ﾒｰﾙ獲得設定(&G)"),
                                        QStringLiteral("ﾒｰﾙ削除設定(&D)")};

}  // namespace PopUpTexts
