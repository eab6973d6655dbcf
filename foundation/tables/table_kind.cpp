#include "foundation/tables/table_kind.h"

#include "foundation/tables/image_list.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_texts.h"

#include <iterator>

namespace {

template <std::size_t N>
void addHeaders(Table& table, const char16_t* const (&headers)[N]) {
    for (const char16_t* h : headers) table.addColumn(QString::fromUtf16(h));
}

void addLayout(TableKind kind, Table& table) {
    using namespace TableTexts;
    switch (kind) {
    case 0: case 9: addHeaders(table, kAcountRowHeaders); break;
    case 1: case 10: addHeaders(table, kUserRowHeaders); break;
    case 2: case 11: addHeaders(table, kMailerRowHeaders); break;
    case 3: case 6: case 7: addHeaders(table, kMailRowHeaders); break;
    case 4: addHeaders(table, kImportFolderRowHeaders); break;
    case 5: case 8:
        addHeaders(table, kMailRowHeaders);
        addHeaders(table, kImportMailRowExtraHeaders);
        break;
    case 12: addHeaders(table, kTreeNodeRowHeaders); break;
    case 13: addHeaders(table, kMailPartRowHeaders); break;
    case 14: addHeaders(table, kFaceRowHeaders); break;
    case 15: addHeaders(table, kWavRowHeaders); break;
    case 16: addHeaders(table, kMeiwakuRowHeaders); break;
    case 17: addHeaders(table, kAddressRowHeaders); break;
    case 18: addHeaders(table, kPexoRowHeaders); break;
    case 19: addHeaders(table, kSavedMailRowHeaders); break;
    case 20: addHeaders(table, kPetKindRowHeaders); break;
    default: break;  // above 20: a table without columns
    }
}

}  // namespace

namespace AllDEF {

void SetTableColumns(TableKind kind, Table& table) {
    table.clearRows();
    table.clearColumns();
    table.setKind(kind);
    if (kind < 0) return;
    addLayout(kind, table);
    table.setImageLists(SharedMailImageList(true), SharedMailImageList(false));
}

}  // namespace AllDEF
