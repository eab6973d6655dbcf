// The MIME scanner: reads a mail's parts one step at a time from its bytes,
// classifies each part, lists attachments in the part table and decodes the
// parts to show. Pure code over bytes and tables; no window, no waits.
#pragma once

#include "maillib/mime/mime_part_record.h"

#include <QByteArray>
#include <QString>

class Table;

namespace MailEasyOutModule {

// Readies record to read mail's parts from the top: its line end, where its
// body starts, its header (given back in header) and top boundary. A mail of
// one part is classified only with classifySingle. The first step for
// MimePartNext comes back: a PostPet mail starts one earlier, so that its
// text before the first boundary is read.
int MimeScanStart(const QByteArray& mail, MimePartRecord& record, QString& header, bool classifySingle);

// One step. -1 when record.DecodedText holds text to show (record.ContentCode
// tells its kind; record.CharsetUnread that its charset could not be read and
// it is shown as well as it can be), else 0. step is the caller's counter:
// step 1 of a PostPet mail also looks at the text before the first boundary.
int MimePartNext(const QByteArray& mail, MimePartRecord& record, Table& parts, int step);

// The kind of the part whose header is in record.PartHeader; pushes a nested
// boundary and records the transfer code of the part's level.
int MimePartClassify(MimePartRecord& record);

// FileName, DispName and ContentId from the part header; -1 when a file name
// was found, else 0 with the placeholder names.
int PartFileNameSet(MimePartRecord& record);

// The value of a header parameter: the first quoted stretch, else the text up
// to the first ";", trimmed; "" for texts shorter than 3 characters.
QString ParamValueGet(const QString& text);

// The boundary of a multipart header: "Boundary=" anywhere in it, else its
// RFC 2231 form ("boundary*=..."); "" when there is none.
QString BoundaryGet(const QString& header);

// Makes table an empty part table.
void PartTableReady(Table& table);

// Appends the row of the current part; returns its row number.
int PartRowAdd(Table& parts, const MimePartRecord& record);

// Finds a uuencoded block in DataStart..DataEnd; -1 with the block's data
// range in DataStart and DataEnd, else 0 with both -1.
int UuBlockFind(const QByteArray& mail, MimePartRecord& record);

// The estimated decoded size of encodedLength bytes (which becomes the payload
// without line ends).
int DecodedSizeGet(int& encodedLength, int transferCode, const QString& lineEnd);

// CR LF, LF CR, CR, or LF for a mail without any CR.
QString LineEndDetect(const QByteArray& mail);

// The header text with its line ends made CR LF, as the field finders read it.
QString HeaderTextOf(QByteArrayView headerBytes, const QString& lineEnd);

// Header of the mail starting at 0: header (lines ending in CR LF) and the
// offset of the body, -1 when the header never ends.
qsizetype MailHeaderSplit(const QByteArray& mail, const QString& lineEnd, QString& header);

}  // namespace MailEasyOutModule
