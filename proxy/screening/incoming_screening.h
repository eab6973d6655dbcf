// The decision about a message on a provider's server before it is fetched:
// fetch it, hold it for the user, or delete it there. Held and deleted
// messages are rows of the spam table ("MeiwakuMail.inf").
#pragma once

#include <QString>

class ReceiveServices;
class Table;
struct ProxyOptions;

// The result of MeiwakuMailChk.
namespace ScreenResult {
constexpr int kFetch = 0;
constexpr int kHold = 1;
constexpr int kDelete = 2;
// Only for a message known by its UIDL alone: it would be deleted, but a
// UIDL never proves which mail is meant, so its header is to be fetched and
// decide. Nothing has been changed.
constexpr int kAskHeader = 3;
}  // namespace ScreenResult

// Account option bits that the screening reads.
namespace AccountOptions {
constexpr int kHeadersOnly = 4;
constexpr int kKeepOnServer = 16;
}  // namespace AccountOptions

class IncomingScreening {
public:
    IncomingScreening(ReceiveServices& services, const ProxyOptions& options);

    // list: the staging list; outRow: the staging row of a message to fetch
    // (0 otherwise); msid in and out ("" in: the digest of the header text);
    // size in bytes; options: the account's option bits; timeOutFlag -1 for
    // a retrieval that ran out of time. headerSeen false: headerFile is a
    // stored copy found by the message's UIDL (a packed mail's archive), not
    // what the provider sent for it; a delete then gives kAskHeader. A mail
    // of 受信 whose row names no account, met by the provider's header,
    // becomes this account's (OwnerlessRow::Claim) before the answer; kHold
    // when that could not be written.
    int MeiwakuMailChk(Table& list, int& outRow, const QString& domain, const QString& aid, qint64 size,
                       const QString& headerFile, QString& msid, const QString& uidl, int options,
                       int timeOutFlag, bool headerSeen = true);
    // The held message has now been fetched.
    void MeiwakuMailChkOut(const QString& msid, const QString& domain);
    // At the end of a connection: drops the entries of the domain whose
    // decision was carried out.
    void MeiwakuMailRightChk(const QString& domain);

    // The rule that matched a message.
    struct Rule {
        QString word;  // "" when no rule matched
        QString value;
        bool deleteFlag = false;
    };

private:
    // receiveRow: the row of 受信 that holds the mail, 0 when another box's does.
    int StoredResult(const QString& aid, const QString& msid, const QString& uidl,
                     const QString& headerFile, int options, bool headerSeen, int& receiveRow) const;
    Rule Rules(const Table& list, int row, qint64 size, int timeOutFlag) const;
    int NewEntry(Table& list, int row, const Rule& rule, bool toFetch, const QString& domain,
                 const QString& msid, const QString& uidl, const QString& headerText, bool headerSeen);
    int KnownEntry(int entry, const Rule& rule, bool toFetch, const QString& domain, const QString& msid,
                   int timeOutFlag, bool headerSeen);
    void ShownSpamRowRemove(const QString& msid, const QString& domain);
    void SaveSpamTable();

    ReceiveServices& services_;
    const ProxyOptions& options_;
};
