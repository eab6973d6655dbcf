// The mail file the composer writes into the send box or the memo box: the
// header block, the MIME structure, the text part, the HTML part with its
// pictures and the attachments, named by the MD5 of its header. The file is
// made whole in memory and put in place at once: a failure leaves nothing in
// the box.
//
// Layouts (L0, L1 the two boundaries):
//   plain, no attachment:   one text/plain part
//   plain, attachments:     multipart/mixed (L0): text/plain, one part each
//   HTML, no attachment:    multipart/related, type multipart/alternative
//                           (L0): multipart/alternative (L1) of text/plain,
//                           text/html and the pictures
//   HTML, attachments:      multipart/mixed (L0): the alternative (L1) as
//                           above, then one part each
#pragma once

#include "foundation/channel/companion_record.h"

#include <QByteArray>
#include <QString>

#include <vector>

class Table;

namespace OutgoingMail {

// A picture an HTML body shows: its file and the Content-ID (without
// "cid:") its references in the HTML were turned into.
struct HtmlPicture {
    QString file;
    QString contentId;
};

// What the HTML writer took from the editor: the document in ISO-2022-JP,
// as it goes into the text/html part, and its pictures in order.
struct HtmlBody {
    QByteArray jisHtml;
    std::vector<HtmlPicture> pictures;
};

// Rows of the attachment list (the part table layout) that are attached: all
// but the forwarded mail's HTML body (ﾃﾞｰﾀ種別 1) and, for the HTML body
// given, the stored mail's parts it carries as its pictures.
int AttachmentCount(const Table& attachList, const HtmlBody* html = nullptr);

// "Content-Type: " and the type of the file's extension, then ";".
QString ContentTypeOf(const QString& fileName);

// Writes the record's mail (FromText, ToText, CcText, SubjectText; BodyText
// the text in ISO-2022-JP; HtmlFlag; BoxNo 2 or 6) with the attachments of
// the list. html is the HTML body for an HTML mail (null: none; an HTML
// mail then has an empty text/html part). A part of the stored mail whose
// extracted file the HTML shows as a picture goes out only as that picture,
// not again as an attachment. True when the file was written:
// BodyText then holds its path and MessageIdText is empty. False when
// nothing was written: *error (when given) says why, for the user.
bool MakeSendMailFile(const Table& attachList, CompanionRecord& record, const HtmlBody* html,
                      QString* error = nullptr);

}  // namespace OutgoingMail
