// Any bytes as an Outlook Express "folders.nch": the chain of folder records
// is followed and both names of each record read and converted.
#include "maillib/import/outlook/folder_names.h"
#include "maillib/import/outside_file_reader.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    OutsideFileReader reader(buffer);
    NchFolderNamesRead(reader);
    return 0;
}
