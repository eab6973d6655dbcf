// The mail-check settings dialog's messages.
#pragma once

#include <QString>

namespace MailchkTexts {

// Not a message: accountChecked puts it in a row's optionTag while it undoes a refused uncheck,
// and tests for it.
inline const QString kPass = QStringLiteral("Pass");
inline const QString kStandardRowKept = QStringLiteral("送信に設定されている項目は非表示にはできません！");
inline const QString kNoSendAccount = QStringLiteral("送信で使用するアカントを設定してください！");
inline const QString kUnsaved =
    QStringLiteral("変更情報が更新されていません。\r\n変更をキャンセルして終了しますか？");

}  // namespace MailchkTexts
