// The spam lists dialog's messages.
#pragma once

#include <QString>

namespace MeiwakuTexts {

inline const QString kRegistered = QStringLiteral("既に登録されています。");
inline const QString kTurnOn =
    QStringLiteral("迷惑メールチェックを行わないモードになっています。\r\n迷惑メールチェックを有効にしますか？");

}  // namespace MeiwakuTexts
