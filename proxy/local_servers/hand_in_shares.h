// A client hands one mail in more than once: again when it did not hear 250,
// and once for each share of its recipients when a server takes fewer than
// it names (100 a mail here). The shares of the mail waiting in 送信 or
// already sent decide what another hand-in adds: only the recipients none
// of them has yet.
#pragma once

#include <QString>
#include <QStringList>

namespace HandInShares {

struct Share {
    QString id;              // the id to store the hand-in under; empty: it adds nothing
    QStringList recipients;  // its recipients that no share of the mail has
    bool waiting = false;    // a share of the mail still waits in 送信
};

// The n-th share (n >= 2) of the mail stored as `msid` is stored under this id.
QString ShareId(const QString& msid, int n);

// What a hand-in of the mail stored as `msid` to `recipients` adds. A share
// counts while its file or its row lies in 送信 (waiting) or in 送信済
// (sent), with the envelope kept beside it there; one without an envelope
// reaches (or reached) whom its header names, so it is taken to have every
// recipient. No share: the mail's own id; else the first share id that no
// box holds.
Share Judge(const QString& msid, const QStringList& recipients);

}  // namespace HandInShares
