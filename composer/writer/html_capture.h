// The HTML part of an outgoing mail taken from the editor's document: the
// editor's BASE block cut, every picture the mail may carry turned into a
// "cid:" reference and listed for its own part. A memo keeps the document as
// it is, to be edited again.
//
// Only pictures the family member put into this mail go out: files inserted
// in this window and the parts of a forwarded or re-edited mail, extracted
// into the work folder. Every other reference (a file elsewhere on disk, a
// web address, another scheme) stays as it is and is never read.
#pragma once

#include "composer/writer/outgoing_mail.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace OutgoingMail {

struct PictureSources {
    QStringList inserted;  // files chosen in this window (pictures, background)
    QString workFolder;    // where the parts of the mail it started from are
};

// The document as the text/html part (ISO-2022-JP, CR LF lines) with its
// pictures: the body's background first, then embedded objects and images
// in document order, one part per file.
HtmlBody HtmlBodyMake(const QString& documentHtml, int boxNo, const PictureSources& sources);

// The html without the editor's BASE block (its two markers and what lies
// between); unchanged when the block is not whole.
QString BaseMarkerCut(const QString& html);

// The part of a URL after its scheme's "://", the slashes that follow it
// made one; the text itself when it has no "://".
QString UrlPathGet(const QString& url);

// %XX (two hexadecimal digits) decoded into its byte; any other "%" stays.
QByteArray PercentDecode(const QByteArray& bytes);

// A file of a picture type the mail may carry (by its extension).
bool IsPictureFile(const QString& path);

}  // namespace OutgoingMail
