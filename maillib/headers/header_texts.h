// Literal texts of the header readers and writers, in one place.
#pragma once

namespace MailEasyOutModule::Texts {

// Field names, with their colon.
inline constexpr char16_t kDate[] = u"Date:";
inline constexpr char16_t kSubject[] = u"Subject:";
inline constexpr char16_t kFrom[] = u"From:";
inline constexpr char16_t kReplyTo[] = u"Reply-To:";
inline constexpr char16_t kTo[] = u"To:";
inline constexpr char16_t kCc[] = u"Cc:";
inline constexpr char16_t kDeliveredTo[] = u"Delivered-To:";
inline constexpr char16_t kContentType[] = u"Content-Type:";
// The pseudo field of HeaderTextGet that stands for all To, then all Cc.
inline constexpr char16_t kToCc[] = u"tocc:";
inline constexpr char16_t kMessagePartial[] = u"message/partial";

// The header summary above a mail.
inline constexpr char16_t kSummaryTitle[] = u"ﾀｲﾄﾙ　： ";
inline constexpr char16_t kSummaryFrom[] = u"差出人： ";
inline constexpr char16_t kSummaryReceived[] = u"受信時間： ";
inline constexpr char16_t kSummaryTo[] = u"宛　先： ";
inline constexpr char16_t kSummaryCc[] = u"　Ｃｃ： ";
inline constexpr char16_t kSummaryNoTo[] = u"登録されていません";
inline constexpr char16_t kSummaryNameSeparator[] = u"，";
inline constexpr int kSummaryNamesPerLine = 5;

}  // namespace MailEasyOutModule::Texts

namespace MailBaseModule::Texts {

inline constexpr char16_t kDateHeader[] = u"Date:";
inline constexpr char16_t kMessageIdHead[] = u"Message-Id: <";
inline constexpr char16_t kZoneJst[] = u"JST";
inline constexpr char16_t kZoneGmt[] = u"GMT";

// The known-mailer file and its built-in rows: kind, program, title part.
inline constexpr char16_t kKnownMailerFile[] = u"mailer.inf";
struct BuiltInMailer {
    const char16_t* kind;
    const char16_t* program;
    const char16_t* titlePart;
};
inline constexpr BuiltInMailer kBuiltInMailers[] = {
    {u"0", u"msimn.exe", u"Outlook"},    {u"1", u"PostPet.exe", u"PostPet("},
    {u"1", u"PostPet20.exe", u"PostPet("}, {u"0", u"almail.exe", u"AL-Mail"},
    {u"0", u"Rebecca.EXE", u"Becky!"},
    // The mail clients of a Linux desktop; mutt's title is its terminal's.
    {u"0", u"thunderbird", u"Thunderbird"}, {u"0", u"evolution", u"Evolution"},
    {u"0", u"claws-mail", u"Claws Mail"},   {u"0", u"sylpheed", u"Sylpheed"},
    {u"0", u"kmail", u"KMail"},             {u"0", u"geary", u"Geary"},
    {u"0", u"mutt", u"Mutt"},
};

}  // namespace MailBaseModule::Texts
