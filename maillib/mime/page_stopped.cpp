/*
 * Builds the line telling why a page was stopped and puts it first in the body text, once per
 * noted flag.
 */
#include "maillib/mime/page_stopped.h"

#include "maillib/literal_text.h"
#include "maillib/mime/mail_view_boxes.h"
#include "maillib/mime/mime_texts.h"

#include <utility>

namespace MailEasyOutModule {

QString PageStoppedNote(PageCost cost, qint64 mostBytes) {
    if (cost == PageCost::Processor) return LiteralText(MimeTexts::kPageStoppedBusy);
    // Whole MB, rounded down: 314572800 bytes give 300.
    return LiteralText(MimeTexts::kPageStoppedMemory).arg(mostBytes >> 20);
}

void NoteStopped(PageCost cost, qint64 mostBytes, MailViewBoxes* boxes, bool& noted) {
    // Null boxes leave noted unset, so a later call can still insert.
    if (boxes && !std::exchange(noted, true)) boxes->insertBodyTextFirst(PageStoppedNote(cost, mostBytes));
}

}  // namespace MailEasyOutModule
