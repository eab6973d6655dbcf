// Friends of a PostPet friend book become rows of this station: a user row
// (a correspondent of the chosen PostPet account, with the friend's pet) for
// each pet friend not yet paired with that account, and an address-book row
// for each friend address the book lacks. Works on the shared tables
// (accounts 7, users 8, address book 10) and saves the changed ones.
#pragma once

#include <QByteArrayView>
#include <QString>

struct FriendBookSource {
    QString acountId;        // "0001"
    QString mailerId;        // the PostPet client's MailerID ("" when none matched)
    QString mailerNickName;  // the account's mail-client nickname, as the dialog shows it
    QString mailerPetKind;   // the client's own pet kind
};

struct FriendBookCounts {
    int users = 0;
    int addresses = 0;
};

namespace FriendBookImport {

// Imports the file's bytes. Friends with an empty address or one holding "*"
// or "?" are skipped (such a text would act as a pattern in every later
// look-up). Rewrites "address.ini" when rows were added there and saves the
// user table when it changed.
FriendBookCounts Import(QByteArrayView bytes, const FriendBookSource& source);

}  // namespace FriendBookImport
