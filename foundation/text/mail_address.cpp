#include "foundation/text/mail_address.h"

#include "foundation/text/base_texts.h"
#include "foundation/text/mail_address_texts.h"
#include "foundation/truth.h"
#include "platform/cp932.h"

#include <iterator>
#include <string>

namespace AllDEF {

QString DefaultDomain;

namespace {

constexpr int kTrimBlanks = 0;
constexpr int kTrimBackslash = 92;

bool isAddressOrWildcardChar(QChar c) { return AddressCharChk(c, kFalse) != kFalse || c == u'*' || c == u'?'; }

// The 0-based index of the "@" that counts: the first after the first "<",
// or the first of the text when it has no "<"; -1 when there is none.
qsizetype atSignIndex(const QString& text) {
    const qsizetype angle = text.indexOf(u'<');
    return text.indexOf(u'@', angle < 0 ? 0 : angle + 1);
}

// Index of ch at 1-based position 2 or later, else -1.
qsizetype indexFromSecond(const QString& text, QChar ch) { return text.indexOf(ch, 1); }

// A ":" outside double quotes marks an RFC 822 group.
qsizetype groupColonIndex(const QString& field) {
    bool quoted = false;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == u'"') quoted = !quoted;
        else if (field[i] == u':' && !quoted) return i;
    }
    return -1;
}

}  // namespace

QString DefaultDomainGet() { return DefaultDomain.isEmpty() ? QString::fromUtf16(Texts::kLocalDomain) : DefaultDomain; }

int AddressCharChk(QChar c, int strict) {
    const char16_t u = c.unicode();
    if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'.' ||
        u == u'-' || u == u'_')
        return kTrue;
    if (strict) return Truth(u == u'#' || u == u'$');
    // Every other character an address may hold unquoted ("ken+shop",
    // "o'hara"): cutting at one of them would leave a stranger's address.
    static constexpr char16_t kAtextMarks[] = u"!#$%&'*+/=?^`{|}~";
    if (u == u':' || std::char_traits<char16_t>::find(kAtextMarks, std::size(kAtextMarks) - 1, u)) return kTrue;
    // Double-byte: two bytes in the code page (half-width kana are one byte).
    return Truth(u >= 0x80 && Cp932::canEncode(QStringView(&c, 1)) && Cp932::encode(QStringView(&c, 1)).size() == 2);
}

int WildCardChk(const QString& text) { return Truth(text.contains(u'*') || text.contains(u'?')); }

QString AddressLocalGet(const QString& text) {
    QString candidate;
    const qsizetype at = atSignIndex(text);
    if (at >= 1) {
        candidate = text.left(at);
    } else {
        candidate = text;
        if (const qsizetype open = indexFromSecond(candidate, u'"'); open >= 0) {
            const qsizetype close = candidate.indexOf(u'"', open + 1);
            candidate = close < 0 ? candidate.left(open) : candidate.left(open) + candidate.mid(close + 1);
        }
        qsizetype end = indexFromSecond(candidate, u'>');
        if (end < 0) end = indexFromSecond(candidate, u'(');
        if (end < 0) end = indexFromSecond(candidate, u':');
        if (end >= 0) candidate.truncate(end);
    }
    while (candidate.endsWith(u' ')) candidate.chop(1);
    qsizetype start = candidate.size();
    while (start > 0 && isAddressOrWildcardChar(candidate[start - 1])) --start;
    return BaseModule::TrimChars(candidate.mid(start), kTrimBackslash);
}

QString AddressDomainGet(const QString& text, int noDefault) {
    const qsizetype at = atSignIndex(text);
    if (at < 0) {
        if (WildCardChk(text) || noDefault) return {};
        return DefaultDomainGet();
    }
    qsizetype end = at + 1;
    while (end < text.size() && isAddressOrWildcardChar(text[end])) ++end;
    return BaseModule::TrimChars(text.mid(at + 1, end - at - 1), kTrimBackslash);
}

QString MailAddressGet(const QString& text, int noDefault) {
    const QString local = AddressLocalGet(text);
    if (local.isEmpty()) return {};
    const QString domain = AddressDomainGet(text, noDefault);
    return domain.isEmpty() ? local : local + u'@' + domain;
}

