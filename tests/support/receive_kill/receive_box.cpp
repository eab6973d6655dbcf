/*
 * Builds numbered mails and account rows for a receive test, then judges the outcome by SHA-256
 * digests of whole mails, so a stored file matches only when every byte is the same. One check
 * sets the box's files against its index rows and the expected digests; the other looks for sent
 * mails that are neither on the server nor in the box. Both return a finding that pairs counters
 * with readable faults.
 */
#include "tests/support/receive_kill/receive_box.h"

#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "platform/cp932.h"
#include "tests/support/dovecot_server.h"
#include "tests/support/temp_program_folder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace kivotest {

namespace {

const QString kReceiveBoxName = QStringLiteral("受信");
const QString kReceiveIndexName = QStringLiteral("RecvMail.inf");

// Names beginning with "." are left out too, since QDir lists hidden files only on request. The
// name order makes the later name the one reported as filed twice.
QStringList ReceiveBoxFiles(const TempProgramFolder& folder) {
    QStringList names =
        QDir(folder.file(kReceiveBoxName)).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    names.removeAll(kReceiveIndexName);
    return names;
}

}  // namespace

// The body grows by whole lines, so it can pass bodyBytes: mail 7 has lines of 27 bytes, and 100
// asked for gives 108. extraHeader must end its own lines with CRLF, as the blank line before the
// body follows it directly.
QByteArray ReceiveMail(int i, int bodyBytes, const QByteArray& extraHeader) {
    QByteArray body;
    while (body.size() < bodyBytes) body += "line " + QByteArray::number(i) + " of the family mail\r\n";
    return "From: sender" + QByteArray::number(i) + "@example.org\r\nTo: taro@example.jp\r\nSubject: mail " +
           QByteArray::number(i) + "\r\nMessage-ID: <" + QByteArray::number(i) + "@example.org>\r\n" + extraHeader +
           "\r\n" + body;
}

QByteArray MailSha(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

QByteArray ReceiveAccounts(int port, int taroOptions, int hanaOptions, int keepDays) {
    const auto row = [&](const QString& user, const QString& domain, const QString& password, const QString& id,
                         int options) {
        const QStringList cells = {user, "127.0.0.1", "127.0.0.1", domain, password, "25", QString::number(port),
                                   "", "0000", id, "", "", QString::number(options), "0", "", "15", QString::number(keepDays), ""};
        QStringList quoted;
        for (const QString& c : cells) quoted << '"' + c + '"';
        return quoted.join(',') + "\r\n";
    };
    return Cp932::encode(row("taro", "example.jp", "secret", "0001", taroOptions) +
                         row("hana", "other.jp", "flower", "0002", hanaOptions));
}

// Counts files, so a mail filed under two names is two here but one in a finding's stored, which
// counts distinct contents.
int ReceiveStoredCount(const TempProgramFolder& folder) { return int(ReceiveBoxFiles(folder).size()); }

ReceiveBoxFinding CheckReceiveBox(const TempProgramFolder& folder, const QSet<QByteArray>& expected, bool all) {
    ReceiveBoxFinding found;
    Table rows;
    AllDEF::SetTableColumns(TableKinds::kMail, rows);
    LVBaseModule::LoadTableFile(rows, folder.file(kReceiveBoxName + '/' + kReceiveIndexName), 100, 0);
    QSet<QString> rowIds;
    for (int r = 1; r <= rows.rowCount(); ++r) {
        const QString id = rows.cell(r, MailRow::kMessageId);
        if (rowIds.contains(id)) {
            ++found.twice;
            found.faults << "two rows for " + id;
        }
        rowIds << id;
    }
    QSet<QByteArray> seen;
    for (const QString& name : ReceiveBoxFiles(folder)) {
        const QByteArray bytes = folder.get(kReceiveBoxName + '/' + name);
        const QByteArray sha = MailSha(bytes);
        if (!expected.contains(sha)) {
            ++found.unknown;
            found.faults << name + QStringLiteral(" is no mail of the provider (%1 bytes: %2)")
                                       .arg(bytes.size())
                                       .arg(QString::fromLatin1(bytes.left(60).toPercentEncoding(" :@.<>")));
        }
        if (seen.contains(sha)) {
            ++found.twice;
            found.faults << name + " filed twice";
        }
        if (!rowIds.contains(name)) {
            ++found.rowless;
            found.faults << name + " has no row";
        }
        seen << sha;
    }
    // A row whose file is gone has no counter of its own and shows only as a difference here. A
    // mail filed under two names, each with its row, differs as well: 2 rows for 1 mail.
    if (rowIds.size() != seen.size())
        found.faults << QStringLiteral("%1 rows for %2 mails").arg(rowIds.size()).arg(seen.size());
    found.stored = int(seen.size());
    // Without all, expected mails may be absent from the box and missing stays 0, which suits a
    // receive that was cut short.
    if (all)
        for (const QByteArray& sha : expected)
            if (!seen.contains(sha)) ++found.missing;
    if (found.missing) found.faults << QStringLiteral("%1 mails of the provider not stored").arg(found.missing);
    return found;
}

ReceiveBoxFinding CheckDeletedAreStored(const TempProgramFolder& folder, const DovecotServer& dovecot,
                                        const QList<QByteArray>& sent, const QString& user) {
    ReceiveBoxFinding found;
    QSet<QByteArray> left, stored;
    for (const QByteArray& m : dovecot.mailsOf(user)) left << MailSha(m);
    for (const QString& name : ReceiveBoxFiles(folder)) stored << MailSha(folder.get(kReceiveBoxName + '/' + name));
    // A mail still on the server is not lost even when the box lacks it; only one gone from both
    // counts.
    for (const QByteArray& m : sent)
        if (!left.contains(MailSha(m)) && !stored.contains(MailSha(m))) ++found.deletedLost;
    if (found.deletedLost)
        found.faults << QStringLiteral("%1 deleted on the provider, not stored").arg(found.deletedLost);
    found.stored = int(stored.size());
    return found;
}

}  // namespace kivotest
