// What the family is told when a companion program cannot be started.
#pragma once

#include <QString>

namespace CompanionTexts {

// %1 what was asked, %2 the program's file name, %3 the folder looked in.
inline const QString kMissing =
    QStringLiteral("%1ができません。プログラム「%2」が見つからないため起動できません（%3）。");
// %1 what was asked, %2 the program's file name.
inline const QString kSilent =
    QStringLiteral("%1ができません。プログラム「%2」を起動しましたが応答がありません。");

// A companion's 読み上げ while speech is switched off: where it is turned on.
inline const QString kSpeechOff =
    QStringLiteral("読み上げは使わない設定になっています。\r\n"
                   "読み上げるには「メールチェック設定」の「音声」で\r\n"
                   "「Dtalkを使用する」にチェックを入れ、「確定」を押してください。\r\n"
                   "（「メールチェック設定」は、タスクトレイのアイコンを右クリックして出るメニューの\r\n"
                   "「ﾒｰﾙ環境設定」、またはメールボックスのメニュー「ﾌｧｲﾙ」→「設定」で開きます。）");

// What each companion was asked for, by slot.
inline const QString kAskView = QStringLiteral("メールの表示");
inline const QString kAskCompose = QStringLiteral("メールの作成");
inline const QString kAskSpeak = QStringLiteral("メールの読み上げ");
inline const QString kAskPopUp = QStringLiteral("新着メールの一覧表示");
inline const QString kAskFace = QStringLiteral("顔文字の表示");
inline const QString kAskPetSwitch = QStringLiteral("ペットの切り替え");
inline const QString kAskPet = QStringLiteral("デスクトップペットの表示");

}  // namespace CompanionTexts
