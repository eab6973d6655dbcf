/*
 * Keeps a long mail from overloading the viewer: a pane is given only as much text as it has room
 * for, and a page over the bound is kept out of the HTML view, with a note in the body.
 */
#include "maillib/mime/pane_text.h"

#include "maillib/literal_text.h"
#include "maillib/mime/mail_view_boxes.h"
#include "maillib/mime/mime_texts.h"
#include "platform/cp932.h"

#include <QFileInfo>

#include <algorithm>

namespace MailEasyOutModule {

QString PaneText(QByteArrayView bytes, qsizetype room, bool* cut) {
    *cut = false;
    if (room < 0 || bytes.size() <= room) return Cp932::decode(bytes);
    // A character takes one or two bytes: twice the room holds at least the
    // room's characters.
    const qsizetype taken = std::min<qsizetype>(bytes.size(), 2 * room);
    // When 2 * room bytes end inside a character, at least room whole ones stand before it, so the
    // truncate below drops the half one.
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

qint64 PageTooLong(const QString& pageFile) {
    const qint64 bytes = QFileInfo(pageFile).size();
    return bytes > kMostShownPageBytes ? bytes : 0;
}

QString PageTooLongNote(qint64 bytes) {
    return LiteralText(MimeTexts::kPageTooLong).arg(MegabytesUp(bytes)).arg(MegabytesUp(kMostShownPageBytes));
}

QString MegabytesUp(qint64 bytes) {
    constexpr qint64 kMB = qint64(1) << 20;
    // Adding kMB - 1 rounds up: 524289 bytes, one over the bound, give 53477475 / 1048576 = 51,
    // shown as 0.51.
    const qint64 hundredths = (qMax<qint64>(bytes, 0) * 100 + kMB - 1) / kMB;
    return QString::number(hundredths / 100.0, 'g', 15);
}

bool KeptAsText(qint64 pageBytes, MailViewBoxes* boxes, bool& noted) {
    if (pageBytes <= kMostShownPageBytes) return false;
    // With no boxes the answer is still true but noted stays unset, so a later call can put the
    // line.
    if (!noted && boxes) {
        boxes->insertBodyTextFirst(PageTooLongNote(pageBytes));
        noted = true;
    }
    return true;
}

}  // namespace MailEasyOutModule