QString AddressNameGet(const QString& text) {
    // Only the double quote quotes a name (RFC 5322): the apostrophes of
    // Pat O'Hara <pat.o'hara@example.com> are letters of the name.
    if (const qsizetype open = text.indexOf(u'"'); open >= 0) {
        const qsizetype close = text.indexOf(u'"', open + 1);
        const QString quoted =
            close < 0 ? QString() : BaseModule::TrimChars(text.mid(open + 1, close - open - 1), kTrimBackslash);
        if (!quoted.isEmpty()) return quoted;
    }

    const QString address = MailAddressGet(text, kTrue);
    const qsizetype p = address.isEmpty() ? -1 : text.indexOf(address);
    QString part;
    if (p >= 1) part = text.left(p);
    else if (p == 0) part = text.mid(address.size());
    // (an address that does not stand in the text as such gives no name)
    part = BaseModule::TrimChars(part, kTrimBackslash);

    QString name;
    for (qsizetype i = 0; i < part.size(); ++i) {
        const QChar c = part[i];
        if (c == u'<') {
            const qsizetype close = part.indexOf(u'>', i + 1);
            if (close < 0) break;
            i = close;
        } else if (c != u'(' && c != u')' && c != u'"' && c != u':') {
            name.append(c);
        }
    }
    name = BaseModule::TrimChars(name, kTrimBackslash);
    // A name some clients write between apostrophes: 'Pat Smith' <pat@x>.
    if (name.size() >= 2 && name.startsWith(u'\'') && name.endsWith(u'\''))
        name = BaseModule::TrimChars(name.mid(1, name.size() - 2), kTrimBackslash);
    return name;
}

QString MailAddressFormat(const QString& name, const QString& address, int quoteFlag) {
    if (name.isEmpty() || name == address) return address;
    if (!address.isEmpty()) {
        const QString shown = quoteFlag == kTrue ? u'"' + BaseModule::TrimChars(name, kTrimBlanks) + u'"'
                                                 : BaseModule::TrimChars(name, kTrimBackslash);
        return shown + QStringLiteral(" <") + address + u'>';
    }
    return QStringLiteral("\"<") + BaseModule::TrimChars(name, kTrimBackslash) + QStringLiteral(">\"");
}

QString FirstLineAddressGet(const QString& text) {
    QString line = text.left(text.indexOf(u"\r\n"));  // left(-1) is the whole text
    if (const qsizetype blank = line.indexOf(u' '); blank >= 0) line.truncate(blank);
    QString word;
    for (QChar c : line)
        if (c != u'(' && c != u'<' && c != u'>' && c != u')' && c != u'"') word.append(c);
    return BaseModule::TrimChars(word, kTrimBlanks);
}

QString PetRoomNameGet(const QString& text) {
    const QString open = QString::fromUtf16(Texts::kPetRoomOpen);
    const qsizetype start = text.indexOf(open);
    if (start < 0) return {};
    const qsizetype end = text.indexOf(QString::fromUtf16(Texts::kPetRoomClose), start + open.size());
    if (end < 0) return {};
    return text.mid(start + open.size(), end - start - open.size());
}

int AddressCountGet(const QString& list, const QString& separator) {
    if (list.isEmpty()) return 0;
    int count = 0;
    int start = 1;
    for (;;) {
        int separatorPos = 0;
        BaseModule::QuotedFieldGet(list, start, separatorPos, separator, QStringLiteral("\""), QStringLiteral("\""),
                                   true);
        ++count;
        if (separatorPos == 0) break;
        start = separatorPos + static_cast<int>(separator.size());
        if (start > list.size()) break;  // a separator at the very end adds nothing
    }
    return count;
}

QString AddressListNext(QString list, QString& element, QString& groupMembers, const QString& separator) {
    int separatorPos = 0;
    QString field =
        BaseModule::QuotedFieldGet(list, 1, separatorPos, separator, QStringLiteral("\""), QStringLiteral("\""));
    if (groupColonIndex(field) < 0) {
        groupMembers.clear();
        element = MailAddressFormat(AddressNameGet(field), MailAddressGet(field, kFalse), kTrue);
    } else {
        // A group: its members' separators stand between ":" and ";".
        field = BaseModule::QuotedFieldGet(list, 1, separatorPos, separator, QStringLiteral(":"), QStringLiteral(";"));
        const qsizetype colon = groupColonIndex(field);
        groupMembers = colon < 0 ? QString() : field.mid(colon);
        element = MailAddressGet(colon < 0 ? field : field.left(colon), kTrue);
    }
    if (element.isEmpty() || separatorPos == 0 || separatorPos >= list.size()) return {};
    // Dropping the front of a list that is ours alone moves no characters.
    list.remove(0, separatorPos - 1 + separator.size());
    return list;
}

}  // namespace AllDEF
