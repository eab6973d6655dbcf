// The texts of the reader's window.
#pragma once

#include <QString>

namespace SpeechWindowTexts {

inline const QString kTake = QStringLiteral("取り込み");
inline const QString kStart = QStringLiteral("開始");
inline const QString kStop = QStringLiteral("停止");
inline const QString kEnd = QStringLiteral("終了");
inline const QString kDetail = QStringLiteral("詳細設定");
inline const QString kVoiceFrame = QStringLiteral("音声");
// The place in the array is the voice's number, sent to Option1Click and compared with Option1.
inline const QString kVoices[] = {QStringLiteral("太郎"), QStringLiteral("花子"), QStringLiteral("ﾛﾎﾞ太郎"),
                                  QStringLiteral("ﾛﾎﾞ子")};
inline const QString kOtherFrame = QStringLiteral("その他");
// In the order of Check1: the window passes the place to Check1Click.
inline const QString kChecks[] = {QStringLiteral("ｴｺｰ"), QStringLiteral("ﾊｲﾄｰﾝ"), QStringLiteral("自動")};
// In the order of HScroll1, and of the maxima 9, 9 and 4 the window gives.
inline const QString kScrolls[] = {QStringLiteral("ﾎﾞﾘｭｰﾑ"), QStringLiteral("ｽﾋﾟｰﾄﾞ"), QStringLiteral("音色")};

}  // namespace SpeechWindowTexts
