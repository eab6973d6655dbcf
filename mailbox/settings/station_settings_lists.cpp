/*
 * Passes the node lists' requests on to the SettingsLists fillers, adding the window's folder tree
 * where one is needed. Both account methods hand over the same subTag_, so a repeated request for
 * the account already shown is dropped.
 */
#include "mailbox/settings/station_settings_lists.h"

#include "mailbox/settings/settings_lists.h"

// The fill value -1 asks for both lists as well as the account nodes.
void StationSettingsLists::acountListSet(const QString& nodeKey, Table& mainList, Table& subList) {
    SettingsLists::AcountListSet(tree_, nodeKey, -1, mainList, subList, subTag_);
}

void StationSettingsLists::userListSet(int node, Table& mainList) { SettingsLists::UserListSet(tree_, node, mainList); }

void StationSettingsLists::groupListSet(Table& mainList) { SettingsLists::GroupListSet(mainList); }

void StationSettingsLists::mailerListSet(Table& mainList) { SettingsLists::MailerListSet(mainList); }

void StationSettingsLists::addressListSet(int node, Table& mainList) {
    SettingsLists::AddressListSet(tree_, node, mainList);
}

void StationSettingsLists::meiwakuListSet(Table& mainList) { SettingsLists::MeiwakuListSet(mainList); }

void StationSettingsLists::acountUserListSet(Table& mainList, int row, Table& subList) {
    SettingsLists::AcountUserListSet(mainList, row, subList, subTag_);
}
