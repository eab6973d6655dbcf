// Fuzz target: the Date reader on any text.
#include "maillib/headers/mail_date.h"
#include "platform/cp932.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString value = Cp932::decode(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    MailEasyOutModule::MailDateLocalGet(value);
    return 0;
}
