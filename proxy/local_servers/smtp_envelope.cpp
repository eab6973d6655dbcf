/*
 * Cuts the Bcc fields out of a mail's header bytes, and reads, writes and merges lists of
 * recipient addresses. The header scan walks over byte offsets line by line and passes each
 * field's decoded value to a splitter that calls itself for address groups. What it collects can
 * then be merged with the list read from a side file.
 */
#include "proxy/local_servers/smtp_envelope.h"

#include "foundation/files/base_file_data.h"
#include "foundation/text/mail_address.h"
#include "foundation/truth.h"
#include "platform/cp932.h"
#include "proxy/local_servers/local_server_texts.h"

#include <QFile>
#include <QSet>

#include <algorithm>

namespace SmtpEnvelope {

namespace {

bool isFolded(const QByteArray& mail, qsizetype at) {
    return at < mail.size() && (mail[at] == ' ' || mail[at] == '\t');
}

// The offset after the line that starts at `at` (its LF included).
qsizetype lineAfter(const QByteArray& mail, qsizetype at) {
    const qsizetype lf = mail.indexOf('\n', at);
    return lf < 0 ? mail.size() : lf + 1;
}

// The end of the bytes counts as a blank line too, so a mail without a body ends the header scan
// instead of running past its data.
bool isBlankLine(const QByteArray& mail, qsizetype at) {
    return at >= mail.size() || mail[at] == '\n' || (mail[at] == '\r' && at + 1 < mail.size() && mail[at + 1] == '\n');
}

void addBareAddresses(const QString& list, QStringList& out) {
    const QString comma = QStringLiteral(",");
    QString rest = list;
    while (!rest.trimmed().isEmpty()) {
        QString element;
        QString members;
        rest = AllDEF::AddressListNext(std::move(rest), element, members, comma);
        if (!members.isEmpty()) {
            // The members stand between the group's ":" and ";".
            QString inner = members.mid(1);
            if (inner.endsWith(u';')) inner.chop(1);
            addBareAddresses(inner, out);
            continue;
        }
        const QString address = AllDEF::MailAddressGet(element, kTrue);
        if (!address.isEmpty()) out << address;
    }
}

}  // namespace

QStringList TakeBccAddresses(QByteArray& mail) {
    static const QByteArray field(LocalServerTexts::kBccField);
    QStringList addresses;
    // The kept stretches are copied once, in order, so that many fields cost
    // no more than one pass over the mail.
    QByteArray kept;
    qsizetype keptUpTo = 0;
    qsizetype at = 0;
    while (!isBlankLine(mail, at)) {
        qsizetype end = lineAfter(mail, at);
        // Only the mail's side is lowered, so kBccField itself has to be lower case. The slice
        // stops at the line's end when the line is shorter than the field name.
        if (!mail.sliced(at, std::min(end - at, field.size())).toLower().startsWith(field)) {
            at = end;
            continue;
        }
        while (isFolded(mail, end)) end = lineAfter(mail, end);
        const QByteArray value = mail.sliced(at + field.size(), end - at - field.size());
        addBareAddresses(Cp932::decode(value).simplified(), addresses);
        if (kept.isEmpty()) kept.reserve(mail.size());
        kept.append(mail.sliced(keptUpTo, at - keptUpTo));
        // Both offsets jump over the field; what follows it is copied only when the next field or
        // the end of the scan is reached.
        keptUpTo = at = end;
    }
    // A removed field ends past offset 0, so 0 means none was found and the mail keeps its bytes.
    if (keptUpTo > 0) {
        kept.append(mail.sliced(keptUpTo));
        mail = std::move(kept);
    }
    return addresses;
}

QStringList ReadRecipients(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList addresses;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QString address = Cp932::decode(line).trimmed();
        if (!address.isEmpty()) addresses << address;
    }
    return addresses;
}

bool WriteRecipients(const QString& path, const QStringList& addresses, int* error) {
    QByteArray bytes;
    for (const QString& address : addresses) bytes += Cp932::encode(address) + "\r\n";
    return BaseModule::MyFileWrite(path, bytes, 0, error) == kTrue;
}

QStringList Merge(const QStringList& envelope, const QStringList& extra) {
    QStringList all = envelope;
    QSet<QString> known;
    known.reserve(envelope.size() + extra.size());
    for (const QString& address : envelope) known.insert(address.toCaseFolded());
    for (const QString& address : extra) {
        // A set that did not grow already knew the address, from the envelope or from an earlier
        // extra one. Envelope "A" with extras "a", "b", "B" gives "A", "b".
        const qsizetype before = known.size();
        known.insert(address.toCaseFolded());
        if (known.size() != before) all << address;
    }
    return all;
}

}  // namespace SmtpEnvelope
