/*
 * Gives a table the columns of its kind. SetTableColumns empties the table, stores the kind, then
 * has addLayout append one header text per cell from the arrays of TableTexts. Those arrays and
 * the row layouts are defined apart, so compile-time checks hold their counts equal; the order of
 * the texts is not checked and has to be kept in step by hand.
 */
#include "foundation/tables/table_kind.h"

#include "foundation/tables/image_list.h"
#include "foundation/tables/rows/address_row.h"
#include "foundation/tables/rows/face_row.h"
#include "foundation/tables/rows/import_folder_row.h"
#include "foundation/tables/rows/import_mail_row.h"
#include "foundation/tables/rows/mail_part_row.h"
#include "foundation/tables/rows/meiwaku_row.h"
#include "foundation/tables/rows/pet_kind_row.h"
#include "foundation/tables/rows/pexo_row.h"
#include "foundation/tables/rows/saved_mail_row.h"
#include "foundation/tables/rows/tree_node_row.h"
#include "foundation/tables/rows/wav_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_texts.h"

#include <iterator>

namespace {

// Every layout names as many cells as its table has headers.
using namespace TableTexts;
static_assert(std::size(kAcountRowHeaders) == AcountRow::kColumns);
static_assert(std::size(kUserRowHeaders) == UserRow::kColumns);
static_assert(std::size(kMailerRowHeaders) == MailerRow::kColumns);
static_assert(std::size(kMailRowHeaders) == MailRow::kColumns);
// Kinds 5 and 8 take the mail headers and then the extra ones, so the two arrays together have to
// fill the row.
static_assert(std::size(kMailRowHeaders) + std::size(kImportMailRowExtraHeaders) == ImportMailRow::kColumns);
static_assert(std::size(kImportFolderRowHeaders) == ImportFolderRow::kColumns);
static_assert(std::size(kTreeNodeRowHeaders) == TreeNodeRow::kColumns);
static_assert(std::size(kMailPartRowHeaders) == MailPartRow::kColumns);
static_assert(std::size(kFaceRowHeaders) == FaceRow::kColumns);
static_assert(std::size(kWavRowHeaders) == WavRow::kColumns);
static_assert(std::size(kMeiwakuRowHeaders) == MeiwakuRow::kColumns);
static_assert(std::size(kAddressRowHeaders) == AddressRow::kColumns);
static_assert(std::size(kPexoRowHeaders) == PexoRow::kColumns);
static_assert(std::size(kSavedMailRowHeaders) == SavedMailRow::kColumns);
static_assert(std::size(kPetKindRowHeaders) == PetKindRow::kColumns);

// N comes from the array itself, so no count is passed. Texts are appended in array order: on an
// emptied table the first becomes header 1, which is cell 0.
template <std::size_t N>
void addHeaders(Table& table, const char16_t* const (&headers)[N]) {
    for (const char16_t* h : headers) table.addColumn(QString::fromUtf16(h));
}

// Appends without clearing, so the table must have no columns yet. Kinds that share a case share
// their cell numbers.
void addLayout(TableKind kind, Table& table) {
    switch (kind) {
    case 0: case 9: addHeaders(table, kAcountRowHeaders); break;
    case 1: case 10: addHeaders(table, kUserRowHeaders); break;
    case 2: case 11: addHeaders(table, kMailerRowHeaders); break;
    case 3: case 6: case 7: addHeaders(table, kMailRowHeaders); break;
    case 4: addHeaders(table, kImportFolderRowHeaders); break;
    case 5: case 8:
        // The mail headers go first, so that the leading cells of an import row keep the numbers
        // of the mail layout.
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

// The kind is stored before the test for a negative one, so the table remembers that too.
void SetTableColumns(TableKind kind, Table& table) {
    table.clearRows();
    table.clearColumns();
    table.setKind(kind);
    if (kind < 0) return;
    addLayout(kind, table);
    table.setImageLists(SharedMailImageList(true), SharedMailImageList(false));
}

}  // namespace AllDEF
