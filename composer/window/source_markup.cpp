/*
 * Turns colours, fonts and commands into HTML text for the source view. FontTagMake and
 * SourceMarkupOf give a start and end pair, and SourceWrap puts such a pair around a selection.
 * Nothing here keeps state.
 */
#include "composer/window/source_markup.h"

#include "composer/window/editor_commands.h"
#include "foundation/text/base_texts.h"

namespace ComposeWindow {

QString ColorToHtml(int color) {
    // Red sits in the low byte of the number but comes first in the text, so the bytes are
    // swapped: 255 is pure red and gives #FF0000.
    const int red = color & 0xff, green = (color >> 8) & 0xff, blue = (color >> 16) & 0xff;
    return u'#' + QStringLiteral("%1").arg(red * 65536 + green * 256 + blue, 6, 16, QLatin1Char('0')).toUpper();
}

int HtmlToColor(const QString& text) {
    // Reads two hex digits at a fixed place; the first character is skipped unchecked. "#FF8000"
    // gives 255 + 128 * 256 + 0 = 33023.
    const auto pair = [&](int at) {
        bool ok = false;
        const int value = text.mid(at, 2).toInt(&ok, 16);
        return ok && text.mid(at, 2).size() == 2 ? value : 0;
    };
    return pair(1) + pair(3) * 256 + pair(5) * 65536;
}

int FontSizeToHtml(int points) {
    // Without this test a negative size would fall into the smallest step.
    if (points < 0) return 7;
    if (points <= 8) return 1;
    if (points <= 10) return 2;
    if (points <= 12) return 3;
    if (points <= 14) return 4;
    if (points <= 18) return 5;
    if (points <= 24) return 6;
    return 7;
}

Markup FontTagMake(const FontChoice& font) {
    const QString name = BaseModule::NullCharCut(font.name);
    Markup m;
    m.start = QStringLiteral("<FONT SIZE=\"") + QString::number(FontSizeToHtml(font.points)) + QStringLiteral("\" COLOR=\"") +
              ColorToHtml(font.color) + QStringLiteral("\" FACE=\"") + name + QStringLiteral("\">");
    m.end = QStringLiteral("</FONT>");
    const std::pair<bool, const char*> styles[] = {{font.bold, "B"}, {font.italic, "I"}, {font.underline, "U"}};
    for (const auto& [on, tag] : styles) {
        if (!on) continue;
        m.start += QStringLiteral("<%1>").arg(QLatin1String(tag));
        m.end.prepend(QStringLiteral("</%1>").arg(QLatin1String(tag)));
    }
    return m;
}

std::optional<Markup> SourceMarkupOf(int command, const QString& colorText) {
    const auto align = [](const char* where) {
        return Markup{QStringLiteral("<DIV ALIGN=\"%1\">").arg(QLatin1String(where)), QStringLiteral("</DIV>")};
    };
    switch (command) {
    case kCmdFontColor:
        return Markup{QStringLiteral("<FONT COLOR=\"") + colorText + QStringLiteral("\">"), QStringLiteral("</font>")};
    case kCmdBold: return Markup{QStringLiteral("<B>"), QStringLiteral("</B>")};
    case kCmdItalic: return Markup{QStringLiteral("<I>"), QStringLiteral("</I>")};
    case kCmdUnderline: return Markup{QStringLiteral("<U>"), QStringLiteral("</U>")};
    case kCmdAlignLeft: return align("LEFT");
    case kCmdAlignCenter: return align("CENTER");
    case kCmdAlignRight: return align("RIGHT");
    default: return std::nullopt;
    }
}

QString SourceWrap(const QString& text, int selStart, int selLength, const Markup& markup) {
    // Both values are clamped to the text: with 5 characters, start 3 and length 10 become 3 and
    // 2.
    const int start = qBound(0, selStart, int(text.size()));
    const int length = qBound(0, selLength, int(text.size()) - start);
    QString out = text;
    // The end goes in first; inserting the start first would shift the place where the end
    // belongs.
    out.insert(start + length, markup.end);
    out.insert(start, markup.start);
    return out;
}

}  // namespace ComposeWindow
