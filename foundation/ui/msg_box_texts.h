// Texts of the message box, exactly as the family sees them.
#pragma once

#include <QString>

namespace MsgBoxTexts {

// The form caption, kept when the title is empty.
inline const QString kFormCaption = QStringLiteral("メッセージＢＯＸ");

// The title of every ready-made box.
inline const QString kDefaultTitle = QStringLiteral("確認");

// The form font.
inline const QString kFontFamily = QStringLiteral("ＭＳ ゴシック");

// The form name: its settings section, and what CloseMsgForms looks for.
inline const QString kFormName = QStringLiteral("MsgForm");

// Keys of the form image list, pictures 1 to 5.
inline const QString kImageStop = QStringLiteral("STOP");
inline const QString kImageQuestion = QStringLiteral("QUESTIOM");
inline const QString kImageCaution = QStringLiteral("CAUTION");
inline const QString kImageInformation = QStringLiteral("INFOMATION");
inline const QString kImageLt = QStringLiteral("lt");

// Button captions.
inline const QString kCaptionOk = QStringLiteral("OK");
inline const QString kCaptionYes = QStringLiteral("はい(Y)");
inline const QString kCaptionNo = QStringLiteral("いいえ(N)");
inline const QString kCaptionRunAll = QStringLiteral("全て実行(A)");
inline const QString kCaptionRun = QStringLiteral("実行(E)");
inline const QString kCaptionSkip = QStringLiteral("ｽｷｯﾌﾟ(S)");
inline const QString kCaptionCancel = QStringLiteral("ｷｬﾝｾﾙ(C)");

// Built around the verb of MsgVerbSkip.
inline const QString kVerbAllPrefix = QStringLiteral("全て");
inline const QString kVerbAllKey = QStringLiteral("(A)");
inline const QString kVerbKey = QStringLiteral("(E)");

// Words that give a caller-made caption the cancel or skip value.
inline const QString kWordCancel = QStringLiteral("ｷｬﾝｾﾙ");
inline const QString kWordSkip = QStringLiteral("ｽｷｯﾌﾟ");

}  // namespace MsgBoxTexts
