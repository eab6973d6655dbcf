/*
 * Runs the part scan over a mail held in memory, adds up the text it decodes and passes over parts
 * of other kinds.
 */
#include "maillib/mime/shown_text.h"

#include "foundation/truth.h"
#include "maillib/html/html_plain_text.h"
#include "maillib/mime/mime_scan.h"

#include <limits>

namespace MailEasyOutModule {

QByteArray ShownText(const QByteArray& mail, Table& parts) {
    // A mail longer than 2147483647 bytes gives no text.
    if (mail.size() > std::numeric_limits<std::int32_t>::max()) return {};
    PartTableReady(parts);
    MimePartRecord part;
    QString header;
    QByteArray shown;
    for (int step = MimeScanStart(mail, part, header, true); part.ScanPos != -1; ++step) {
        // A step that does not answer kTrue adds nothing; the walk ends when ScanPos becomes -1.
        if (MimePartNext(mail, part, parts, step) != kTrue) continue;
        switch (part.ContentCode) {
        case McText:
        case McRichText: shown += part.DecodedText + "\r\n"; break;
        case McHtml: shown += HtmlPlainText::Of(part.DecodedText) + "\r\n"; break;
        default: break;
        }
    }
    return shown;
}

}  // namespace MailEasyOutModule
