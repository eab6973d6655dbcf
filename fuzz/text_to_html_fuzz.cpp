// Fuzz target: the text-to-HTML renderer. The bytes before the first NUL are
// the definition text, the rest the mail text (CP932); both modes run.
#include "maillib/html/text_to_html.h"
#include "platform/cp932.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype nul = input.indexOf('\0');
    HtmlChngeModule::HtmlChgRecord record;
    record.HTMLInfo = nul < 0 ? HtmlChngeModule::DefaultHTMLInfo() : QString::fromLatin1(input.first(nul));
    HtmlChngeModule::HTMLInfoSet(record);
    record.TemplatePart = HtmlChngeModule::BuiltInTemplateParts();
    const QString text = Cp932::decode(nul < 0 ? input : input.sliced(nul + 1));
    for (const int mode : {-1, 0}) {
        record.HtmlMode = mode;
        HtmlChngeModule::TextToHtmlText(record, text);
    }
    return 0;
}
