// The receive box of a station fetching from Dovecot, checked against the
// mails the provider was given: shared by the receive road tests and the
// seeded receive-kill loop.
#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace kivotest {

class DovecotServer;
class TempProgramFolder;

// A mail of the provider, numbered i.
QByteArray ReceiveMail(int i, int bodyBytes = 200, const QByteArray& extraHeader = {});
QByteArray MailSha(const QByteArray& bytes);

// acount.ini: 0001 taro@example.jp, 0002 hana@other.jp, both on 127.0.0.1:port;
// an account that keeps its mail on the server keeps it there keepDays.
QByteArray ReceiveAccounts(int port, int taroOptions = 2, int hanaOptions = 2, int keepDays = 1);

// Mails stored in 受信 (its files but the index file).
int ReceiveStoredCount(const TempProgramFolder& folder);

struct ReceiveBoxFinding {
    QStringList faults;  // one text per fault found
    int stored = 0;      // distinct mails in the box
    int twice = 0;       // filed twice, or two rows for one file
    int rowless = 0;     // files without a row
    int unknown = 0;     // files that are no mail of the provider
    int missing = 0;     // mails of the provider not in the box (when all are due)
    int deletedLost = 0; // deleted on the provider and not in the box
};

// Every stored mail of 受信 is one of `expected` (by content), none twice,
// each with exactly one row; with `all`, every expected mail is there.
ReceiveBoxFinding CheckReceiveBox(const TempProgramFolder& folder, const QSet<QByteArray>& expected, bool all);
// Mails of `sent` no longer in the user's maildir all lie in 受信.
ReceiveBoxFinding CheckDeletedAreStored(const TempProgramFolder& folder, const DovecotServer& dovecot,
                                        const QList<QByteArray>& sent, const QString& user);

}  // namespace kivotest
