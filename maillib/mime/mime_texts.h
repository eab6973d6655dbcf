// Literal texts of the MIME scanner, the display files and the attachment
// helpers, in one place.
#pragma once

namespace MailEasyOutModule::MimeTexts {

// Header fields and parameters, as the field finders take them.
// Parameter names without "=": also read in the form name*=.
inline constexpr char16_t kBoundaryParam[] = u"Boundary";
inline constexpr char16_t kFileNameParam[] = u"filename";
inline constexpr char16_t kNameParam[] = u"name";
inline constexpr char16_t kContentType[] = u"Content-Type:";
inline constexpr char16_t kContentId[] = u"Content-ID:";
inline constexpr char16_t kTransferEncoding[] = u"Content-Transfer-Encoding:";
inline constexpr char16_t kXMailer[] = u"X-Mailer:";
inline constexpr char16_t kPostPet[] = u"PostPet";
inline constexpr char16_t kMultiPartPattern[] = u"multi*part";

// A message/rfc822 mail gets a boundary that never occurs, so it is shown whole.
inline constexpr char16_t kRfc822Boundary[] = u"＜Content-Type: message/rfc822 対策＞";

// Names given to parts.
inline constexpr char16_t kDummyFileName[] = u"DummyTmpFile";
inline constexpr char16_t kNoFileName[] = u"ファイル名が登録されていません。";
inline constexpr char16_t kAttachedMail[] = u"添付メール";
inline constexpr char16_t kAttachedMailExt[] = u".eml";

// The notice shown for a part of a split mail.
inline constexpr char16_t kPartialNotice[] = u"これは分割メールです。\r\n\tメールを結合してください！";

// A mail longer than its reader opens: its length, the bound (MB), its path.
inline constexpr char16_t kMailTooLarge[] =
    u"メールが大きすぎるため開けません（%1 MB。開けるのは %2 MB までのメールです）。\r\n%3";
// The last line of a view pane given only the head of a long text.
inline constexpr char16_t kBodyCut[] =
    u"\r\n（本文が長いため、ここまでを表示しています。全文は「ファイルとして保存」で保存できます。）\r\n";
inline constexpr char16_t kSourceCut[] = u"\r\n（メールが長いため、ここまでを表示しています。）\r\n";
// The first line of a text view shown instead of a page too long for the
// HTML view: the page's length and the bound, in MB.
inline constexpr char16_t kPageTooLong[] =
    u"（HTMLのページが大きいため（%1 MB）、テキストで表示しています。HTMLで表示するのは %2 MB までのページです。）\r\n";
// The first line of a text view shown instead of a page the browser was
// stopped drawing, naming the bound it passed: processor time, or memory
// (MB).
inline constexpr char16_t kPageStoppedBusy[] =
    u"（HTMLのページの表示が処理時間を使いすぎるため、表示を止めてテキストで表示しています。）\r\n";
inline constexpr char16_t kPageStoppedMemory[] =
    u"（HTMLのページの表示がメモリーを使いすぎるため（%1 MB 超）、表示を止めてテキストで表示しています。）\r\n";

// The first line of a part whose charset could not be read, shown as well as
// it can be: the charset it names, or none.
inline constexpr char16_t kCharsetUnread[] =
    u"（この部分の文字コード「%1」を読めないため、読める限りで表示しています。）\r\n";
inline constexpr char16_t kCharsetUnnamed[] =
    u"（この部分は文字コードが分からないため、読める限りで表示しています。）\r\n";

// Display files: the mail file name followed by these.
inline constexpr char16_t kTextExt[] = u".txt";
inline constexpr char16_t kHtmlExt[] = u".html";
inline constexpr char16_t kInfExt[] = u".inf";
inline constexpr char16_t kArchiveExt[] = u".lzh";
// Attachments of a mail go into WORK/ + mail file name + this.
inline constexpr char16_t kPartFolderExt[] = u".parts/";

// Opening an attachment without an associated program.
inline constexpr char16_t kNoAssocPrompt[] =
    u"関連付けられたアプリケーションが見つかりません。\r\nアプリケーション名を入力してください";
inline constexpr char16_t kNoAssocTitle[] = u"設定 ";
// An attachment that would run a program is saved, never opened.
// An attachment that could not be written; the path and the cause follow.
inline constexpr char16_t kPartNotSaved[] = u"添付ファイルを保存できませんでした：";
inline constexpr char16_t kPageNotGiven[] = u"HTMLの表示用ファイルを書き込めませんでした：";
inline constexpr char16_t kExecutableRefused[] =
    u"このファイルはプログラムとして実行される形式のため、開かずに保存します。\r\n保存先を指定してください。";

}  // namespace MailEasyOutModule::MimeTexts
