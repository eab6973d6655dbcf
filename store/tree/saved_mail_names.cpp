/*
 * Writes saved-mail names from mail rows and reads them back. SavedMailFileName picks a row's
 * texts and brings them into double-byte form, SavedMailName cuts them to length and joins them
 * with the markers, and ParseSavedMailFileName splits a name at the same markers. Reading back
 * relies on no part holding a marker, so a direct caller of SavedMailName must pass texts already
 * in that form; only the date is converted there.
 */
#include "store/tree/saved_mail_names.h"

#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table.h"
#include "foundation/text/mail_address.h"
#include "foundation/text/wide_text.h"
#include "foundation/text/wildcard_match.h"
#include "maillib/rows/recipient_lists.h"

#include <QDateTime>

#include <array>

namespace TreeModule {

namespace {

constexpr int kEstimateLimit = 240;

// The double-byte form with control characters dropped: nothing in a part
// can end a path, hide a marker or carry a line break.
QString NamePart(const QString& text) {
    QString wide = AllDEF::WideText(text);
    wide.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    return wide;
}

QString DisplayOrLocal(const QString& address) {
    const QString name = AllDEF::AddressNameGet(address);
    // An address without a display name is shown by its local part.
    return NamePart(name.isEmpty() ? AllDEF::AddressLocalGet(address) : name);
}

QString DateDigits(const QString& date) {
    // The second form takes dates without leading zeros: "2002/4/3 9:05:00" gives
    // "20020403090500". A date that fits neither is kept as text.
    for (const QString& form : {QStringLiteral("yyyy/MM/dd hh:mm:ss"), QStringLiteral("yyyy/M/d h:mm:ss")}) {
        const QDateTime time = QDateTime::fromString(date, form);
        if (time.isValid()) return time.toString(QStringLiteral("yyyyMMddhhmmss"));
    }
    return NamePart(date);
}

// Drops the last character (a surrogate pair as one).
void ChopCharacter(QString& text) {
    if (text.isEmpty()) return;
    const qsizetype n = text.size() >= 2 && text.back().isLowSurrogate() && text.at(text.size() - 2).isHighSurrogate() ? 2 : 1;
    text.chop(n);
}

QString Joined(const QString& date, const QString& subject, const QString& sender, const QString& recipient) {
    return QStringLiteral("@D") + date + QStringLiteral("@T") + subject + QStringLiteral("@F") + sender +
           QStringLiteral("@A") + recipient;
}

}  // namespace

QString SavedMailName(const QString& date, QString subject, QString sender, QString recipient) {
    const qsizetype estimate = date.size() + 2 * (subject.size() + sender.size() + recipient.size());
    if (estimate > kEstimateLimit) {
        // The whole excess comes off one part, the first that is longer than it. A 19-character
        // date with texts of 100, 10 and 10 is estimated at 259, so the subject loses 19
        // characters and keeps 81.
        const qsizetype excess = estimate - kEstimateLimit;
        if (subject.size() > excess)
            subject.truncate(subject.size() - excess);
        else if (recipient.size() > excess)
            recipient.truncate(recipient.size() - excess);
        else if (sender.size() > excess)
            sender.truncate(sender.size() - excess);
        else {
            // No part alone is longer than the excess, so all three get fixed lengths.
            subject.truncate(60);
            sender.truncate(30);
            recipient.truncate(30);
        }
    }
    const QString digits = DateDigits(date);
    // Full-width characters take three bytes each on disk: cut the longest
    // part further until the name and its extension fit.
    constexpr qsizetype kLimit = kSavedNameMaxBytes - kSavedNameExtensionBytes;
    std::array<QString*, 3> parts{&subject, &recipient, &sender};
    // Measures the joined name, as markers and date take room too: of 251 bytes, 8 for markers and
    // 14 for digits leave 229, or 76 characters of three bytes.
    while (Joined(digits, subject, sender, recipient).toUtf8().size() > kLimit) {
        QString* longest = parts[0];
        // On a tie the earlier part is cut: subject, then recipient, then sender.
        for (QString* p : parts)
            if (p->toUtf8().size() > longest->toUtf8().size()) longest = p;
        // All three parts are empty, so nothing is left to cut; without this an overlong date text
        // would keep the loop running forever.
        if (longest->isEmpty()) break;
        ChopCharacter(*longest);
    }
    return Joined(digits, subject, sender, recipient);
}

QString SavedMailFileName(const Table& table, int row) {
    if (row < 1 || row > table.rowCount()) return {};
    const QString subject = NamePart(table.cell(row, MailRow::kTitle));
    const QString sender = DisplayOrLocal(table.cell(row, MailRow::kFrom));
    QString recipients = table.cell(row, MailRow::kTo);
    const QString cc = table.cell(row, MailRow::kCc);
    // A mail sent only to CC names its first CC recipient, not an empty one.
    if (!cc.isEmpty()) recipients = recipients.isEmpty() ? cc : recipients + u',' + cc;
    const QString recipient =
        DisplayOrLocal(LVModule::KnownAddressGet(recipients, UserRow::kUserName, QString(), UserRow::kUserName, QStringLiteral(",")));
    return SavedMailName(table.cell(row, MailRow::kDate), subject, sender, recipient);
}

int ParseSavedMailFileName(const QString& name, QString& subject, QString& date, QString& sender,
                           QString& recipient, int narrow) {
    // Set before the tests, so each return of 0 leaves the full name as subject and the rest
    // empty.
    subject = name;
    date.clear();
    sender.clear();
    recipient.clear();
    if (!name.startsWith(QStringLiteral("@D")) || !AllDEF::WildcardMatch(name, u"@D*@T*@F*@A*")) return 0;
    const qsizetype p1 = name.indexOf(QStringLiteral("@T"), 2);
    // Each search starts behind the marker before it, so the markers must come in order; a missing
    // one gives -1 and is caught by the joint test.
    const qsizetype p2 = name.indexOf(QStringLiteral("@F"), p1 + 2);
    const qsizetype p3 = name.indexOf(QStringLiteral("@A"), p2 + 2);
    if (p1 < 0 || p2 < 0 || p3 < 0) return 0;
    // "20020430091500" becomes "2002/04/30 09:15:00"; characters beyond the fourteenth are
    // dropped.
    const QString d = name.mid(2, p1 - 2).left(14);
    date = d.mid(0, 4) + u'/' + d.mid(4, 2) + u'/' + d.mid(6, 2) + u' ' + d.mid(8, 2) + u':' + d.mid(10, 2) +
           u':' + d.mid(12, 2);
    subject = name.mid(p1 + 2, p2 - p1 - 2);
    sender = name.mid(p2 + 2, p3 - p2 - 2);
    // Searched from the recipient's marker on, so ".lzh" inside a subject cuts nothing.
    const qsizetype packed = name.indexOf(QStringLiteral(".lzh"), p3);
    recipient = packed < 0 ? name.mid(p3 + 2) : name.mid(p3 + 2, packed - p3 - 2);
    if (narrow == -1) {
        subject = AllDEF::NarrowText(subject);
        sender = AllDEF::NarrowText(sender);
        recipient = AllDEF::NarrowText(recipient);
    }
    return -1;
}

}  // namespace TreeModule
