// The quick view's captions and menu entries.
#pragma once

#include <QString>

namespace QuickTexts {

inline const QString kSection = QStringLiteral("ViewForm");
inline const QString kCaption = QStringLiteral("簡易表示");
inline const QString kSplitNotice = QStringLiteral("分割メールです。\r\nメールの結合を実行してください！");
// Shown instead of a text longer than a mail the companions open gives (MB).
inline const QString kTextTooLarge =
    QStringLiteral("本文が大きすぎるため、簡易表示では表示できません（%1 MB）。\r\n詳細表示で開いてください。");
// Ends the head of a text longer than the text pane takes.
inline const QString kTextCut = QStringLiteral(
    "\r\n（本文が長いため、ここまでを表示しています。全文は詳細表示の「ファイルとして保存」で保存できます。）\r\n");
inline const QString kHtmlEntry = QStringLiteral("HTML表示");
inline const QString kToHtml = QStringLiteral("HTML表示へ(&H)");
inline const QString kToText = QStringLiteral("TEXT表示へ(&T)");
inline const QString kHtmEnding = QStringLiteral(".htm");
inline const QString kHtmlEnding = QStringLiteral(".html");
inline const QString kPartsEnding = QStringLiteral(".inf");

inline const QString kMenuFile = QStringLiteral("ﾌｧｲﾙ(&F)");
inline const QString kMenuPrint = QStringLiteral("印刷(&P)");
inline const QString kMenuFont = QStringLiteral("ﾌｫﾝﾄ設定(&F)");
inline const QString kMenuEnd = QStringLiteral("終了(&X)");
inline const QString kMenuMail = QStringLiteral("ﾒｰﾙ操作(&S)");
inline const QString kMenuJoin = QStringLiteral("ﾒｰﾙ結合");
inline const QString kMenuMailer = QStringLiteral("ﾒｰﾗｰ起動");
inline const QString kMenuBrowser = QStringLiteral("ブラウザー起動(&U)");
inline const QString kMenuWrite = QStringLiteral("メールを書く(&M)");
inline const QString kMenuParts = QStringLiteral("添付ﾌｧｲﾙ(&T)");
inline const QString kMenuSave = QStringLiteral("保存(&S)");
inline const QString kMenuRun = QStringLiteral("実行(&E)");

// What a selection must hold for ブラウザー起動, in the order they are looked for.
inline const QString kLinkMarks[4] = {QStringLiteral("http:"), QStringLiteral("https:"), QStringLiteral("file:"),
                                      QStringLiteral("\\\\")};

inline const QString kMailtoScheme = QStringLiteral("mailto:");

}  // namespace QuickTexts
