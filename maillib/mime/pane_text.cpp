#include "maillib/mime/pane_text.h"

#include "maillib/literal_text.h"
#include "maillib/mime/mime_texts.h"
#include "platform/cp932.h"

#include <algorithm>

namespace MailEasyOutModule {

QString PaneText(QByteArrayView bytes, qsizetype room, bool* cut) {
    *cut = false;
    if (room < 0 || bytes.size() <= room) return Cp932::decode(bytes);
    // A character takes one or two bytes: twice the room holds at least the
    // room's characters.
    const qsizetype taken = std::min<qsizetype>(bytes.size(), 2 * room);
    QString text = Cp932::decode(bytes.first(taken));
    if (taken == bytes.size() && text.size() <= room) return text;
    text.truncate(room);
    const qsizetype lineEnd = text.lastIndexOf(u'\n');
    if (lineEnd >= 0) text.truncate(lineEnd + 1);
    *cut = true;
    return text;
}

QString BodyCutNote() { return LiteralText(MimeTexts::kBodyCut); }
QString SourceCutNote() { return LiteralText(MimeTexts::kSourceCut); }

}  // namespace MailEasyOutModule
