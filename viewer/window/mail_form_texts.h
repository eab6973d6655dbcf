// The mail window's texts: captions, menu entries, tool bar keys and tips,
// and what the reader is told.
#pragma once

#include "foundation/controls/tool_style.h"

#include <QString>

namespace MailFormTexts {

// Being inline, each string here is one object shared by all the sources that include the header.
inline const QString kOpeningCaption = QStringLiteral("もうすぐ表示するよ");
// The mark the document windows are tiled by (the compose windows carry it too).
inline const QString kWindowTag = QStringLiteral("KivoMailChildForm");

// The view switch's caption: what it switches to.
inline const QString kShowHtml = QStringLiteral("HTML表示(&C)");
// Both captions carry the letter C, so the switch answers to the same key whichever of them is
// set.
inline const QString kShowText = QStringLiteral("TEXT表示(&C)");

// Menus.
inline const QString kMenuFile = QStringLiteral("ﾌｧｲﾙ(&F)");
// In these captions Qt takes the letter after & as the key that picks the entry and does not show
// the & itself; a literal one would be written &&. A letter may come back in another menu, but
// within one menu it picks an entry directly only while no other entry there has it.
inline const QString kMenuReply = QStringLiteral("返信(&R)");
inline const QString kMenuForward = QStringLiteral("転送(&W)");
inline const QString kMenuSpeak = QStringLiteral("読み上げ(&S)");
inline const QString kMenuReRead = QStringLiteral("再読込(&R)");
inline const QString kMenuMakeHtml = QStringLiteral("ﾒｰﾙHTML化(&V)");
inline const QString kMenuBrowser = QStringLiteral("ブラウザー起動(&U)");
inline const QString kMenuWriteMail = QStringLiteral("メールを書く(&M)");
inline const QString kMenuSaveFile = QStringLiteral("ファイルとして保存(&W)");
inline const QString kMenuPrint = QStringLiteral("印刷(&P)");
inline const QString kMenuEnd = QStringLiteral("終了(&E)");
inline const QString kMenuEndAll = QStringLiteral("子ﾌｫｰﾑ全て終了(&A)");
inline const QString kMenuSettings = QStringLiteral("設定(&S)");
// Has no & and so no letter key of its own.
inline const QString kMenuFont = QStringLiteral("ﾌｫﾝﾄ");
inline const QString kMenuWindow = QStringLiteral("ｳｨﾝﾄﾞｳ(&W)");
inline const QString kMenuHeaderPane = QStringLiteral("ﾍｯﾀﾞｰ表示(&V)");
inline const QString kMenuTile = QStringLiteral("再配置(&R)");
inline const QString kMenuAttachSave = QStringLiteral("保存(&S)");
inline const QString kMenuAttachOpen = QStringLiteral("実行(&E)");

// Tool bar keys.
inline const QString kKeySave = QStringLiteral("SAVE");
// These strings must equal the keys in kTools to the letter, case included (FINDCombo is mixed),
// since QString compares case by default. Renaming a key means changing it in both places.
inline const QString kKeyPrinter = QStringLiteral("PRINTER");
inline const QString kKeyReply = QStringLiteral("MAILREWRITE");
inline const QString kKeyForward = QStringLiteral("MAILRESEND");
inline const QString kKeyMailer = QStringLiteral("MAILER");
inline const QString kKeyText = QStringLiteral("MAILTEXT");
inline const QString kKeyHtml = QStringLiteral("MAILHTML");
inline const QString kKeySource = QStringLiteral("MAILSRC");
inline const QString kKeyFindCombo = QStringLiteral("FINDCombo");
inline const QString kKeyFind = QStringLiteral("FIND");
// No entry of kTools has this key, so looking it up in the table finds nothing.
inline const QString kKeyFindStop = QStringLiteral("FINDSTOP");

// The same words stand as the tip of the FIND entry in kTools; change the two together.
inline const QString kTipFind = QStringLiteral("検索をスタートする");
inline const QString kTipFindStop = QStringLiteral("ESCキーで検索を中止する");

// One row of the tool bar table. It holds pointers to literals instead of QStrings, which lets
// kTools be constexpr; the literals last as long as the program.
struct ToolEntry {
    // Empty for separators, so several rows share the empty key and only the other keys tell a row
    // apart.
    const char16_t* key;
    ToolStyle style;
    const char16_t* tip;
    // The state a button starts with. Only MAILHTML starts false; MailFormView::buttonEnabledSet
    // takes a key and changes it later.
    bool enabled;
};
// The tool bar in its order; the position of an entry is its index from 1.
inline constexpr ToolEntry kTools[] = {
    {u"SAVE", ToolStyle::Check, u"保存", true},
    {u"PRINTER", ToolStyle::Check, u"印刷", true},
    {u"", ToolStyle::Separator, u"", true},
    {u"MAILREWRITE", ToolStyle::Plain, u"返信を書く", true},
    {u"MAILRESEND", ToolStyle::Plain, u"転送する", true},
    {u"", ToolStyle::Separator, u"", true},
    {u"MAILER", ToolStyle::Plain, u"メーラー起動", true},
    {u"", ToolStyle::Separator, u"", true},
    {u"MAILTEXT", ToolStyle::Group, u"TEXT表示", true},
    {u"MAILHTML", ToolStyle::Group, u"HTML表示", false},
    {u"MAILSRC", ToolStyle::Check, u"ソース表示／HTMLソース表示（+SHIFT Key）", true},
    {u"", ToolStyle::Separator, u"", true},
    {u"FINDCombo", ToolStyle::Placeholder, u"検索文字の入力", true},
    {u"FIND", ToolStyle::Check, u"検索をスタートする", true},
    {u"", ToolStyle::Separator, u"", true},
};

// A record whose mail file cannot be shown.
inline const QString kMailMissing = QStringLiteral("メールファイルが見つかりません。\n%1");
// As in the other messages of this group, %1 sits on a line of its own and is filled through
// QString::arg. Keep exactly one in each: without it arg leaves the text as it is and only logs a
// warning.
inline const QString kMailEmpty = QStringLiteral("メールファイルが空です。\n%1");
inline const QString kMailUnreadable = QStringLiteral("メールファイルを読む権限がありません。\n%1");
inline const QString kMailIsFolder = QStringLiteral("メールファイルではなくフォルダーです。\n%1");
inline const QString kMailIsDevice = QStringLiteral("メールファイルではなく装置です。\n%1");
inline const QString kMailIsPipe = QStringLiteral("メールファイルではなく名前付きパイプです。\n%1");
inline const QString kMailNotAFile = QStringLiteral("メールファイルではありません。\n%1");

}  // namespace MailFormTexts
