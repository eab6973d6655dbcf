// The font dialog as the station's code uses it: face, whole-point size,
// styles and colour set before the dialog and read after it. Stands on Qt's
// font chooser, with the colour list of the "effects" our settings use.
#pragma once

#include <QString>

class QWidget;

// CHOOSEFONT flags the station gives.
constexpr quint32 CF_SCREENFONTS = 0x1;
constexpr quint32 CF_PRINTERFONTS = 0x2;
constexpr quint32 CF_INITTOLOGFONTSTRUCT = 0x40;
constexpr quint32 CF_EFFECTS = 0x100;
constexpr quint32 CF_LIMITSIZE = 0x2000;

class clsChooseFont {
public:
    QWidget* hwnd = nullptr;
    QString FontName;
    int FontSize = 0;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontStrikethru = false;
    bool FontUnderline = false;
    int Max = 0;
    int Min = 0;
    // RGB as the station keeps it: red + green × 256 + blue × 65536.
    qint32 Color = 0;
    quint32 flags = 0;
    bool CancelError = false;
    qint32 ExtendedError = 0;

    // 0, or kCommonDialogCancelError (cls_get_open_file.h) when cancelled
    // and CancelError is set.
    int ShowFont();
};
