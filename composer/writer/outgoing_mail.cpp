/*
 * Builds a mail as one byte array and writes it in a single step at the end. MakeSendMailFile
 * makes the header block, picks the layout from the HTML flag and the attachment count, then
 * appends text, page, pictures and attachments, opening and closing the boundary levels as it
 * goes. AttachmentCount and the attachment loop both ask IsAttached, so the layout announced in
 * the header agrees with the parts that follow. The helpers that append a part return false when
 * its source cannot be read, and the mail is then given up before any file is written.
 */
#include "composer/writer/outgoing_mail.h"

#include "composer/writer/outgoing_header.h"
#include "composer/writer/part_coding.h"
#include "composer/writer/writer_texts.h"
#include "foundation/files/base_file_data.h"
#include "foundation/files/write_cause.h"
#include "foundation/tables/rows/mail_part_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_registry.h"
#include "foundation/text/md5.h"
#include "maillib/mime/attachments.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/jconv/jconv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>


namespace OutgoingMail {

namespace {

using namespace WriterTexts;

struct TypeOfExtension {
    const char* extension;
    const char* type;
};
// Extensions stand in lower case without the dot, as ContentTypeOf compares them.
constexpr TypeOfExtension kTypes[] = {
    {"jpg", "image/jpeg"}, {"jpeg", "image/jpeg"},     {"png", "image/png"},
    {"bmp", "image/bmp"},  {"gif", "image/gif"},
    {"mid", "audio/mid"},  {"mp3", "audio/mp3"},       {"mpg", "video/mpeg"},
    {"mpeg", "video/mpeg"}, {"zip", "application/zip"}, {"lzh", "application/lzh"},
};

QByteArray line(const QString& text) { return Cp932::encode(text) + "\r\n"; }

// The leading CR LF belongs to the delimiter, not to the part before it, so a part may end without
// a line end of its own.
QByteArray delimiter(const QString& boundary) { return "\r\n--" + boundary.toLatin1() + "\r\n"; }
QByteArray closing(const QString& boundary) { return "\r\n--" + boundary.toLatin1() + "--\r\n"; }

bool fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

// One base64 part of a whole file. False when the file cannot be read.
bool appendFilePart(QByteArray& out, const QString& source, const QString& extraHeader) {
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    // readAll returns what it got even when reading broke off; without this check a cut file would
    // go out as if whole.
    if (file.error() != QFileDevice::NoError) return false;
    const QString name = QFileInfo(source).fileName();
    out += line(ContentTypeOf(name));
    // The 7 is the width before the first encoded word: the six characters of " name=" and the
    // opening quote.
    out += line(kNameParam + u'"' + OutgoingHeader::EncodeSubject(name, 7) + u'"');
    out += line(kBase64);
    if (!extraHeader.isEmpty()) out += line(extraHeader);
    out += "\r\n";
    out += JConv::CharToBASE64(bytes);
    return true;
}

// The part as it stood in a stored mail, header and coded body, byte for byte.
bool appendStoredPart(QByteArray& out, const Table& list, int row) {
    QString mail = list.cell(row, MailPartRow::kMailFile);
    bool startOk = false, endOk = false;
    const qint64 start = list.cell(row, MailPartRow::kDataStart).toLongLong(&startOk);
    const qint64 end = list.cell(row, MailPartRow::kDataEnd).toLongLong(&endOk);
    if (!startOk || !endOk || end <= start) return false;
    if (!MailEasyOutModule::MailFileLocate(mail)) return false;
    QByteArray bytes;
    // The end offset is exclusive while the range read takes its last byte: start 100 and end 250
    // ask for bytes 100 to 249 and must give 150. A shorter result means the stored mail no longer
    // holds the part.
    if (!BaseModule::MyFileReadRange(mail, bytes, start, end - 1) || bytes.size() != end - start) return false;
    out += bytes;
    return true;
}

// The files an HTML body carries as its pictures.
QSet<QString> PictureFiles(const HtmlBody* html) {
    QSet<QString> pictures;
    if (html)
        for (const HtmlPicture& picture : html->pictures) pictures.insert(QDir::cleanPath(picture.file));
    return pictures;
}

// A row that goes out as an attachment: not the forwarded mail's HTML body,
// and not a part of the stored mail that the HTML already carries as one of
// its pictures (the work-folder file it was extracted into).
bool IsAttached(const Table& list, int row, const QSet<QString>& pictures) {
    if (list.cell(row, MailPartRow::kDataKind) == QLatin1String("1")) return false;
    // A start offset of 0 or less (an empty cell reads as 0) marks a file of its own rather than a
    // piece of a stored mail. Such a row stays attached even when the page shows the same file.
    if (pictures.isEmpty() || list.cell(row, MailPartRow::kDataStart).toLongLong() <= 0) return true;
    return !pictures.contains(QDir::cleanPath(MailEasyOutModule::PartWorkPath(list, row)));
}

QString partName(const Table& list, int row) {
    const QString file = list.cell(row, MailPartRow::kFileName);
    return file.isEmpty() ? list.cell(row, MailPartRow::kTitle) : file;
}

}  // namespace

int AttachmentCount(const Table& attachList, const HtmlBody* html) {
    const QSet<QString> pictures = PictureFiles(html);
    int n = 0;
    for (int row = 1; row <= attachList.rowCount(); ++row)
        if (IsAttached(attachList, row, pictures)) ++n;
    return n;
}

QString ContentTypeOf(const QString& fileName) {
    const QString name = QFileInfo(fileName).fileName();
    // Only the last dot counts: "a.tar.ZIP" gives "zip", while a name without a dot keeps the
    // octet-stream default.
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1).toLower();
    QString type = QStringLiteral("application/octet-stream");
    for (const TypeOfExtension& t : kTypes)
        if (extension == QLatin1String(t.extension)) type = QLatin1String(t.type);
    // The closing ";" lets the name parameter follow on a continuation line.
    return kContentType + type + u';';
}

