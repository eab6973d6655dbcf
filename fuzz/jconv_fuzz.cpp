// Every converter of jconv on any bytes, with the round trips that must hold.
#include "platform/jconv/jconv.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView in(reinterpret_cast<const char*>(data), qsizetype(size));
    // Shift-JIS to JIS and back settles after one trip, for text without the
    // bytes that switch JIS modes (ESC, SO, SI), which JIS reads as switches.
    const QByteArray jis = JConv::SJisToJis(in);
    const bool noSwitches = !in.contains('\x1b') && !in.contains('\x0e') && !in.contains('\x0f');
    if (noSwitches && JConv::SJisToJis(JConv::JisToSjis(jis)) != jis) std::abort();
    JConv::JisToSjis(in);
    JConv::EucToSjis(in);
    JConv::UTF8ToSjis(in);
    JConv::MimeDec(in);
    JConv::MimeEnc(jis);
    JConv::QuotedToChar(in);
    JConv::QuotedCheck(in);
    JConv::WhichEncode(in);
    for (int code : {JConv::kBase64, JConv::kBinHex, JConv::kUuencode}) JConv::BASE64ToChar(in, code);
    if (JConv::BASE64ToChar(JConv::CharToBASE64(in), JConv::kBase64) != in) std::abort();
    if (JConv::ConvCRLF(in).size() != JConv::ConvCRLFLength(in)) std::abort();
    return 0;
}
