// Fuzz target: the header field finders on any header text. The first byte
// picks the field name, so parameters (found anywhere) are reached as well.
#include "foundation/channel/companion_record.h"
#include "maillib/headers/header_fields.h"
#include "platform/cp932.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const char* const names[] = {"To:", "Subject:", "boundary=", "filename=", "Content-Type:", "Date:"};
    const QString name = QString::fromLatin1(names[data[0] % 6]);
    const QString header = Cp932::decode(QByteArrayView(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
    int start = 1;
    while (start > 0) MailEasyOutModule::HeaderFieldFind(start, header, name, data[0] & 0x80 ? -1 : 0);
    MailEasyOutModule::HeaderTextGet(header, QStringLiteral("tocc:"), 0, -1);
    CompanionRecord record;
    MailEasyOutModule::HeaderFieldsGet(header, record);
    return 0;
}
