// The emoticon picker's own texts: file names, settings, captions, tool tips
// and messages.
#pragma once

#include <QString>

namespace FaceTexts {

inline const QString kFaceFile = QStringLiteral("5554.txt");
inline const QString kImageFile = QStringLiteral("FaceImage.ini");
inline const QString kPictureFolder = QStringLiteral("画像/");
// The third field of every line the picker writes.
inline const QString kFaceWord = QStringLiteral("顔文字");

inline const QString kSettingsApp = QStringLiteral("QOR_Face");
inline const QString kSettingsSection = QStringLiteral("FaceForm");
inline const QString kViewModeKey = QStringLiteral("リストビューモード");
inline const QString kFontSizeKey = QStringLiteral("フォントサイズ");
inline const QString kFileNameKey = QStringLiteral("ファイル名");

inline const QString kFormTag = QStringLiteral("顔文字");
inline const QString kListHint = QStringLiteral("ﾀﾞﾌﾞﾙｸﾘｯｸするとﾆｺﾆｺﾏｰｸがある場所に顔文字がｺﾋﾟｰされます");
inline const QString kTitleOpen = QStringLiteral("【");
inline const QString kTitleClose = QStringLiteral("】");
inline const QString kFaceBoxStart = QStringLiteral("顔文字");
inline const QString kReadingBoxStart = QStringLiteral("呼び名");

// A face file that could not be written: the path and the cause follow.
inline const QString kFaceFileNotSaved = QStringLiteral(
    "顔文字ファイルを保存できません。登録や削除は次の起動で元に戻ります。"
    "ディスクの空きと書き込みの権限を確かめてください：");

// The starter face file that could not be made: the path and the cause follow.
inline const QString kStarterNotWritten = QStringLiteral(
    "顔文字ファイルの見本を作成できません。ディスクの空きと書き込みの権限を確かめてください：");

inline const QString kDeleteQuestionHead = QStringLiteral("[");
inline const QString kDeleteQuestionTail = QStringLiteral("]を削除しますか？");
inline const QString kDeleteTitle = QStringLiteral("削除確認");

inline const QString kFileMenu = QStringLiteral("ﾌｧｲﾙ(&F)");
inline const QString kEndItem = QStringLiteral("終了(&X)");
// The target's window name, for the window manager's lists.
inline const QString kTargetTitle = QStringLiteral("ﾆｺﾆｺﾏｰｸ");
inline const QString kTargetTip = QStringLiteral("顔文字を代入したい場所に移動してください");
// Where no X display lets the target reach another program's window.
inline const QString kCannotPaste =
    QStringLiteral("この画面では顔文字を貼り付けられません。顔文字はクリップボードにコピーしてあります。");

// The font sizes offered.
inline const char* const kFontSizes[] = {"8", "9", "10", "12", "14", "16", "18"};

}  // namespace FaceTexts
