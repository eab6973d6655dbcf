/*
 * Builds HTML by joining strings, with no state kept between calls. DefaultFont::Load reads the
 * font from the settings, StyleBlockMake turns it into CSS rules through Rule and PointSize, and
 * the caller passes that block to HtmlDocMake, which puts it into the head unescaped, as finished
 * markup. A changed setting therefore shows only in a block made after another Load.
 */
#include "composer/window/html_document.h"

#include "composer/window/compose_texts.h"
#include "foundation/settings/settings_store.h"

#include <QStringList>

namespace ComposeWindow {

namespace {

// Turns the HTML font sizes 1..7 into points. Size 3 has no case of its own: it takes the default
// of 12, as does a number outside the range.
int PointSize(int size) {
    switch (size) {
    case 1: return 8;
    case 2: return 10;
    case 4: return 14;
    case 5: return 18;
    case 6: return 24;
    case 7: return 36;
    default: return 12;
    }
}

// One tab-indented CSS line; tag "DIV" with Size 5 begins "DIV{FONT-SIZE: 18pt; COLOR: ".
QString Rule(const QString& tag, const DefaultFont& font) {
    return QStringLiteral("\t") + tag + QStringLiteral("{FONT-SIZE: ") + QString::number(PointSize(font.Size)) +
           QStringLiteral("pt; COLOR: ") + font.Color + QStringLiteral("; FONT-FAMILY: ") + font.Name +
           QStringLiteral("}") + Texts::CrLf();
}

}  // namespace

DefaultFont DefaultFont::Load() {
    const QString app = QString::fromUtf16(Texts::kApplication);
    const QString section = QString::fromUtf16(Texts::kStartSection);
    DefaultFont font;
    font.Name = SettingsStore::GetSetting(app, section, QString::fromUtf16(Texts::kKeyFontName),
                                          QString::fromUtf16(Texts::kDefaultFontName));
    const qint64 size = SettingsStore::GetNumberSetting(app, section, QString::fromUtf16(Texts::kKeyFontSize), 3);
    // The range is checked on the 64-bit value, before narrowing, so a huge stored number can't
    // wrap round into 1..7.
    font.Size = size >= 1 && size <= 7 ? int(size) : 3;
    font.Color = SettingsStore::GetSetting(app, section, QString::fromUtf16(Texts::kKeySelColor), QStringLiteral("0"));
    return font;
}

QString StyleBlockMake(const DefaultFont& font) {
    return QStringLiteral("<!-- STYLE ADD START -->") + Texts::CrLf() + QStringLiteral("<STYLE TYPE=\"TEXT/CSS\">") + Texts::CrLf() +
           Rule(QStringLiteral("BODY"), font) + Rule(QStringLiteral("DIV"), font) + QStringLiteral("\tP{}") + Texts::CrLf() +
           QStringLiteral("</STYLE>") + Texts::CrLf() + QStringLiteral("<!-- STYLE ADD END -->");
}

QString HtmlDocMake(const QString& text, const QString& baseFolder, const QString& styleBlock, bool separator) {
    QString doc;
    doc += QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">") + Texts::CrLf();
    doc += QStringLiteral("<HTML>") + Texts::CrLf() + QStringLiteral("<HEAD>") + Texts::CrLf();
    if (!baseFolder.isEmpty()) {
        doc += QStringLiteral("<!-- HTMLEDITOR BASE ADD START -->") + Texts::CrLf();
        doc += QStringLiteral("<BASE href=\"file://") + baseFolder + QStringLiteral("\">") + Texts::CrLf();
        doc += QStringLiteral("<!-- HTMLEDITOR BASE ADD END -->") + Texts::CrLf();
    }
    doc += QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\">") + Texts::CrLf();
    doc += QStringLiteral("<TITLE></TITLE>") + Texts::CrLf();
    doc += styleBlock + Texts::CrLf();
    doc += QStringLiteral("</HEAD>") + Texts::CrLf() + QStringLiteral("<BODY>") + Texts::CrLf();
    if (separator) {
        doc += QStringLiteral("<DIV>&nbsp;</DIV>") + Texts::CrLf();
        doc += QStringLiteral("<DIV><HR color=\"blue\"></DIV>") + Texts::CrLf();
    }
    if (text.isEmpty()) {
        doc += QStringLiteral("<DIV>&nbsp;</DIV>") + Texts::CrLf();
    } else {
        // "a", an empty line and "b" give three DIVs, the middle one holding "&nbsp;" because an
        // empty DIV would have no height. Text that ends in CR LF gets one such blank DIV at its
        // end.
        for (const QString& line : text.split(Texts::CrLf()))
            doc += QStringLiteral("<DIV>") + (line.isEmpty() ? QStringLiteral("&nbsp;") : line.toHtmlEscaped()) +
                   QStringLiteral("</DIV>") + Texts::CrLf();
    }
    doc += QStringLiteral("</BODY>") + Texts::CrLf() + QStringLiteral("</HTML>") + Texts::CrLf();
    return doc;
}

}  // namespace ComposeWindow
