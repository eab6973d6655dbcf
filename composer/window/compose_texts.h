// The compose window's own texts, settings keys and fixed values.
#pragma once

#include <QString>

namespace ComposeWindow {

// One of the texts below as a QString.
inline QString T(const char16_t* text) { return QString::fromUtf16(text); }

}  // namespace ComposeWindow

namespace ComposeWindow::Texts {

inline QString CrLf() { return QStringLiteral("\r\n"); }

// Settings: the composer's application and the window's section; the start
// form's section holds the default font of new documents.
inline constexpr char16_t kApplication[] = u"QOR_MailS";
inline constexpr char16_t kWindowSection[] = u"MailSendFrm";
inline constexpr char16_t kStartSection[] = u"SendMainForm";

inline constexpr char16_t kKeyDetailMode[] = u"送信詳細モード";
inline constexpr char16_t kKeyListMode[] = u"宛先詳細モード";
inline constexpr char16_t kKeyAutoCheck[] = u"自動チェックモード";
inline constexpr char16_t kKeyForceAttachList[] = u"添付リスト強制表示モード";
inline constexpr char16_t kKeyLastAcountMode[] = u"ラストアカウント使用モード";
inline constexpr char16_t kKeyLastSender[] = u"ラスト送信情報";
inline constexpr char16_t kKeyAttachFolder[] = u"添付ファイル情報";
inline constexpr char16_t kKeyReplyPrefix[] = u"返信文字情報";
inline constexpr char16_t kDefaultReplyPrefix[] = u"2> ";

inline constexpr char16_t kKeyFontName[] = u"FontName";
inline constexpr char16_t kKeyFontSize[] = u"FontSize";
inline constexpr char16_t kKeySelColor[] = u"SelColor";
inline constexpr char16_t kDefaultFontName[] = u"ＭＳ ゴシック";

// Signatures: the common one in the program folder, one per account in the
// signature folder ("Sign" + the account's id + ".txt").
inline constexpr char16_t kCommonSignFile[] = u"Sign.ini";
inline constexpr char16_t kSignPrefix[] = u"Sign";
inline constexpr char16_t kSignSuffix[] = u".txt";

// Captions.
inline constexpr char16_t kFormCaption[] = u"送信データ作成";
inline constexpr char16_t kNewMailCaption[] = u"新規作成";
inline constexpr char16_t kWindowTag[] = u"KivoMailChildForm";

// Questions and notices.
inline constexpr char16_t kAskReplyAll[] = u"同報者にも返信を出しますか？";
inline constexpr char16_t kNeedTo[] = u"宛先にアドレスを入力してください。";
inline constexpr char16_t kNeedSubject[] = u"タイトルを入力してください。";
inline constexpr char16_t kNeedSender[] = u"送り主を選択してください。";
inline constexpr char16_t kAskSendUnedited[] = u"編集されていませんが、送信しますか？";
// Run as root the browser engine cannot start: mail is plain text.
inline constexpr char16_t kHtmlUnavailable[] =
    u"管理者（root）として動いているため、HTMLメールは使えません。テキストメールとして書きます。";
inline constexpr char16_t kHtmlDropped[] =
    u"管理者（root）として動いているため、HTMLメールを編集できません。\r\n"
    u"このメールは文字だけを引き継ぎます（HTMLと画像は含まれません）。";
inline constexpr char16_t kAskQuotePaneToBody[] =
    u"上の返信メール欄が書き換えられていますが、本文には何も書かれていません。\r\n"
    u"上の欄の内容を本文にコピーして送信しますか？\r\n（いいえ：送信せずに画面に戻ります）";
inline constexpr char16_t kAskMemoUnedited[] = u"編集されていませんが、メモ帳に登録しますか？";
inline constexpr char16_t kAskCloseUnsent[] = u"メールが転送されていませんが、このまま終了しますか？";
inline constexpr char16_t kWriteFailed[] = u"メールを書き込めませんでした。送信していません。";
// A save the family asked for that did not reach the disk; the path and the
// cause follow.
inline constexpr char16_t kTemplateNotSaved[] = u"雛型を保存できませんでした：";
inline constexpr char16_t kSignNotMade[] = u"アカウントの署名ファイルを作れませんでした：";
inline constexpr char16_t kOpenQuote[] = u"『";
inline constexpr char16_t kCloseQuote[] = u"』";

// The forwarded mail's header block, its misspelt word kept: the family's
// mail and the filters they wrote match this line as it stands.
inline constexpr char16_t kForwardHeader[] = u"----- Orgianl Message -----";

// The outgoing record.
inline constexpr char16_t kSendMailKind[] = u"SendMail";
inline constexpr int kSendBox = 2;
inline constexpr int kMemoBox = 6;


// Message box answers.
inline constexpr int kYes = 6;
inline constexpr int kNo = 7;

}  // namespace ComposeWindow::Texts

namespace ComposeWindow::Texts {

// HTML editing.
inline constexpr char16_t kAskClearMail[] = u"新規メールにします（メール内容を消去します）";
inline constexpr char16_t kSourceTipToHtml[] = u"ＨＴＭＬ表示へ";
inline constexpr char16_t kSourceTipToSource[] = u"ソースコード表示へ";
inline constexpr char16_t kSourceTipFirst[] = u"ソースコード表示";

}  // namespace ComposeWindow::Texts
