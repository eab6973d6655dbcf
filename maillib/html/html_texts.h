// Literal texts of the text-to-HTML renderer, in one place.
#pragma once

namespace HtmlChngeModule::Texts {

// The 50 characters that the letter codes "A".."Z", "a".."x" stand for.
inline constexpr char16_t kMarkAlphabet[] =
    u"■□◆◇●○◎★☆▼※§。．.()（）「」<>＜＞[]［］【】《》『』～┏┃┗━┓┛┌│└─┐┘第項";

// The digit codes "1".."9": the character shown and its description.
inline constexpr char16_t kSpecialMarks[9][2] = {u"　", u" ", u"\t", u"１", u"1",
                                                 u"Ⅰ", u"①", u"一", u"ⅰ"};
inline constexpr const char16_t* kSpecialDescriptions[9] = {
    u"全角スペース",    u"半角スペース",   u"タブコード",
    u"全角１,２,３,･･･", u"半角1,2,3,･･･", u"Ⅰ,Ⅱ,Ⅲ,･･･",
    u"①,②,③,･･･",     u"一,二,三,･･･",   u"ⅰ,ⅱ,ⅲ,･･･"};

// The kanji numerals of series 4, 一 to 十.
inline constexpr char16_t kKanjiNumerals[] = u"一二三四五六七八九十";

// The default definition (ChannelWord::DefaultHtmlInfo): line starts
// ■◆●◎★▼┏┃┗┌│└, full-width space, space, TAB; line ends 。．.)）」; headings
// >＞§■◆●◎★▼【《, the series ①, "１", the series 1, Ⅰ, ⅰ and 一; trim off, the
// other switches on, rules of 10 characters.

inline constexpr char16_t kSectionSeparator = u'+';

// A page made from a text mail that could not be written; the path and the
// cause follow.
inline constexpr char16_t kHtmlNotSaved[] = u"HTMLファイルを保存できません：";

// The template file, and the line that starts its next part.
inline constexpr char16_t kTemplateFileName[] = u"Template.html";
inline constexpr char16_t kTemplateSeparator[] = u"----------";

// The parts used when there is no template file.
inline constexpr const char16_t* kBuiltInTemplate[6] = {
    u"<HTML><HEAD><TITLE>\r\n",
    u"</TITLE></HEAD><BODY BGCOLOR=\"#FFFFFF\">\r\n",
    u"\r\n",
    u"\r\n",
    u"<HR SIZE=\"1\"><BR>",
    u"</BODY></HTML>\r\n"};

// Link markup.
inline constexpr char16_t kWebScheme[] = u"http://";
inline constexpr char16_t kSecureWebScheme[] = u"https://";
inline constexpr char16_t kMailto[] = u"mailto:";
inline constexpr char16_t kBreak[] = u"<BR>";
inline constexpr char16_t kContentsAnchor[] = u"LInksItem";
inline constexpr char16_t kHeadingAnchor[] = u"Link";
inline constexpr char16_t kBackLinkText[] = u"戻る";
inline constexpr char16_t kLinkTarget[] = u"top";

}  // namespace HtmlChngeModule::Texts
