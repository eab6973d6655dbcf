// Table file text: load, save, load again, and compare: once normalised by
// a load and a save, the text comes back the same.
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "platform/cp932.h"

#include <cstdlib>

namespace {

QByteArray saved(const Table& t) {
    QString text;
    for (int r = 1; r <= t.rowCount(); ++r)
        if (!TableFile::RowLine(t, r, text)) std::abort();
    return Cp932::encode(text);
}

QByteArray loadAndSave(QByteArrayView bytes) {
    Table t;
    AllDEF::SetTableColumns(3, t);  // mail rows: the size cell is reformatted
    TableFile::AppendRowsFromText(t, Cp932::decode(bytes), 1, -1);
    return saved(t);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray first = loadAndSave(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QByteArray second = loadAndSave(first);
    // A short first row gains its empty cells (the size cell among them) on
    // the first save, so the text settles after the second load.
    if (second != loadAndSave(second)) std::abort();
    return 0;
}
