// A station's mail boxes and accounts with the user, address-book and
// mail-client tables registered beside them, each empty and unchanged.
#pragma once

#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "tests/maillib/regist/station_boxes.h"

namespace kivotest {

class EntityTables {
public:
    EntityTables() {
        AllDEF::SetTableColumns(TableKinds::kUser, users);
        AllDEF::SetTableColumns(TableKinds::kAddress, book);
        AllDEF::SetTableColumns(TableKinds::kMailer, mailers);
        RegisterTable(MailBoxes::kUsers, &users);
        RegisterTable(MailBoxes::kAddressBook, &book);
        RegisterTable(MailBoxes::kMailers, &mailers);
        TableChangedFlags[MailBoxes::kUsers] = 0;
        TableChangedFlags[MailBoxes::kAddressBook] = 0;
    }
    ~EntityTables() {
        RegisterTable(MailBoxes::kUsers, nullptr);
        RegisterTable(MailBoxes::kAddressBook, nullptr);
        RegisterTable(MailBoxes::kMailers, nullptr);
    }
    EntityTables(const EntityTables&) = delete;
    EntityTables& operator=(const EntityTables&) = delete;

    StationBoxes boxes;
    Table users, book, mailers;
};

}  // namespace kivotest
