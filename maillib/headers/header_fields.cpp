#include "maillib/headers/header_fields.h"

#include "foundation/files/base_file_data.h"
#include "foundation/text/base_mail_bytes.h"
#include "foundation/text/base_texts.h"
#include "foundation/channel/companion_record.h"
#include "foundation/text/mime_word_decode.h"
#include "foundation/text/msg_string_text.h"
#include "foundation/truth.h"
#include "maillib/headers/header_texts.h"
#include "maillib/headers/mail_date.h"
#include "maillib/literal_text.h"
#include "maillib/mime/pane_text.h"
#include "platform/cp932.h"

#include <QVarLengthArray>

namespace MailEasyOutModule {

namespace {

constexpr QChar kEsc(0x1B);
const QString kCrLf = QStringLiteral("\r\n");

QString text(const char16_t* literal) { return LiteralText(literal); }

// A line that begins with a blank or a control character (raw JIS text
// begins with ESC and is a line of its own) continues the field before it.
bool continues(const QString& header, qsizetype at) {
    if (at >= header.size()) return false;
    const QChar c = header[at];
    return c.unicode() <= 32 && c != kEsc;
}

bool plainAscii(QStringView text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x80) return false;
    return true;
}

char16_t lowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

// Whether name stands at header[at], in any case. Plain ASCII is compared
// letter by letter; any other character may fold to a letter of the name
// and is compared in full.
bool nameAt(QStringView header, qsizetype at, QStringView name) {
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t h = header[at + i].unicode();
        const char16_t n = name[i].unicode();
        if (h >= 0x80 || n >= 0x80) return header.sliced(at, name.size()).compare(name, Qt::CaseInsensitive) == 0;
        if (lowerAscii(h) != lowerAscii(n)) return false;
    }
    return true;
}

// The characters that fold to the first letter of a plain ASCII name: its
// two cases, and for "k" and "s" the Kelvin sign and the long s.
QVarLengthArray<char16_t, 3> foldingTo(char16_t lower) {
    QVarLengthArray<char16_t, 3> chars{lower};
    if (lower >= u'a' && lower <= u'z') chars.append(char16_t(lower - 32));
    if (lower == u'k') chars.append(u'\u212A');
    if (lower == u's') chars.append(u'\u017F');
    return chars;
}

// Where name first stands from `from` on, in any case: what
// QString::indexOf(name, from, Qt::CaseInsensitive) gives. Every header
// question goes through here, so the places that can begin a plain ASCII
// name are found by a search for the characters its first letter folds
// from, and only there is the whole compared.
qsizetype findName(const QString& header, const QString& name, qsizetype from) {
    if (!plainAscii(name)) return header.indexOf(name, from, Qt::CaseInsensitive);
    const QVarLengthArray<char16_t, 3> first = foldingTo(lowerAscii(name.front().unicode()));
    const qsizetype last = header.size() - name.size();
    // The next place of each of those characters at or after `at`.
    qsizetype next[3] = {-2, -2, -2};
    for (qsizetype at = from; at >= 0 && at <= last;) {
        qsizetype candidate = -1;
        for (qsizetype k = 0; k < first.size(); ++k) {
            if (next[k] != -1 && next[k] < at) next[k] = header.indexOf(QChar(first[k]), at);
            if (next[k] >= 0 && (candidate < 0 || next[k] < candidate)) candidate = next[k];
        }
        if (candidate < 0 || candidate > last) return -1;
        if (nameAt(header, candidate, name)) return candidate;
        at = candidate + 1;
    }
    return -1;
}

// Where name first stands at from itself or at the start of a line after
// it, in any case: the places a field begins, looked at one a line.
qsizetype findAtLineStart(const QString& header, const QString& name, qsizetype from) {
    for (qsizetype at = from; at >= 0 && at + name.size() <= header.size();) {
        if (nameAt(header, at, name)) return at;
        at = header.indexOf(u'\n', at);
        if (at >= 0) ++at;
    }
    return -1;
}

// Where the next CR LF starts at or after pos, -1 when none: found by its LF.
qsizetype crLfFrom(const QString& header, qsizetype pos) {
    for (qsizetype lf = header.indexOf(u'\n', pos + 1); lf >= 0; lf = header.indexOf(u'\n', lf + 1))
        if (header[lf - 1] == u'\r') return lf - 1;
    return -1;
}

}  // namespace

