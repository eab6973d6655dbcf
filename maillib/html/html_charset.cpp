#include "maillib/html/html_charset.h"

#include <QRegularExpression>

namespace HtmlCharset {

namespace {

const QRegularExpression& metaTag() {
    static const QRegularExpression re(QStringLiteral("<meta\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    return re;
}

// "charset=utf-8", "charset = 'utf-8'", "content='text/html; charset=utf-8'".
const QRegularExpression& charsetValue() {
    static const QRegularExpression re(QStringLiteral("(charset\\s*=\\s*[\"']?)([^\"'\\s;>/]*)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Where a declaration goes in a page without one: inside the head, else
// after the html tag, else after the doctype (a tag before the doctype would
// put the page in quirks mode), else at the start.
qsizetype insertionPoint(const QString& html) {
    for (const char* pattern : {"<head\\b[^>]*>", "<html\\b[^>]*>", "^\\s*<!doctype\\b[^>]*>"}) {
        const QRegularExpressionMatch m =
            QRegularExpression(QLatin1String(pattern), QRegularExpression::CaseInsensitiveOption).match(html);
        if (m.hasMatch()) return m.capturedEnd();
    }
    return 0;
}

}  // namespace

QString ShiftJisDeclared(const QString& html) { return CharsetDeclared(html, QString::fromUtf16(kShiftJis)); }

QString CharsetDeclared(const QString& html, const QString& label) {
    QString out;
    out.reserve(html.size() + 32);
    bool declared = false;
    qsizetype done = 0;
    QRegularExpressionMatchIterator tags = metaTag().globalMatch(html);
    while (tags.hasNext()) {
        const QRegularExpressionMatch tag = tags.next();
        QString text = tag.captured();
        const QRegularExpressionMatch value = charsetValue().match(text);
        if (!value.hasMatch()) continue;
        text.replace(value.capturedStart(2), value.capturedLength(2), label);
        out += QStringView(html).mid(done, tag.capturedStart() - done);
        out += text;
        done = tag.capturedEnd();
        declared = true;
    }
    out += QStringView(html).mid(done);
    if (!declared)
        out.insert(insertionPoint(html), QStringLiteral("<meta charset=\"") + label + QStringLiteral("\">"));
    return out;
}

}  // namespace HtmlCharset
