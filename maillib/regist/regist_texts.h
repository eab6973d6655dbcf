// Literal texts of mail registration, in one place.
#pragma once

namespace MailModule::Texts {

// Box names in messages, by MailBox number 0 to 6; any other number "その他".
inline constexpr const char16_t* kBoxNames[] = {
    u"受信", u"受信済", u"送信", u"送信済", u"圧縮保存", u"削除", u"メモ帳",
};
inline constexpr char16_t kOtherBoxName[] = u"その他";

inline constexpr char16_t kLzh[] = u".lzh";
inline constexpr char16_t kDateLineHead[] = u"Date: ";
inline constexpr char16_t kMessageIdField[] = u"Message-Id:";
inline constexpr char16_t kXMailer[] = u"X-Mailer:";
inline constexpr char16_t kBoundaryParam[] = u"Boundary=";
inline constexpr char16_t kIdParam[] = u"id=";
inline constexpr char16_t kNumberParam[] = u"number=";
inline constexpr char16_t kTotalParam[] = u"total=";
inline constexpr char16_t kMultipart[] = u"multipart";

// The duplicate message (a box with "確認" and "ｷｬﾝｾﾙ(C)").
inline constexpr char16_t kDupFileHead[] = u"ファイル名：【";
inline constexpr char16_t kDupTitleHead[] = u"タイトル　：【";
inline constexpr char16_t kDupClose[] = u"】";
inline constexpr char16_t kDupBoxHead[] = u"は、既に【";
inline constexpr char16_t kDupBoxTail[] = u"】に登録されていますので、インポートできません。";
inline constexpr char16_t kButtonConfirm[] = u"確認";
inline constexpr char16_t kButtonCancel[] = u"ｷｬﾝｾﾙ(C)";

// Direction and confirmation.
inline constexpr char16_t kDirectionSend[] = u"送信";
inline constexpr char16_t kDirectionReceive[] = u"受信";
inline constexpr char16_t kOtherDirectionHead[] = u"このメールは";
inline constexpr char16_t kOtherDirectionTail[] = u"メールと思われますので、登録できません！";
inline constexpr char16_t kUseMemoBox[] = u"メモ帳に登録して確認してください";
inline constexpr char16_t kRegisterAsk[] = u"上記のメールを登録しますか？";
inline constexpr char16_t kOverwriteAsk[] = u"既にメールが存在しますが、上書きしますか？";

// The four-line summary.
inline constexpr char16_t kSummaryTitle[] = u"タイトル：【";
inline constexpr char16_t kSummaryTitleClose[] = u"】";
inline constexpr char16_t kSummaryDate[] = u"日付　　：";
inline constexpr char16_t kSummaryFrom[] = u"差出人　：";
inline constexpr char16_t kSummaryTo[] = u"宛先　　：";
inline constexpr char16_t kSummaryNone[] = u"未登録";
inline constexpr char16_t kSummaryCut[] = u"･･･";
inline constexpr int kSummarySubjectMax = 50;
inline constexpr int kSummaryToMax = 30;
inline constexpr int kSummaryPad = 10;

// Refusals that are reported instead of deleting a source file.
inline constexpr char16_t kRefusedNoSender[] = u"差出人のないメールは登録できません：";
inline constexpr char16_t kRefusedUnreadable[] = u"メールファイルを読めません：";
inline constexpr char16_t kRefusedNotStored[] = u"メールを保存できません：";

// The setting that switches the PostPet automatic reply on (section ProxyForm).
inline constexpr char16_t kSettingAutoReply[] = u"ポストペット自動返信";

}  // namespace MailModule::Texts
