// The composer program's own texts: its settings and channel words.
#pragma once

#include <QString>

namespace ComposerTexts {

// Settings of the program (application = the program's title).
inline const QString kApp = QStringLiteral("QOR_MailS");
inline const QString kShellSection = QStringLiteral("SendMainForm");
inline const QString kKeyStationeryFolder = QStringLiteral("雛型ホルダー");
inline const QString kKeyRegistFolder = QStringLiteral("登録ホルダー");
inline const QString kKeyHtmlComposeMode = QStringLiteral("ＨＴＭＬ作成モード");

// Files of the program folder the compose windows read.
inline const QString kSendListFile = QStringLiteral("sendlist.lst");
inline const QString kMailingListFile = QStringLiteral("MLList.lst");

// Letters of the main program's lines.
constexpr char16_t kLetterSend = u'S';
constexpr char16_t kLetterAll = u'A';
constexpr char16_t kLetterQuit = u'Q';

// The word of the emoticon picker's request.
inline const QString kFaceWord = QStringLiteral("Face");

}  // namespace ComposerTexts
