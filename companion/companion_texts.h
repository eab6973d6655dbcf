// The companions' own texts: the channel's and the version's.
#pragma once

#include <QString>

namespace CompanionTexts {

// Shown when the slot cannot be taken because the main program is not running.
inline const QString kMainNotRunning = QStringLiteral("KivoMialが起動していません！");
inline const QString kNoticeTitle = QStringLiteral("確認");

// The word before the program's version in captions and menus.
inline const QString kVersionWord = QStringLiteral("ﾊﾞｰｼﾞｮﾝ ");

// "Active" or "Quit", a TAB and the slot as four digits.
QString AnnounceLine(const QString& word, int slot);

}  // namespace CompanionTexts
