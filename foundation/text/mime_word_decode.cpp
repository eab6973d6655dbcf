/*
 * Turns the text into CP932 bytes, decodes the encoded words on those bytes and converts the
 * result only when it is detected as JIS.
 */
#include "foundation/text/mime_word_decode.h"

#include "platform/cp932.h"
#include "platform/jconv/jconv.h"

namespace BaseModule {

QByteArray MimeWordDecodeBytes(const QString& text) {
    QByteArray bytes = Cp932::encode(text);
    if (bytes.isEmpty()) return {};
    bytes = JConv::MimeDec(bytes);
    // Detection follows MimeDec because a decoded word may itself hold JIS.
    if (!bytes.isEmpty() && JConv::WhichEncode(bytes) == JConv::kJis) bytes = JConv::JisToSjis(bytes);
    return bytes;
}

QString MimeWordDecode(const QString& text) { return Cp932::decode(MimeWordDecodeBytes(text)); }

}  // namespace BaseModule
