// The rules of a reply, a forward and a memo that the compose window
// follows, without the window: the counted subject prefixes, who a reply
// goes to, and the subject of a memo written without one.
#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

namespace ReplyRules {

// The prefix words of a reply and a forward.
inline const QString kReplyWord = QStringLiteral("RE");
inline const QString kForwardWord = QStringLiteral("FW");

// Folds the earlier prefixes of the word at the start of the subject into
// one counted prefix word "[n]:". A prefix is the word (any case; "Fwd" for
// the forward word too) with a count in brackets or parentheses, a colon, or
// both, standing at the start or after an earlier prefix of either word;
// letters inside a word ("Presentation", "FREE") are text. A prefix with a
// number counts as that number, one without as 1, and addCount is added.
// The subject comes back unchanged when the count stays 0. Counts are 32-bit
// and stop at the largest value instead of wrapping.
QString SubjectPrefixSet(const QString& subject, const QString& word, int addCount);

// The count in a prefix: the value of the first run of decimal digits in the
// text, 0 when it has none; 32-bit, stopping at the largest value.
qint64 FirstNumberGet(QStringView text);

// The subject of a reply (mode 1: forward prefixes folded, then the reply
// prefix counted up) or a forward (mode 2: the other way round); any other
// mode leaves it.
QString ReplySubject(const QString& subject, int mode);

// The comma-separated list without every element whose bare address equals
// the bare address of the given text (letter case counts); the others in
// their display form joined by ",". "" for an empty list.
QString AddressRemove(const QString& list, const QString& address);

// The base mail's header as the reader filled it, and what the main program
// proposed.
struct ReplyBase {
    QString from;
    QString replyTo;
    QString to;
    QString cc;
    QString senderAddress;  // the record's sender; four digits name an account row
    int mode = 1;           // 0 new, 1 reply, 2 forward
};

// What the rules ask of the station's tables.
struct ReplyLookups {
    std::function<bool(const QString& address)> isAccount;  // a registered account's address
    std::function<bool(const QString& address)> isKnown;    // a user or book entry the station knows
    std::function<QString(int row)> accountAddressOfRow;    // the sender address of an account row
};

struct ReplyRecipients {
    QString to;
    QString cc;
    // The copy list is offered only when the user agrees ("reply to all?").
    bool askForCc = false;
    // The address to send from: the account the mail came to, else the
    // proposed sender (an account row's address for four digits).
    QString sender;
};

// To: the Reply-To, else the From. Cc: the base mail's To and Cc without
// one's own address, its sender and its Reply-To; a reply asks first, a
// forward has neither. Both take the sender of the account the mail came to.
ReplyRecipients ReplyRecipientsOf(const ReplyBase& base, const ReplyLookups& lookups);

// "[" yyyy/mm/dd hh:mm "]作成": the subject of a memo written without one.
QString MemoSubject(const QDateTime& now);

}  // namespace ReplyRules
