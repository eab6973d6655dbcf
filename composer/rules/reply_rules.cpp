#include "composer/rules/reply_rules.h"

#include "foundation/text/mail_address.h"

#include <QRegularExpression>

#include <limits>

namespace ReplyRules {

namespace {

constexpr qint64 kMaxCount = std::numeric_limits<qint32>::max();

qint64 saturated(qint64 n) { return std::min(n, kMaxCount); }

// The first run of digits of the text, 0 without one; a run beyond the
// largest count stops there.
qint64 firstNumber(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && !text[i].isDigit()) ++i;
    qint64 n = 0;
    for (; i < text.size() && text[i].isDigit(); ++i) n = saturated(n * 10 + text[i].digitValue());
    return n;
}

qsizetype terminatorFrom(const QString& subject, qsizetype at) {
    for (const QChar c : {u':', u']', u')'}) {
        const qsizetype found = subject.indexOf(c, at);
        if (found >= 0) return found;
    }
    return -1;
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

QString SubjectPrefixSet(const QString& subject, const QString& word, int addCount) {
    if (word.isEmpty()) return subject;
    qint64 count = 0;
    QString collected;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = subject.indexOf(word, from, Qt::CaseInsensitive);
        if (at < 0) break;
        collected += subject.mid(from, at - from);
        const qsizetype end = terminatorFrom(subject, at);
        if (end < 0) {
            from = at + word.size();
            continue;
        }
        const qint64 n = firstNumber(QStringView(subject).mid(at, end - at));
        count = saturated(count + (n == 0 ? 1 : n));
        from = end + 1;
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
    if (base.mode == 2) return out;
    out.to = base.replyTo.isEmpty() ? base.from : base.replyTo;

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
    if (!lookups.isAccount || !lookups.isAccount(bareAddress(own))) {
        QString sender = base.senderAddress;
        static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
        if (fourDigits.match(sender).hasMatch() && lookups.accountAddressOfRow)
            sender = lookups.accountAddressOfRow(sender.toInt());
        own = sender;
        if (!own.isEmpty()) others = joined(own, others);
    }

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
