// The settings-list fillers the node lists call, on the window's folder tree.
#pragma once

#include "mailbox/lists/node_list_links.h"

#include <QString>

class FolderTree;

class StationSettingsLists : public SettingsListFillers {
public:
    explicit StationSettingsLists(FolderTree& tree) : tree_(tree) {}

    void acountListSet(const QString& nodeKey, Table& mainList, Table& subList) override;
    void userListSet(int node, Table& mainList) override;
    void groupListSet(Table& mainList) override;
    void mailerListSet(Table& mainList) override;
    void addressListSet(int node, Table& mainList) override;
    void meiwakuListSet(Table& mainList) override;

    // The sub list shows the users of the account in row of mainList, which
    // then asks for the keys.
    void acountUserListSet(Table& mainList, int row, Table& subList);
    // The ｱｶｳﾝﾄID whose users the sub list shows.
    const QString& subListAcount() const { return subTag_; }

private:
    FolderTree& tree_;
    QString subTag_;  // the account whose users the sub list shows
};
