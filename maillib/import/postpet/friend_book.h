// The PostPet client's friend book ("おともだち帳"): one record per friend
// from offset 0 to the end, no header and no count. A record holds the pet
// kind code, three bytes we do not read, three texts each after its length
// byte (first name, second name, address; Shift-JIS without terminator) and
// four bytes we do not read.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <vector>

struct FriendBookRecord {
    int kindCode = 0;
    QString kindText;        // "BEAR" etc.; "" for a code without a kind
    bool petFriend = false;  // kinds 1 to 4 and 6 to 9
    QString combinedName;    // first name "(" second name ")"
    QString address;
};

// The file's name, which the import insists on.
inline const QString kFriendBookFileName = QStringLiteral("おともだち帳");

// The kind text of a pet kind code ("" when the code names none).
QString FriendKindText(int code);

// The complete records in file order. Every record is checked against the
// end of the data before it is read: the first one that runs past it (a
// short or damaged file) ends the list, so the records before it still count.
std::vector<FriendBookRecord> FriendBookRead(QByteArrayView bytes);
