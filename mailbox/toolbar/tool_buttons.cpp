/*
 * Builds the tool bar's rows in display order and names the key behind each kept position.
 * Positions are counted from 1 and include separators and placeholders, so adding or moving a row
 * shifts those after it. Code that keeps a position finds it by key after the rows are built, and
 * reaches some neighbours by a fixed offset, so those runs must stay together.
 */
#include "mailbox/toolbar/tool_buttons.h"

namespace ToolButtons {

namespace {

ToolButton Button(const char* key, ToolStyle style, const char* image, const char16_t* tip) {
    ToolButton b;
    b.key = QString::fromLatin1(key);
    b.style = style;
    b.image = QString::fromLatin1(image);
    b.tip = QString::fromUtf16(tip);
    return b;
}
// A separator has an empty key, so it takes up a position but cannot be looked up.
ToolButton Separator() {
    ToolButton b;
    b.style = ToolStyle::Separator;
    return b;
}
// Reserves room in the bar, width in twips, for a control that is not a button; it has a key so
// that its position can be found.
ToolButton Placeholder(const char* key, int width, const char16_t* tip) {
    ToolButton b = Button(key, ToolStyle::Placeholder, "", tip);
    b.width = width;
    return b;
}

}  // namespace

QList<ToolButton> Rows(bool withPostPet) {
    constexpr ToolStyle Check = ToolStyle::Check, Plain = ToolStyle::Plain, Group = ToolStyle::Group;
    QList<ToolButton> rows{
        Button("MAILRECV", Check, "MAIL0RECV", u"メールを受信する"),
        Button("MAILSEND", Check, "MAIL0SEND", u"メールを送信する"),
        Button("DENGON", Plain, "DISCONNECT", u"伝言板"),
    };
    // The optional button moves all later ones by one: MAILLOG is at 4 without it and at 5 with
    // it.
    if (withPostPet)
        rows << Button("POSTPET", Plain, "POSTPET", u"Mopsel起動／気ままなペット起動（＋Shift Key）");
    // Three runs are addressed by offset. MAILTEXT, MAILSRC, MAILHTML and LARGE, LIST, DETAIL give
    // the values 0, 1, 2, and FIND lies two after FINDCombo. The separators around the Group
    // buttons also mark where their group ends.
    rows << Button("MAILLOG", Check, "LOG", u"ログ表示切替え") << Separator()
         << Button("PRINTER", Check, "PRINTER", u"印刷") << Separator()
         << Button("FACE", Plain, "FACE", u"顔文字を表示") << Button("SETTING", Plain, "REGIST", u"設定画面を表示")
         << Separator() << Button("MAILOPEN", Plain, "MAILOPEN", u"開く")
         << Button("MAILREWRITE", Plain, "MAILREWRITE", u"返信を書く")
         << Button("MAILRESEND", Plain, "MAILRESEND", u"転送する")
         << Button("MAILNEWWRITE", Plain, "MAILNEWWRITE", u"メールを書く") << Separator()
         << Button("MAILER", Plain, "MAILER", u"メーラー起動") << Separator()
         << Button("MAILTEXT", Check, "MAILTEXT", u"TEXT表示")
         << Button("MAILSRC", Check, "MAILSRC", u"ヘッダー表示／全ソース表示（＋Shift Key）")
         << Button("MAILHTML", Check, "MAILHTML", u"HTML表示／HTMLソース表示（＋Shift Key）") << Separator()
         << Button("USER", Plain, "USER", u"ユーザー情報") << Button("HOLDERDOWN", Plain, "HOLDERDOWN", u"受信済みへ")
         << Separator() << Placeholder("FINDCombo", 2000, u"検索文字の入力")
         << Placeholder("ITEMombo", 1500, u"検索する項目選択") << Button("FIND", Check, "FIND", u"検索をスタートする")
         << Separator() << Button("LARGE", Group, "LARGE", u"アイコン表示")
         << Button("LIST", Group, "LIST", u"リスト表示") << Button("DETAIL", Group, "DETAIL", u"詳細表示")
         << Separator() << Button("CHART", Plain, "CHART", u"統計表示") << Button("HELP", Plain, "HELP", u"ヘルプ");
    return rows;
}

// The keys must match those in Rows. kCount and values outside the enum give an empty key, which
// the tool bar's lookup turns into position 0.
QString KeptKey(ToolKept kept) {
    switch (kept) {
    case ToolKept::kReceive: return QStringLiteral("MAILRECV");
    case ToolKept::kDengon: return QStringLiteral("DENGON");
    case ToolKept::kLog: return QStringLiteral("MAILLOG");
    case ToolKept::kPrint: return QStringLiteral("PRINTER");
    case ToolKept::kFace: return QStringLiteral("FACE");
    case ToolKept::kSetting: return QStringLiteral("SETTING");
    case ToolKept::kOpen: return QStringLiteral("MAILOPEN");
    case ToolKept::kMailer: return QStringLiteral("MAILER");
    case ToolKept::kFirstView: return QStringLiteral("MAILTEXT");
    case ToolKept::kUser: return QStringLiteral("USER");
    case ToolKept::kHolderDown: return QStringLiteral("HOLDERDOWN");
    // The placeholder is kept rather than FIND itself, whose key changes to FINDSTOP while a
    // search runs.
    case ToolKept::kFind: return QStringLiteral("FINDCombo");
    case ToolKept::kViewButtonBase: return QStringLiteral("LARGE");
    case ToolKept::kChart: return QStringLiteral("CHART");
    case ToolKept::kCount: break;
    }
    return {};
}

}  // namespace ToolButtons
