/*
 * Hands each list table to AllDEF::SetTableColumns with a fixed TableKinds value and adds no rows
 * itself. The account case is the one that sets up two tables: its sub list gets the user columns,
 * the same kind that the user and group lists take.
 */
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "mailbox/lists/node_list_links.h"

void SettingsListFillers::acountListSet(const QString&, Table& mainList, Table& subList) {
    AllDEF::SetTableColumns(TableKinds::kAcountView, mainList);
    AllDEF::SetTableColumns(TableKinds::kUserView, subList);
}

void SettingsListFillers::userListSet(int, Table& mainList) {
    AllDEF::SetTableColumns(TableKinds::kUserView, mainList);
}

void SettingsListFillers::groupListSet(Table& mainList) { AllDEF::SetTableColumns(TableKinds::kUserView, mainList); }

void SettingsListFillers::mailerListSet(Table& mainList) {
    AllDEF::SetTableColumns(TableKinds::kMailerView, mainList);
}

void SettingsListFillers::addressListSet(int, Table& mainList) {
    AllDEF::SetTableColumns(TableKinds::kAddress, mainList);
}

void SettingsListFillers::meiwakuListSet(Table& mainList) { AllDEF::SetTableColumns(TableKinds::kMeiwaku, mainList); }
