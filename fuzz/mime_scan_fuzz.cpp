// Fuzz target: the MIME scanner over any mail bytes, step by step as the
// display-file writer drives it; the first byte chooses a PostPet mail (whose
// first step also reads the preamble).
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "maillib/mime/mime_scan.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    using namespace MailEasyOutModule;
    const QByteArray mail(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    Table parts;
    AllDEF::SetTableColumns(TableKinds::kMailPart, parts);
    MimePartRecord record;
    record.MailFile = QStringLiteral("/fuzz/mail");
    record.LineEnd = LineEndDetect(mail);
    QString header;
    record.ScanPos = static_cast<std::int32_t>(MailHeaderSplit(mail, record.LineEnd, header));
    record.PartHeader = header;
    record.Boundary[0] = ParamValueGet(header.section(QStringLiteral("boundary="), 1, 1, QString::SectionCaseInsensitiveSeps));
    if (!record.Boundary[0].isEmpty()) record.MultipartMode = -1;
    if (record.MultipartMode == 0) record.ContentCode = MimePartClassify(record);
    int step = data[0] & 1;
    while (record.ScanPos != -1) MimePartNext(mail, record, parts, ++step);
    return 0;
}
