#include "composer/rules/reply_rules.h"

#include "foundation/text/mail_address.h"

#include <QRegularExpression>

#include <limits>

namespace ReplyRules {

namespace {

constexpr qint64 kMaxCount = std::numeric_limits<qint32>::max();

qint64 saturated(qint64 n) { return std::min(n, kMaxCount); }

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == QChar(0x3000); }

qsizetype skipBlanks(QStringView text, qsizetype at) {
    while (at < text.size() && isBlank(text[at])) ++at;
    return at;
}

// A prefix of the word standing at `at`: the word (any case; "Fwd" for the
// forward word too), then a count in brackets or parentheses, a colon, or
// both. Its end and its count (1 without a number, and for a count of 0);
// nothing when no prefix stands there.
struct Prefix {
    qsizetype end = -1;
    qint64 count = 0;
};

Prefix prefixAt(QStringView subject, qsizetype at, const QString& word) {
    if (!subject.mid(at).startsWith(word, Qt::CaseInsensitive)) return {};
    qsizetype i = at + word.size();
    if (word.compare(QLatin1String("FW"), Qt::CaseInsensitive) == 0 && i < subject.size() &&
        (subject[i] == u'd' || subject[i] == u'D'))
        ++i;
    // A letter or digit after it makes it part of a word ("Report", "Rex").
    if (i < subject.size() && (subject[i].isLetterOrNumber() || subject[i] == u'_')) return {};
    Prefix prefix;
    qsizetype j = skipBlanks(subject, i);
    bool counted = false;
    if (j < subject.size() && (subject[j] == u'[' || subject[j] == u'(')) {
        const QChar close = subject[j] == u'[' ? u']' : u')';
        qsizetype k = j + 1;
        while (k < subject.size() && subject[k].isDigit()) ++k;
        if (k > j + 1 && k < subject.size() && subject[k] == close) {
            counted = true;
            const qint64 n = FirstNumberGet(subject.mid(j + 1, k - j - 1));
            prefix.count = n == 0 ? 1 : n;
            i = k + 1;
            j = skipBlanks(subject, i);
        }
    }
    if (j < subject.size() && subject[j] == u':') {
        prefix.end = j + 1;
        if (!counted) prefix.count = 1;
        return prefix;
    }
    if (!counted) return {};
    prefix.end = i;
    return prefix;
}

QString bareAddress(const QString& text) { return AllDEF::MailAddressGet(text, 0); }

QString joined(const QString& a, const QString& b) {
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    return a + u',' + b;
}

// Each element of a comma-separated list in its display form.
QStringList elementsOf(const QString& list) {
    QStringList out;
    QString rest = list;
    while (!rest.isEmpty()) {
        QString element, members;
        rest = AllDEF::AddressListNext(std::move(rest), element, members, QStringLiteral(","));
        if (!members.isEmpty()) element += members;
        if (!element.isEmpty()) out << element;
    }
    return out;
}

}  // namespace

qint64 FirstNumberGet(QStringView text) {
    qsizetype at = 0;
    while (at < text.size() && !text[at].isDigit()) ++at;
    qint64 n = 0;
    while (at < text.size() && text[at].isDigit()) n = saturated(n * 10 + text[at++].digitValue());
    return n;
}

QString SubjectPrefixSet(const QString& subject, const QString& word, int addCount) {
    if (word.isEmpty()) return subject;
    const QString other = word.compare(kReplyWord, Qt::CaseInsensitive) == 0 ? kForwardWord : kReplyWord;
    qint64 count = 0;
    QString collected;
    qsizetype from = 0;  // after the last prefix of the word
    qsizetype at = 0;    // where the next prefix may stand
    // The run of prefixes at the start: those of the word are counted and
    // dropped, the other word's stay in place.
    for (;;) {
        at = skipBlanks(subject, at);
        if (const Prefix own = prefixAt(subject, at, word); own.end > 0) {
            collected += subject.mid(from, at - from);
            count = saturated(count + own.count);
            from = at = own.end;
        } else if (const Prefix kept = prefixAt(subject, at, other); kept.end > 0) {
            at = kept.end;
        } else {
            break;
        }
    }
    const qint64 total = saturated(std::max<qint64>(count + addCount, 0));
    if (total == 0) return subject;
    return word + u'[' + QString::number(total) + QStringLiteral("]:") + collected + subject.mid(from);
}

QString ReplySubject(const QString& subject, int mode) {
    if (mode == 1) return SubjectPrefixSet(SubjectPrefixSet(subject, kForwardWord, 0), kReplyWord, 1);
    if (mode == 2) return SubjectPrefixSet(SubjectPrefixSet(subject, kReplyWord, 0), kForwardWord, 1);
    return subject;
}

QString AddressRemove(const QString& list, const QString& address) {
    const QString drop = bareAddress(address);
    QStringList kept;
    for (const QString& element : elementsOf(list))
        if (bareAddress(element) != drop) kept << element;
    return kept.join(u',');
}

ReplyRecipients ReplyRecipientsOf(const ReplyBase& base, const ReplyLookups& lookups) {
    ReplyRecipients out;
    QString others = joined(base.to, base.cc);
    // One's own address: an entry that is an account, else one the station
    // knows, else the first.
    const QStringList entries = elementsOf(others);
    QString own;
    for (const auto& test : {lookups.isAccount, lookups.isKnown}) {
        for (const QString& entry : entries) {
            if (test && test(bareAddress(entry))) {
                own = entry;
                break;
            }
        }
        if (!own.isEmpty()) break;
    }
    if (own.isEmpty() && !entries.isEmpty()) own = entries.front();
    if (lookups.isAccount && lookups.isAccount(bareAddress(own))) {
        out.sender = bareAddress(own);
    } else {
        QString sender = base.senderAddress;
        static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
        if (fourDigits.match(sender).hasMatch() && lookups.accountAddressOfRow)
            sender = lookups.accountAddressOfRow(sender.toInt());
        own = out.sender = sender;
        if (!own.isEmpty()) others = joined(own, others);
    }
    if (base.mode == 2) return out;
    out.to = base.replyTo.isEmpty() ? base.from : base.replyTo;

    QString list = own.isEmpty() ? others : AddressRemove(others, own);
    if (!list.isEmpty() && !base.from.isEmpty()) list = AddressRemove(list, base.from);
    if (!list.isEmpty() && !base.replyTo.isEmpty() && base.replyTo != base.from)
        list = AddressRemove(list, base.replyTo);
    out.cc = list;
    out.askForCc = base.mode == 1 && !list.isEmpty();
    return out;
}

QString MemoSubject(const QDateTime& now) {
    return u'[' + now.toString(QStringLiteral("yyyy/MM/dd HH:mm")) + QStringLiteral("]作成");
}

}  // namespace ReplyRules
