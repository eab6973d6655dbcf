// The small dialogs of HTML editing: a picture, a link, a table, a colour,
// a font and an HTML file. Each answers nothing when cancelled.
#pragma once

#include "composer/window/compose_links.h"

#include <QString>

#include <optional>

class QWidget;

namespace ComposeWindowUi::HtmlDialogs {

// "イメージ入力": a picture's path, typed or chosen (its full path).
std::optional<QString> ImageDialog(QWidget* parent, const QString& basePath);
// "ﾊｲﾊﾟｰﾘﾝｸ入力": a scheme and an address; a chosen file relative to the base.
std::optional<QString> UrlDialog(QWidget* parent, const QString& basePath);
// "テーブル作成".
std::optional<ComposeWindow::TableRequest> TableDialog(QWidget* parent);
// The colour chooser (red in the low byte).
std::optional<int> ColorPick(QWidget* parent, int color);
// The font chooser; the colour stays the one given.
std::optional<ComposeWindow::FontChoice> FontPick(QWidget* parent, const ComposeWindow::FontChoice& initial);
// An HTML file to open or to save as, starting in folder; "" when cancelled.
QString HtmlFileDialog(QWidget* parent, bool save, const QString& folder);

// The schemes of the link dialog, in order; "http:" is chosen at open.
inline constexpr const char16_t* kSchemes[] = {u"(その他)", u"file:", u"ftp:", u"geopher:", u"http:",
                                               u"https:", u"mailto:", u"news:", u"telnet:", u"wais:"};
// The text after choosing a scheme: what followed the first "://", with the
// scheme and "//" in front unless the choice is "(その他)".
QString SchemeApply(const QString& text, const QString& scheme);

}  // namespace ComposeWindowUi::HtmlDialogs
