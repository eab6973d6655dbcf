// The address-book entry dialog's rules without its window: one entry of
// the address book (shared table 10) changed, deleted, or (opened from a
// user) given a new telephone number and postal address. The entry is the
// row that held the address when the dialog opened; a save never lands on
// another entry unless the user agreed to overwrite it.
#pragma once

#include "entities/users/folder_holder.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class Table;

struct AddressFormLinks {
    // A question with buttons: the index of the one pressed, -1 when closed.
    std::function<int(const QString&, const QStringList&)> askButtons;
    // A yes/no question, default No; true for yes.
    std::function<bool(const QString&)> askYesNo;
    // The path shown for folder key of folder k (0 receive, 1 send, 2
    // display): "" when the key's folder is gone or lies outside 受信済,
    // 送信済 or ユーザー設定 respectively.
    std::function<QString(int, const QString&)> folderPath;
    // The folder chooser for folder k; the key chosen, "" when cancelled.
    std::function<QString(int, const QString&)> chooseFolder;
    // Tells a running composer to reload its recipient lists.
    std::function<void()> refreshComposer;
};

class AddressForm {
public:
    enum Mode { kChange = 1, kDelete = 2, kUpdate = 3 };
    struct Field {
        QString text;
        bool enabled = true;
    };

    explicit AddressForm(AddressFormLinks links = {});

    // Properties, set before Start.
    QString mFrienAcountName, mFriendNicName, mFriendTelphone;
    QString mRecvTreeID, mSendTreeID, mUserTreeID;
    int mActionSet = kChange;
    // The postal address as stored (lines apart by CR); shown with CR LF.
    void setFriendAddress(const QString& stored);

    void Start();
    void ChooseFolder(int k);
    void Save();
    void Cancel();

    // The controls.
    QString caption;
    QString exeCaption;
    Field address, nickname, telephone, postal;
    std::array<FolderHolder, 3> holders;
    bool closed = false;
    int result = 0;  // the address-book row saved, 0 when cancelled

private:
    int saveChange(Table& book, const QString& typed, bool& appended);

    AddressFormLinks links_;
    QString friendAddress_;
    int openedRow_ = 0;
};

// Opens the dialog (through run, which shows it modally) for row of a table
// in address-book layout; the address-book row saved, 0 when cancelled.
int AddressFormOpen(const Table& table, int row, int mode, const AddressFormLinks& links,
                    const std::function<void(AddressForm&)>& run);
