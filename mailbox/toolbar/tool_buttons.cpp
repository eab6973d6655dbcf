#include "mailbox/toolbar/tool_buttons.h"

namespace ToolButtons {

namespace {

ToolButton Button(const char* key, int style, const char* image, const char16_t* tip) {
    ToolButton b;
    b.key = QString::fromLatin1(key);
    b.style = style;
    b.image = QString::fromLatin1(image);
    b.tip = QString::fromUtf16(tip);
    return b;
}
ToolButton Separator() {
    ToolButton b;
    b.style = ToolStyle::kSeparator;
    return b;
}
ToolButton Placeholder(const char* key, int width, const char16_t* tip) {
    ToolButton b = Button(key, ToolStyle::kPlaceholder, "", tip);
    b.width = width;
    return b;
}

}  // namespace

QList<ToolButton> Rows(bool withPostPet) {
    using namespace ToolStyle;
    QList<ToolButton> rows{
        Button("MAILRECV", kCheck, "MAIL0RECV", u"メールを受信する"),
        Button("MAILSEND", kCheck, "MAIL0SEND", u"メールを送信する"),
        Button("DENGON", kNormal, "DISCONNECT", u"伝言板"),
    };
    if (withPostPet)
        rows << Button("POSTPET", kNormal, "POSTPET", u"Mopsel起動／気ままなペット起動（＋Shift Key）");
    rows << Button("MAILLOG", kCheck, "LOG", u"ログ表示切替え") << Separator()
         << Button("PRINTER", kCheck, "PRINTER", u"印刷") << Separator()
         << Button("FACE", kNormal, "FACE", u"顔文字を表示") << Button("SETTING", kNormal, "REGIST", u"設定画面を表示")
         << Separator() << Button("MAILOPEN", kNormal, "MAILOPEN", u"開く")
         << Button("MAILREWRITE", kNormal, "MAILREWRITE", u"返信を書く")
         << Button("MAILRESEND", kNormal, "MAILRESEND", u"転送する")
         << Button("MAILNEWWRITE", kNormal, "MAILNEWWRITE", u"メールを書く") << Separator()
         << Button("MAILER", kNormal, "MAILER", u"メーラー起動") << Separator()
         << Button("MAILTEXT", kCheck, "MAILTEXT", u"TEXT表示")
         << Button("MAILSRC", kCheck, "MAILSRC", u"ヘッダー表示／全ソース表示（＋Shift Key）")
         << Button("MAILHTML", kCheck, "MAILHTML", u"HTML表示／HTMLソース表示（＋Shift Key）") << Separator()
         << Button("USER", kNormal, "USER", u"ユーザー情報") << Button("HOLDERDOWN", kNormal, "HOLDERDOWN", u"受信済みへ")
         << Separator() << Placeholder("FINDCombo", 2000, u"検索文字の入力")
         << Placeholder("ITEMombo", 1500, u"検索する項目選択") << Button("FIND", kCheck, "FIND", u"検索をスタートする")
         << Separator() << Button("LARGE", kGroup, "LARGE", u"アイコン表示")
         << Button("LIST", kGroup, "LIST", u"リスト表示") << Button("DETAIL", kGroup, "DETAIL", u"詳細表示")
         << Separator() << Button("CHART", kNormal, "CHART", u"統計表示") << Button("HELP", kNormal, "HELP", u"ヘルプ");
    return rows;
}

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
    case ToolKept::kFind: return QStringLiteral("FINDCombo");
    case ToolKept::kViewButtonBase: return QStringLiteral("LARGE");
    case ToolKept::kChart: return QStringLiteral("CHART");
    case ToolKept::kCount: break;
    }
    return {};
}

}  // namespace ToolButtons
