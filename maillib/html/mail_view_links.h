// What the mail view lets a link or a selected text reach: only plain web
// links with a dotted host go out, to the desktop's browser; a page's own
// anchors stay in the pane; anything else (file:, javascript:, UNC paths,
// other schemes) goes nowhere.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace MailViewLinks {

enum class LinkAction { Load, Browser, Ignore };

// Scheme exactly http or https and a host with a dot in it.
bool IsWebLink(const QUrl& url);

// A navigation of the HTML pane that shows shownPage: the page itself (an
// anchor in it, a reload) loads; a web link goes to the browser; the rest is
// ignored.
LinkAction HtmlLinkAction(const QUrl& target, const QUrl& shownPage);

// "ブラウザー起動" on a selection: the web link in it, from its scheme up to
// the first blank or line end; "" when the selection holds none.
QString BrowserTargetOf(const QString& selection);

// "ファイルとして保存": the title + ".txt", with path separators and control
// characters replaced, so the name stays one file in the chosen folder.
QString SaveAsName(const QString& title);

// "ファイルとして保存": writes text into path as the whole file, in CP932
// with CR LF line ends. "" when written; otherwise the family's message with
// the path and why (a full disk, a folder they may not write), or they would
// believe the text saved.
QString SaveAsText(const QString& path, const QString& text);
// The same for bytes already in that form (a display file's whole text).
QString SaveAsBytes(const QString& path, const QByteArray& bytes);
inline const QString kTextNotSaved = QStringLiteral("ファイルを保存できませんでした：");

// The path lies inside folder (both absolute; ".." resolved first).
bool IsInsideFolder(const QString& path, const QString& folder);

}  // namespace MailViewLinks
