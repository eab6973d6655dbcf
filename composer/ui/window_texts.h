// The compose window's captions, menu items and tool bar entries.
#pragma once

#include <QString>

namespace ComposeWindowUi {

// One of the texts below as a QString.
inline QString T(const char16_t* text) { return QString::fromUtf16(text); }

}  // namespace ComposeWindowUi

namespace ComposeWindowUi::Texts {

// The gap is one full-width space and belongs to the caption. T() reads up to the terminating
// zero, so a text must not hold a zero character of its own.
inline constexpr char16_t kPostCom[] = u"送　信";
inline constexpr char16_t kMemoCom[] = u"メモ帳";
inline constexpr char16_t kHtmlCheck[] = u"HTML";
// Three ordinary spaces stand between the characters, so a comparison with 宛先 written without them
// fails.
inline constexpr char16_t kSendSelectTo[] = u"宛   先";
inline constexpr char16_t kSendSelectCc[] = u"Ｃ   Ｃ";
inline constexpr char16_t kHokkan[] = u"補完";
// Index 0 is for To and 1 for Cc, the same numbers as the target of sendListReq. Both tips are 18
// characters long and take 19 of the 24 places with their terminating zero. A literal too long for
// its row does not compile, and a shorter one is padded with zeros.
inline constexpr char16_t kHokkanTip[2][24] = {u"不完全な宛先を完全な宛先に変換します", u"不完全なCCを完全なCCに変換します"};
inline constexpr char16_t kSubjectLabel[] = u"タイトル";
inline constexpr char16_t kSenderLabel[] = u"送り主";
inline constexpr char16_t kDetail[] = u"詳細";
inline constexpr char16_t kFullSenderTip[] = u"登録されている全てのアカウントを表示しています";

inline constexpr char16_t kMenuFile[] = u"ﾌｧｲﾙ(&F)";
inline constexpr char16_t kMenuSend[] = u"送信(&G)";
inline constexpr char16_t kMenuMemo[] = u"メモ帳へ(&M)";
inline constexpr char16_t kMenuEnd[] = u"終了(&Q)";
inline constexpr char16_t kMenuEdit[] = u"編集(&E)";
inline constexpr char16_t kMenuUndo[] = u"元に戻す(&U)";
inline constexpr char16_t kMenuRedo[] = u"やり直し(&R)";
inline constexpr char16_t kMenuCopy[] = u"ｺﾋﾟｰ(&C)";
// The same text as kMenuAttachDel, so a command cannot be told from its caption alone.
inline constexpr char16_t kMenuCut[] = u"削除(&D)";
inline constexpr char16_t kMenuPaste[] = u"貼付け(&P)";
// The ＆ here is the full-width character, which Qt shows as it is; only the ASCII & marks the next
// letter as the menu key.
inline constexpr char16_t kMenuQuotePaste[] = u"ｶｯﾄ＆ﾍﾟｰｽﾄ";
inline constexpr char16_t kMenuAttach[] = u"添付ﾌｧｲﾙ(&T)";
inline constexpr char16_t kMenuAttachAdd[] = u"追加(&A)";
inline constexpr char16_t kMenuAttachDel[] = u"削除(&D)";
inline constexpr char16_t kMenuAttachOpen[] = u"開く(&R)";
inline constexpr char16_t kAttachDialog[] = u"添付ファイルの追加";
// Index 0 is the common signature and 1 the account's, as in Signatures::fileName.
inline constexpr char16_t kMenuSign[2][24] = {u"共通署名ﾌｧｲﾙ編集(&S)", u"ｱｶｳﾝﾄ別署名ﾌｧｲﾙ編集(&A)"};
inline constexpr char16_t kMenuFace[] = u"顔文字(&K)";
inline constexpr char16_t kMenuReplyCopy[] = u"返信のｺﾋﾟｰ(&Q)";
// Same order as kMenuSign. The second text has 14 characters, 15 with the zero, so it can grow by
// only one before the 16 must be raised.
inline constexpr char16_t kMenuSignInsert[2][16] = {u"共通署名挿入(&S)", u"ｱｶｳﾝﾄ別署名挿入(&A)"};
inline constexpr char16_t kMenuRepSet[] = u"返信文字設定(&R)";
inline constexpr char16_t kMenuSettings[] = u"設定(&S)";
inline constexpr char16_t kMenuHtml[] = u"HTML送信(&H)";
inline constexpr char16_t kMenuListMode[] = u"宛先にﾕｰｻﾞｰ登録のみ表示(&U)";
inline constexpr char16_t kMenuAutoCheck[] = u"送信時自動で宛先確認実行(&A)";
inline constexpr char16_t kMenuLastAcount[] = u"送り主に前回のｱｶｳﾝﾄを使用（次回から有効）(&L)";
inline constexpr char16_t kMenuForceAttach[] = u"添付ﾘｽﾄ強制表示(&P)";
inline constexpr char16_t kMenuRecipientCheck[] = u"宛先確認(&C)";
inline constexpr char16_t kMenuWindow[] = u"ｳｲﾝﾄﾞｳ(&W)";
inline constexpr char16_t kMenuReplyPane[] = u"返信ﾒｰﾙ表示(&A)";
inline constexpr char16_t kMenuToolbar[] = u"ﾂｰﾙﾊﾞｰ表示(&T)";
inline constexpr char16_t kMenuTile[] = u"再配置(&R)";

// HTML editing.
inline constexpr char16_t kMenuTemplateLoad[] = u"HTML雛型読込(&T)";
inline constexpr char16_t kMenuTemplateSave[] = u"HTML雛型登録(&R)";
inline constexpr char16_t kMenuFind[] = u"検索(&F)";
inline constexpr char16_t kMenuReplace[] = u"置換(&H)";
inline constexpr char16_t kMenuClean[] = u"ﾒｰﾙｸﾘｱ";
inline constexpr char16_t kMenuDivChg[] = u"段落修正(P→DIV)";
inline constexpr char16_t kMenuSource[] = u"ｿｰｽ編集(&E)";
inline constexpr char16_t kMenuBImage[] = u"背景画像設定(&I)";
inline constexpr char16_t kMenuFont[] = u"標準フォント(&F)";
// In order: the background colour, the font's foreground colour and the font's background colour.
// A half-width voiced mark counts as a character of its own: ﾊﾞ takes two places, which brings the
// third text to 13 of the 15 usable ones.
inline constexpr char16_t kMenuColor[3][16] = {u"ﾊﾞｯｸｶﾗｰ設定(&B)", u"ﾌｫﾝﾄﾌｫｱｶﾗｰ設定", u"ﾌｫﾝﾄﾊﾞｯｸｶﾗｰ設定"};
inline constexpr char16_t kImageDialog[] = u"イメージ入力";
inline constexpr char16_t kUrlDialog[] = u"ﾊｲﾊﾟｰﾘﾝｸ入力";
inline constexpr char16_t kTableDialog[] = u"テーブル作成";
inline constexpr char16_t kUrlLabel[] = u"URL";

// Tool bar entries: key, caption, tip. The HTML ones are off in plain mode.
struct ToolEntry {
    // The pointers refer to string literals, which live as long as the program, so an entry owns
    // nothing. Compare keys by their text, since equal literals need not share an address.
    const char* key;
    const char16_t* caption;
    const char16_t* tip;
    bool html;
};
// Entries are filled by position: caption and tip have the same type, and swapping them still
// compiles. The entries that stay on in plain mode are not one block: they are the first seven and
// FIND, which stands among the HTML ones, so go by the flag and not by the index.
inline constexpr ToolEntry kTools[] = {
    {"MAILSEND", u"送信", u"送信", false},
    {"MAILMEMO", u"メモ帳", u"メモ帳へ", false},
    {"UNDO", u"戻す", u"元に戻す", false},
    {"REDO", u"やり直し", u"やり直し", false},
    {"COPY", u"ｺﾋﾟｰ", u"ｺﾋﾟｰ", false},
    {"CUT", u"切取", u"切り取り", false},
    {"PASTE", u"貼付", u"貼付け", false},
    {"BOLD", u"B", u"太字", true},
    {"ITALIC", u"I", u"斜体", true},
    {"UNDERLINE", u"U", u"下線", true},
    {"LEFT", u"左", u"左揃え", true},
    {"CENTER", u"中", u"中央揃え", true},
    {"RIGHT", u"右", u"右揃え", true},
    {"INDENT", u"字下", u"インデント", true},
    {"OUTDENT", u"字上", u"インデント解除", true},
    {"FONT", u"字体", u"フォント", true},
    {"COLOR", u"色", u"文字色", true},
    {"IMAGE", u"画像", u"画像挿入", true},
    {"URL", u"ﾘﾝｸ", u"ハイパーリンク", true},
    {"TABLE", u"表", u"テーブル作成", true},
    {"PREVIEW", u"ﾌﾟﾚﾋﾞｭｰ", u"プレビュー", true},
    {"SOURSE", u"ｿｰｽ", u"ソースコード表示", true},
    {"FIND", u"検索", u"検索", false},
    {"FRONT", u"前面", u"前面へ", true},
    {"BACK", u"背面", u"背面へ", true},
};

}  // namespace ComposeWindowUi::Texts
