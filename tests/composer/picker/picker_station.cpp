/*
 * Builds tables in memory and saves them under the file names that FilesIn hands to the picker, so
 * both sides must keep to the same names. A writer sets the columns for its kind of table, adds
 * rows, fills cells by the row number addRow returned, and saves. User and address rows point to
 * tree nodes by keys such as "TU-1", which WriteTree derives from list order. No state is kept
 * between calls except the files in the folder.
 */
#include "tests/composer/picker/picker_station.h"

#include "foundation/tables/rows/address_row.h"
#include "foundation/tables/rows/tree_node_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"

namespace pickertest {

namespace {

// Decodes the plain char literals as UTF-8, so this source has to be compiled with UTF-8 literals
// or the Japanese names would be garbled.
QString U(const char* text) { return QString::fromUtf8(text); }

void WriteTree(const kivotest::TempProgramFolder& folder, const QStringList& names) {
    Table tree;
    AllDEF::SetTableColumns(TableKinds::kTreeNode, tree);
    for (int i = 0; i < names.size(); ++i) {
        const int node = tree.addRow(names[i]);
        // The key comes from the position in the list, counted from 1: the first name gets "TU-1".
        // Reordering the names therefore moves users to another node.
        tree.setCell(node, TreeNodeRow::kMyKey, QStringLiteral("TU-%1").arg(i + 1));
    }
    LVBaseModule::SaveTableFile(tree, folder.file(U("TreeUserINF.inf")), 1, -1);
}

}  // namespace

// Only puts paths together and creates nothing. The values are matched to the fields of
// PickerFiles by position, so their order must follow that struct.
ComposePicker::PickerFiles FilesIn(const kivotest::TempProgramFolder& folder) {
    return {folder.file(U("user.ini")), folder.file(U("address.ini")), folder.file(U("TreeUserINF.inf")),
            folder.file(U("sendlist.lst")), folder.file(U("MLList.lst"))};
}

void WriteUsers(const kivotest::TempProgramFolder& folder, std::initializer_list<UserSpec> users) {
    Table table;
    AllDEF::SetTableColumns(TableKinds::kUser, table);
    for (const UserSpec& u : users) {
        const int row = table.addRow(U(u.nick));
        table.setCell(row, UserRow::kUserName, U(u.address));
        table.setCell(row, UserRow::kUserTreeId, U(u.treeId));
        table.setCell(row, UserRow::kGroupInfo, U(u.members));
        table.setCell(row, UserRow::kMailingList, U(u.mailingList));
    }
    LVBaseModule::SaveTableFile(table, folder.file(U("user.ini")), 1, -1);
}

void WriteFamily(const kivotest::TempProgramFolder& folder) {
    // The group's member list mixes a quoted name with its address and a bare address, parted by a
    // comma. The ids rely on the WriteTree call below: "TU-1" is 友人 and "TU-2" is 家族. The last two
    // rows belong to no node.
    WriteUsers(folder, {
                           {"たろう", "taro@example.jp", "TU-1", "", "0"},
                           {"たろこ", "taroko@example.jp", "TU-1", "", "0"},
                           {"母", "mother@example.org", "TU-2", "", "0"},
                           {"家族", "", "TU-2", "\"母\" <mother@example.org>,taro@example.jp", "0"},
                           {"ワイルド", "*", "", "", "0"},
                           {"家族ML", "family-ml@example.jp", "", "", "1"},
                       });
    Table book;
    AllDEF::SetTableColumns(TableKinds::kAddress, book);
    const int row = book.addRow(U("歯医者"));
    book.setCell(row, AddressRow::kUserName, U("clinic@example.com"));
    LVBaseModule::SaveTableFile(book, folder.file(U("address.ini")), 1, -1);
    WriteTree(folder, {U("友人"), U("家族")});
}

void WriteLargeStation(const kivotest::TempProgramFolder& folder, int users, int groups, int book) {
    const QStringList places = {U("家族"), U("学校"), U("会社"), U("町内会"), U("習い事")};
    WriteTree(folder, places);
    Table table;
    AllDEF::SetTableColumns(TableKinds::kUser, table);
    for (int i = 0; i < users; ++i) {
        const int row = table.addRow(QStringLiteral("ユーザー%1").arg(i + 1, 3, 10, QLatin1Char('0')));
        table.setCell(row, UserRow::kUserName, QStringLiteral("user%1@example.jp").arg(i + 1));
        // Goes round the five places: i = 4 gives "TU-5" and i = 5 starts again at "TU-1".
        table.setCell(row, UserRow::kUserTreeId, QStringLiteral("TU-%1").arg(i % places.size() + 1));
        table.setCell(row, UserRow::kMailingList, QStringLiteral("0"));
    }
    for (int g = 0; g < groups; ++g) {
        QStringList members;
        // Hands out users in runs of five and wraps at the end: with 7 users the second group gets
        // 6, 7, 1, 2, 3. If there are groups, users must be at least 1, since it is the divisor;
        // below 5 a group lists an address twice.
        for (int m = 0; m < 5; ++m) members << QStringLiteral("user%1@example.jp").arg((g * 5 + m) % users + 1);
        const int row = table.addRow(QStringLiteral("グループ%1").arg(g + 1, 2, 10, QLatin1Char('0')));
        // The address cell is left unset, which marks the row as a group.
        table.setCell(row, UserRow::kUserTreeId, QStringLiteral("TU-%1").arg(g % places.size() + 1));
        table.setCell(row, UserRow::kGroupInfo, members.join(u','));
        table.setCell(row, UserRow::kMailingList, QStringLiteral("0"));
    }
    LVBaseModule::SaveTableFile(table, folder.file(U("user.ini")), 1, -1);
    Table addresses;
    AllDEF::SetTableColumns(TableKinds::kAddress, addresses);
    for (int i = 0; i < book; ++i) {
        const int row = addresses.addRow(QStringLiteral("知人%1").arg(i + 1, 4, 10, QLatin1Char('0')));
        addresses.setCell(row, AddressRow::kUserName, QStringLiteral("friend%1@example.net").arg(i + 1));
        addresses.setCell(row, AddressRow::kUserTreeId, QStringLiteral("TU-%1").arg(i % places.size() + 1));
    }
    LVBaseModule::SaveTableFile(addresses, folder.file(U("address.ini")), 1, -1);
}

}  // namespace pickertest
