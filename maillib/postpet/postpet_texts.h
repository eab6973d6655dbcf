// Literal texts of PostPet mail, in one place.
#pragma once

namespace PostPetTexts {

inline constexpr char kPetPartType[] = "application/x-postpet";
inline constexpr char kBoundaryDashes[] = "--";

// The automatic reply.
inline constexpr char16_t kReplyTitle[] = u"ひみつ日記（自動返信）";
inline constexpr char16_t kReplyMark[] = u"X-PostPet-Message: 1";
inline constexpr char16_t kNoticeLine1[] = u"このメールは自動返信です。";
inline constexpr char16_t kNoticeLine2[] = u"後で削除してください！";
inline constexpr char16_t kReplyState[] = u"P";
inline constexpr char16_t kUnreadState[] = u"未";
inline constexpr char16_t kNoOriginalBox[] = u" 0";

// Header fields the reply takes (exact case, anywhere in a line).
inline constexpr char16_t kMessageId[] = u"Message-Id:";
inline constexpr char16_t kFrom[] = u"From:";
inline constexpr char16_t kTo[] = u"To:";
inline constexpr char16_t kSubject[] = u"Subject:";
inline constexpr char16_t kFromLineHead[] = u"From: ";
inline constexpr char16_t kToLineHead[] = u"To: ";
inline constexpr char16_t kSubjectLineHead[] = u"Subject: ";
inline constexpr char16_t kTextPlain[] = u"text/plain";

// Titles of pet diaries.
inline constexpr char16_t kDiary[] = u"ひみつ日記";
inline constexpr char16_t kAutoReply[] = u"自動返信";
inline constexpr int kDiaryFlag = 16;
inline constexpr int kAutoReplyDiaryFlag = 32;

}  // namespace PostPetTexts