bool MakeSendMailFile(const Table& attachList, CompanionRecord& record, const HtmlBody* html, QString* error) {
    const QString folder = MailBoxPath(record.BoxNo);
    // This also puts the new id into the record, which the next line checks. A later failure
    // leaves that id there, but BodyText stays the text until the file is written.
    const QString header = OutgoingHeader::MakeMailHeader(record, folder);
    if (record.MessageIdText.isEmpty()) return fail(error, kNoMessageId);

    const bool htmlMail = record.HtmlFlag == 1;
    // A page passed with a mail not flagged as HTML is ignored, so stored parts it would have
    // shown count as attachments again.
    const HtmlBody* shown = htmlMail ? html : nullptr;
    const int attachments = AttachmentCount(attachList, shown);
    const QString level0 = OutgoingHeader::MakeBoundary(0);
    const QString level1 = OutgoingHeader::MakeBoundary(1);
    // The coding is settled before the top header is built, because in a plain mail the transfer
    // line is part of that header.
    const PartCoding text = TextPartCoding(Cp932::encode(record.BodyText) + "\r\n");
    const QString textPart = kTextPartType + kCrLf + text.transferLine + kCrLf;

    // The top-level header, whose digest names the file.
    QString top = header;
    QString afterHeader;
    if (attachments == 0 && !htmlMail) {
        // textPart already ends its last line; this second CR LF is the empty line that closes the
        // header.
        top += textPart + kCrLf;
    } else {
        // Everything after the colon belongs to the case without attachments, so kRelatedType is
        // never added to multipart/mixed.
        top += attachments > 0 ? kMixed + kCrLf : kRelated + kCrLf + kRelatedType + kCrLf;
        top += kBoundaryParam + u'"' + level0 + u'"' + kCrLf + kCrLf;
        afterHeader = kPreamble + kCrLf;
    }

    QByteArray out = Cp932::encode(top);
    out.reserve(out.size() + text.body.size() + 1024);
    if (!afterHeader.isEmpty()) {
        out += Cp932::encode(afterHeader);
        out += delimiter(level0);
        if (htmlMail) {
            out += line(kAlternative);
            out += line(kBoundaryParam + u'"' + level1 + u'"');
            out += delimiter(level1);
        }
        out += Cp932::encode(textPart) + "\r\n";
    }
    out += text.body;

    if (htmlMail) {
        out += delimiter(level1);
        // Without a page the empty array has no long line, so the part goes as 7bit with an empty
        // body.
        const PartCoding page = TextPartCoding(html ? html->jisHtml : QByteArray());
        out += line(kHtmlPartType);
        out += line(page.transferLine);
        out += "\r\n";
        if (html) {
            out += page.body;
            for (const HtmlPicture& picture : html->pictures) {
                // Pictures are siblings of the text and the page inside level 1, so that level
                // stays open until the last one is in.
                out += delimiter(level1);
                if (!appendFilePart(out, picture.file, kContentIdHead + picture.contentId + u'>'))
                    return fail(error, kAttachUnreadable + picture.file);
            }
        }
        out += closing(level1);
    }

    const QSet<QString> pictures = PictureFiles(shown);
    // The picture set must come from the same body the count used; otherwise a mail could announce
    // attachments it lacks or carry some without an open level 0.
    for (int row = 1; row <= attachList.rowCount(); ++row) {
        if (!IsAttached(attachList, row, pictures)) continue;
        out += delimiter(level0);
        const bool ownFile = attachList.cell(row, MailPartRow::kDataStart).toLongLong() <= 0;
        if (ownFile) {
            const QString source = attachList.cell(row, MailPartRow::kFileName);
            // A stored part brings its own header lines, but a file needs them made, hence the two
            // ways to append.
            if (!appendFilePart(out, source, QString())) return fail(error, kAttachUnreadable + source);
        } else if (!appendStoredPart(out, attachList, row)) {
            return fail(error, kPartUnreadable + partName(attachList, row));
        }
    }
    if (attachments > 0 || htmlMail) out += closing(level0);

    // The digest covers the Message-Id, made new on each call, so sending the same content twice
    // gives two names.
    const QString path = folder + MD5::MD5TextGet(top);
    // With an empty folder the path would be a bare name in the current directory.
    if (folder.isEmpty()) return fail(error, kWriteFailed + path);
    // The family is told why: a full disk asks for room, a folder they may not write for help.
    const WriteResult written = AtomicFile::write(path, out);
    if (!written) return fail(error, WriteCause::Told(kWriteFailed + path, written.error()));
    record.MessageIdText.clear();
    // BodyText changes its meaning here from text to path, so the record cannot be passed in again
    // for another mail as it stands.
    record.BodyText = path;
    return true;
}

}  // namespace OutgoingMail
