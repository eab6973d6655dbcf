// The compose window's tool bar: its 33 places in order (keys, picture keys,
// tips and kinds) and the picture list "sendimage.ini" of the program folder,
// written with the built-in pictures when missing.
#pragma once

#include "foundation/controls/tool_style.h"

#include <QList>
#include <QPair>
#include <QString>

namespace ComposeWindow {

struct ToolButton {
    const char* key;          // "" for a separator
    const char* pictureKey;   // "" for none
    const char16_t* tip;
    ToolStyle style;
};

inline constexpr ToolButton kToolbarButtons[] = {
    {"MAILSEND", "MAILSEND", u"メールを送信する", ToolStyle::Plain},
    {"MAILMEMO", "MAILMEMO", u"メールをメモ帳に退避する", ToolStyle::Plain},
    {"PREVIEW", "PREVIEW", u"プレビューモード切替", ToolStyle::Check},
    {"SOURSE", "TEXT", u"ソースコード表示", ToolStyle::Check},
    {"", "", u"", ToolStyle::Separator},
    {"UNDO", "UNDO", u"UNDO", ToolStyle::Plain},
    {"REDO", "REDO", u"REDO", ToolStyle::Plain},
    {"COPY", "COPY", u"COPY", ToolStyle::Plain},
    {"CUT", "CUT", u"CUT", ToolStyle::Plain},
    {"PASTE", "PASTE", u"PASTE", ToolStyle::Plain},
    {"FIND", "FIND", u"検索", ToolStyle::Plain},
    {"", "", u"", ToolStyle::Separator},
    {"FONT", "FONT", u"フォントを設定", ToolStyle::Plain},
    {"COLOR", "COLOR", u"COLOR", ToolStyle::Plain},
    {"BOLD", "BOLD", u"BOLD", ToolStyle::Check},
    {"ITALIC", "ITALIC", u"ITALIC", ToolStyle::Check},
    {"UNDERLINE", "UNDERLINE", u"UNDERLINE", ToolStyle::Check},
    {"FONTNAME", "", u"フォント名", ToolStyle::Placeholder},
    {"FONTSIZE", "", u"フォントサイズ", ToolStyle::Placeholder},
    {"", "", u"", ToolStyle::Separator},
    {"IMAGE", "IMAGE", u"映像挿入", ToolStyle::Plain},
    {"URL", "URL", u"ﾊｲﾊﾟｰﾘﾝｸ挿入", ToolStyle::Plain},
    {"", "", u"", ToolStyle::Separator},
    {"LEFT", "LEFT", u"LEFT", ToolStyle::Group},
    {"CENTER", "CENTER", u"CENTER", ToolStyle::Group},
    {"RIGHT", "RIGHT", u"RIGHT", ToolStyle::Group},
    {"INDENT", "INDENT", u"INDENT", ToolStyle::Plain},
    {"OUTDENT", "OUTDENT", u"OUTDENT", ToolStyle::Plain},
    {"", "", u"", ToolStyle::Separator},
    {"FRONT", "FRONT", u"前面へ", ToolStyle::Plain},
    {"BACK", "BACK", u"背面へ", ToolStyle::Plain},
    {"", "", u"", ToolStyle::Separator},
    {"TABLE", "TABLE", u"ﾃｰﾌﾞﾙ作成", ToolStyle::Plain},
};

// The picture list's file and the folder of its pictures.
inline constexpr char16_t kSendImageFile[] = u"sendimage.ini";
inline constexpr char16_t kPictureFolder[] = u"画像/";

// The built-in lines of "sendimage.ini" (key, picture file).
const QList<QPair<QString, QString>>& SendImageDefaults();

// Writes "sendimage.ini" when missing, then the (key, path) of every picture
// it names that is there; a line whose picture is missing is left out, an
// unreadable list gives what was read.
QList<QPair<QString, QString>> ToolbarImagesLoad(const QString& programFolder);

}  // namespace ComposeWindow