QString HeaderFieldFind(int& start, const QString& header, const QString& name, int anywhere) {
    const qsizetype from = qMax(start, 1) - 1;
    if (name.isEmpty() || from >= header.size()) {
        start = 0;
        return {};
    }
    const qsizetype match = anywhere ? findName(header, name, from) : findAtLineStart(header, name, from);
    if (match < 0) {
        start = 0;
        return {};
    }

    QString value;
    qsizetype pos = match + name.size();
    for (;;) {
        const qsizetype end = crLfFrom(header, pos);
        if (end < 0) {
            value += BaseModule::TrimChars(header.mid(pos), 0);
            pos = header.size();
            break;
        }
        value += BaseModule::TrimChars(header.mid(pos, end - pos), 0);
        pos = end + 2;
        if (!continues(header, pos)) break;
    }
    start = static_cast<int>(pos) + 1;
    return value;
}

QString HeaderValueGet(const QString& header, const QString& name, int anywhere) {
    int start = 1;
    return HeaderFieldFind(start, header, name, anywhere);
}

QString HeaderAllGet(const QString& header, const QString& name) {
    QString all;
    int start = 1;
    for (;;) {
        const QString value = HeaderFieldFind(start, header, name, kFalse);
        if (value.isEmpty()) break;
        if (!all.isEmpty()) all += u',';
        all += value;
        if (start == 0) break;
    }
    return all;
}

QString HeaderToCcGet(const QString& header) {
    QString list = HeaderAllGet(header, text(Texts::kTo));
    const QString cc = HeaderAllGet(header, text(Texts::kCc));
    if (!cc.isEmpty()) list += u',' + cc;
    return list;
}

QString HeaderTextGet(const QString& header, const QString& name, int anywhere, int strip) {
    auto is = [&name](const char16_t* field) { return name.compare(QStringView(field), Qt::CaseInsensitive) == 0; };
    QString value;
    if (is(Texts::kToCc))
        value = HeaderToCcGet(header);
    else if (is(Texts::kTo) || is(Texts::kCc))
        value = HeaderAllGet(header, name);
    else
        value = HeaderValueGet(header, name, anywhere);
    if (value.isEmpty()) return {};
    value = BaseModule::MimeWordDecode(value);
    if (strip == kTrue) value = MsgString::QuoteCharDel(value);
    return value;
}

int HeaderFieldsGet(const QString& header, CompanionRecord& record) {
    record.DateText = MailDateLocalGet(HeaderTextGet(header, text(Texts::kDate), kFalse, kTrue));
    record.SubjectText = HeaderTextGet(header, text(Texts::kSubject), kFalse, kTrue);
    record.FromText = HeaderTextGet(header, text(Texts::kFrom), kFalse, kFalse);
    record.ExtraText = HeaderTextGet(header, text(Texts::kReplyTo), kFalse, kFalse);

    // Mail delivered to one of several addresses names it only here.
    record.ToText = HeaderTextGet(header, text(Texts::kTo), kFalse, kFalse);
    const QString delivered = HeaderValueGet(header, text(Texts::kDeliveredTo), kFalse);
    if (!delivered.isEmpty()) {
        if (record.ToText.isEmpty())
            record.ToText = delivered;
        else if (!record.ToText.contains(delivered))
            record.ToText += u',' + delivered;
    }
    record.CcText = HeaderTextGet(header, text(Texts::kCc), kFalse, kFalse);

    const QString contentType = HeaderValueGet(header, text(Texts::kContentType), kFalse);
    return contentType.contains(text(Texts::kMessagePartial)) ? 0 : kTrue;
}

QString MailHeaderRead(const QString& path) {
    QString content;
    if (!BaseModule::MyFileRead(path, content)) return {};
    QString header;
    qsizetype pos = 0;
    while (pos < content.size()) {
        qsizetype end = pos;
        while (end < content.size() && content[end] != u'\r' && content[end] != u'\n') ++end;
        if (end == pos) break;  // the empty line that ends the header
        header += QStringView(content).mid(pos, end - pos);
        header += kCrLf;
        pos = end;
        if (pos < content.size() && content[pos] == u'\r') ++pos;
        if (pos < content.size() && content[pos] == u'\n') ++pos;
    }
    return header;
}

QString MailFileTextGet(const QString& path, int mode, qsizetype mostChars) {
    if (mode != 1 && mode != 2 && mode != 3) return {};
    QByteArray bytes;
    if (mode != 1 && mostChars > 0) {
        // Only what the pane takes is read.
        if (!BaseModule::MyFileReadRange(path, bytes, 0, 2 * mostChars + 1)) return {};
        bool cut = false;
        const QString text = PaneText(bytes, mostChars, &cut);
        return cut ? text + SourceCutNote() : text;
    }
    if (!BaseModule::MyFileRead(path, bytes)) return {};
    if (mode != 1) return Cp932::decode(bytes);
    QString header;
    BaseModule::MailHeaderCut(header, bytes, kCrLf);
    return header;
}

}  // namespace MailEasyOutModule
