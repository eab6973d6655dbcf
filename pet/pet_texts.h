// The desktop pet's own texts: the request words it sends, its menu, its
// farewells and greetings, and the names it looks for on disk.
#pragma once

#include <QString>
#include <QStringList>

namespace PetTexts {

// The first word of every line the pet sends and takes.
inline const QString kWord = QStringLiteral("Wandrel");

// Request words, by request number 0 to 4.
inline const QStringList kRequestWords = {QStringLiteral("SET"), QStringLiteral("MAILSEND"),
                                          QStringLiteral("POPUPREQ"), QStringLiteral("DETAILREQ"),
                                          QStringLiteral("ENDREQ")};

// Told to the main program as the pet says that it cannot be shown: the
// station starts it no more for mail until the family switches it on.
inline const QString kCannotShowWord = QStringLiteral("CANNOTSHOW");

// The motion files lie in this sub-folder of the pet folder.
inline const QString kPluginFolder = QStringLiteral("プラグインフォルダ/");
inline const QString kMotionExtension = QStringLiteral(".pmo");

// The menu: its title, then the entries.
inline const QString kMenuTitle = QStringLiteral("なにか用ですか？");
inline const QStringList kMenuEntries = {
    QStringLiteral("なんでもない"),     QStringLiteral("メールを書く"),     QStringLiteral("受信メール表示"),
    QStringLiteral("受信済メール表示"), QStringLiteral("送信メール表示"),   QStringLiteral("送信済メール表示"),
    QStringLiteral("詳細画面表示"),     QStringLiteral("ペットの設定"),     QStringLiteral("ペットを部屋に帰す"),
    QStringLiteral("KivoMail終了")};

// Farewells.
inline const QString kFarewellDefault = QStringLiteral("マタネェ　~(≧◇≦)/゛゛゛゛ヾ");
inline const QStringList kFarewellCute = {QStringLiteral("ヘ(^^ヘ))))... ...((((ノ^^)ノ ウヒョヒョ"),
                                          QStringLiteral("可愛かったでしょうσ（⌒ー⌒）"),
                                          QStringLiteral("きゃっきゃo（＾-＾　）o（　＾-＾）oきゃっきゃ")};
inline const QStringList kFarewellSad = {QStringLiteral("グスグス （＞＜。）。。"), QStringLiteral("もうおわりなの？")};
inline const QStringList kFarewellCup = {QStringLiteral("最後に・・・( ^.^)_U　一杯どう？")};
inline const QStringList kFarewellLaugh = {QStringLiteral("ブハハハハ (≧∇≦)人(≧∇≦) ブハハハ"),
                                           QStringLiteral("また、遊んでね！")};

// Greetings by the hour.
inline const QString kGreetNight = QStringLiteral("おやすみなさい");
inline const QString kGreetLate = QStringLiteral("いつまで起きてるんだはやく寝ろ（笑）");
inline const QString kGreetMorning = QStringLiteral("これからお仕事ですか？");
inline const QString kGreetDay = QStringLiteral("楽しめましたか？");
inline const QString kGreetEvening = QStringLiteral("ごはんちゃんと食べた？");
inline const QString kGreetTv = QStringLiteral("テレビも見ずにご苦労さま");

// Lines of a balloon message are joined by CR LF.
inline const QString kLineBreak = QStringLiteral("\r\n");

// The balloon's font.
inline const QString kBalloonFont = QStringLiteral("ＭＳ ゴシック");

// Said when the motion files give no picture: the pet's kind, the names of
// its motion files, their folder.
inline const QString kNoPicture = QStringLiteral(
    "ペット（%1）を表示できません。\r\n動きのファイル（%2*.pmo）から絵を取り出せませんでした。\r\nフォルダ：%3");

// Said when the pet's kind has no motion files in its folder: the pet's
// kind, the names looked for, the folder.
inline const QString kNoMotionFiles = QStringLiteral(
    "ペット（%1）を表示できません。\r\n動きのファイル（%2*.pmo）がありません。\r\nフォルダ：%3");

// Told on standard error when a motion file cannot be read.
inline const QString kBrokenMotionFile = QStringLiteral("Wandrel: %1: %2");

}  // namespace PetTexts
