// Applications, sections and keys of the settings store that the foundation
// itself uses. The keys of the programs' own options live with their code.
#pragma once

#include <QString>

namespace SettingsNames {

// Window places, fonts and the main program's options.
inline const QString kAppOstrel = QStringLiteral("Ostrel");
// The message box's own place (section: the box's form name).
inline const QString kAppMyMsgBox = QStringLiteral("MyMsgBox");

inline const QString kKeyLeft = QStringLiteral("left");
inline const QString kKeyTop = QStringLiteral("top");
inline const QString kKeyWidth = QStringLiteral("width");
inline const QString kKeyHeight = QStringLiteral("height");
inline const QString kKeyWindowState = QStringLiteral("WindowState");
// A text control's font and selection colour (section: the window's name).
inline const QString kKeyFontName = QStringLiteral("FontName");
inline const QString kKeyFontSize = QStringLiteral("FontSize");
inline const QString kKeyFontBold = QStringLiteral("FontBold");
inline const QString kKeyFontItalic = QStringLiteral("FontItalic");
inline const QString kKeyFontUnderline = QStringLiteral("FontUnderline");
inline const QString kKeyFontStrikethrough = QStringLiteral("Strikethrough");
inline const QString kKeySelColor = QStringLiteral("SelColor");
// A window's search history (section: the window's name).
inline const QString kKeyFindHistory = QStringLiteral("検索文字");

}  // namespace SettingsNames
