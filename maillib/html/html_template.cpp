/*
 * Converts between a template file, which is CP932 text with separator lines, and the six parts a
 * page is assembled from. HtmlTemplateRead splits at the separators, while DefaultTemplateText
 * joins the built-in parts with them, so the file DefaultTemplateWrite creates can be read back by
 * the same rules.
 */
#include "maillib/html/html_template.h"

#include "foundation/files/base_file_data.h"
#include "foundation/files/base_files.h"
#include "maillib/html/html_texts.h"
#include "platform/cp932.h"

#include <QStringList>

namespace HtmlChngeModule {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

TemplateParts BuiltInTemplateParts() {
    TemplateParts parts;
    for (int i = 0; i < 6; ++i) parts[i] = QString::fromUtf16(Texts::kBuiltInTemplate[i]);
    return parts;
}

void HtmlTemplateRead(const QString& path, TemplateParts& parts) {
    QByteArray bytes;
    if (!BaseModule::FileExists(path)) {
        parts = BuiltInTemplateParts();
        return;
    }
    BaseModule::MyFileRead(path, bytes);
    const QString text = Cp932::decode(bytes);
    // Lines end at CR LF; a file edited here may end its lines in LF alone.
    QStringList lines = text.split(QLatin1Char('\n'));
    // A text that ends in LF splits into one empty piece too many, which would add a blank line to
    // the last part.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    const QString separator = QString::fromUtf16(Texts::kTemplateSeparator);
    int current = 0;
    parts[0].clear();
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (line.startsWith(separator)) {
            if (current < 5) {
                ++current;
                parts[current].clear();
            }
            continue;
        }
        parts[current] += line + kCrLf;
    }
}

QString DefaultTemplateText() {
    const TemplateParts parts = BuiltInTemplateParts();
    const QString separator = QString::fromUtf16(Texts::kTemplateSeparator) + kCrLf;
    QString text;
    for (int i = 0; i < 6; ++i) {
        if (i > 0) text += separator;
        text += parts[i];
        // The fifth built-in part has no line end; without one here the next separator would not
        // start a line and HtmlTemplateRead would miss it.
        if (!parts[i].endsWith(kCrLf)) text += kCrLf;
    }
    return text;
}

bool DefaultTemplateWrite(const QString& path) {
    if (BaseModule::FileExists(path)) return true;
    return BaseModule::MyFileWrite(path, Cp932::encode(DefaultTemplateText())) != 0;
}

}  // namespace HtmlChngeModule
