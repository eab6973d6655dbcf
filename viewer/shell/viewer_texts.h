// The viewer program's own texts: its settings, files, letters and the words
// of the lines it sends.
#pragma once

#include <QString>

namespace ViewerTexts {

// Settings of the program (application = the program's title).
inline const QString kApp = QStringLiteral("QOR_MailH");
inline const QString kShellSection = QStringLiteral("HyoujiMainForm");
inline const QString kKeyHeaderPaneMode = QStringLiteral("ヘッダー表示モード");
inline const QString kKeyAttachFolder = QStringLiteral("添付ファイルＤＩＲ");
// The mail windows' place and search history.
inline const QString kWindowSection = QStringLiteral("MailForm");
inline const QString kKeyFindHistory = QStringLiteral("検索文字");

// The page template of the text-to-HTML conversion, in the program folder.
inline const QString kTemplateFile = QStringLiteral("Template.html");

// Letters of the main program's lines (compared exactly: "m" is not "M").
constexpr char16_t kLetterMail = u'M';
constexpr char16_t kLetterQuit = u'Q';

// The mail client request: "Command" TAB "Mailer" TAB the mail's id.
inline const QString kMailerWord = QStringLiteral("Mailer");

}  // namespace ViewerTexts
