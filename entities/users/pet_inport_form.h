// The friend-book import dialog's rules without its window: the PostPet
// accounts to choose from, the pet and friend book that go with the chosen
// one, and 実行. The window shows the fields and closes when closed is true.
#pragma once

#include "entities/users/friend_book_import.h"

#include <QString>

#include <functional>
#include <vector>

struct PetInportLinks {
    std::function<void(const QString&)> notice;  // warning box, modal
};

class PetInportForm {
public:
    struct Item {
        QString text;  // the account's address
        int id = 0;    // its numeric ｱｶｳﾝﾄID
    };

    explicit PetInportForm(PetInportLinks links = {});

    // Lists the PostPet accounts and chooses the first; false when there is
    // none (the window then stays hidden).
    bool Start();
    // The choice of an account: its pet, mail client and friend book, when a
    // PostPet client belongs to it; otherwise they stay as they were.
    void ChooseAccount(int index);
    // 実行: imports the book named in holderText. A file not named
    // "おともだち帳", or missing, gets "ファイル名が正しくありません" and the
    // dialog stays open.
    void Execute();
    void Cancel() { closed = true; }

    // The controls.
    std::vector<Item> accountItems;
    int accountIndex = -1;
    QString petLabel = QStringLiteral("ﾍﾟｯﾄ名");
    QString petKind;  // the picture's key and tag
    QString holderText = QStringLiteral("友達帳を選択してください");
    bool closed = false;
    FriendBookCounts counts;

    // The folder and name the file button starts with.
    QString fileDialogFolder() const;

private:
    PetInportLinks links_;
    FriendBookSource source_;
};
