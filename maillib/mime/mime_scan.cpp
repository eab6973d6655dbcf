#include "maillib/mime/mime_scan.h"

#include "foundation/files/base_paths.h"
#include "foundation/tables/rows/mail_part_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/text/base_texts.h"
#include "foundation/text/mime_word_decode.h"
#include "foundation/text/msg_string_text.h"
#include "foundation/text/wildcard_match.h"
#include "foundation/truth.h"
#include "maillib/headers/header_fields.h"
#include "maillib/literal_text.h"
#include "maillib/mime/mime_params.h"
#include "maillib/mime/mime_texts.h"
#include "maillib/msg_string.h"
#include "platform/cp932.h"

#include <QMimeDatabase>
#include <QRegularExpression>

#include <cstring>

namespace MailEasyOutModule {

namespace {

QString text(const char16_t* literal) { return LiteralText(literal); }

QByteArray lineEndBytes(const MimePartRecord& record) { return record.LineEnd.toLatin1(); }

bool startsAt(QByteArrayView bytes, qsizetype at, QByteArrayView what) {
    return at >= 0 && at + what.size() <= bytes.size() && bytes.sliced(at, what.size()) == what;
}

// Where what first starts in bytes at or after from and at or before last
// (-1 nowhere): the bytes past where a match could start are not looked at,
// and memmem runs through a large mail faster than QByteArray::indexOf.
qsizetype findUpTo(const QByteArray& bytes, QByteArrayView what, qsizetype from, qsizetype last) {
    from = qMax<qsizetype>(from, 0);
    const qsizetype end = qMin(bytes.size(), last + what.size());
    if (what.isEmpty()) return from <= qMin(last, bytes.size()) ? from : -1;
    if (end - from < what.size()) return -1;
    const void* at = ::memmem(bytes.constData() + from, size_t(end - from), what.data(), size_t(what.size()));
    return at ? static_cast<const char*>(at) - bytes.constData() : -1;
}

// A boundary line: the delimiter at the start of a line, followed by "--",
// or by blanks and the line end (or the end of the mail). A delimiter that is
// only the first part of a longer boundary is not one.
qsizetype delimiterFind(const QByteArray& mail, const QByteArray& delimiter, qsizetype from) {
    if (delimiter.isEmpty()) return -1;
    qsizetype at = findUpTo(mail, delimiter, from, mail.size());
    while (at >= 0) {
        const bool lineStart = at == 0 || mail[at - 1] == '\n' || mail[at - 1] == '\r';
        qsizetype after = at + delimiter.size();
        bool lineEnd = startsAt(mail, after, "--");
        if (!lineEnd) {
            while (after < mail.size() && (mail[after] == ' ' || mail[after] == '\t')) ++after;
            lineEnd = after >= mail.size() || mail[after] == '\r' || mail[after] == '\n';
        }
        if (lineStart && lineEnd) return at;
        at = findUpTo(mail, delimiter, at + 1, mail.size());
    }
    return -1;
}

// The last byte of a part's body that ends where a boundary line starts: the
// line end before the boundary belongs to the boundary.
qsizetype bodyEndBefore(const QByteArray& mail, qsizetype boundaryAt, qsizetype dataStart) {
    qsizetype end = boundaryAt - 1;
    if (end >= dataStart && mail[end] == '\n') {
        --end;
        if (end >= dataStart && mail[end] == '\r') --end;
    } else if (end >= dataStart && mail[end] == '\r') {
        --end;
        if (end >= dataStart && mail[end] == '\n') --end;
    }
    return end;
}

QByteArrayView rangeOf(const QByteArray& mail, qsizetype first, qsizetype last) {
    if (first < 0 || last < first || first >= mail.size()) return {};
    last = qMin(last, mail.size() - 1);
    return QByteArrayView(mail).sliced(first, last - first + 1);
}

// A parameter or field value as PartFileNameSet reads it: trimmed, encoded
// words decoded, cut at the first ";" outside double quotes, without
// backslashes and double quotes.
QString nameValueOf(const QString& value) {
    QString decoded = BaseModule::MimeWordDecode(BaseModule::TrimChars(value, 0));
    int separatorPos = 0;
    decoded = BaseModule::QuotedFieldGet(decoded, 1, separatorPos, QStringLiteral(";"), QStringLiteral("\""),
                                         QStringLiteral("\""));
    return MsgString::QuoteCharDel(decoded);
}

// A name parameter ("filename", "name") of text: in the form of RFC 2231
// when it is written so, else as name= with encoded words.
QString nameParamOf(const QString& text, const char16_t* param) {
    const QString name = QString::fromUtf16(param);
    const QString extended = MsgString::QuoteCharDel(BaseModule::TrimChars(ExtendedParamGet(text, name), 0));
    if (!extended.isEmpty()) return extended;
    return nameValueOf(HeaderValueGet(text, name + u'=', kTrue));
}

// The name on a uuencoded block's "begin" line: "begin 644 name".
QString uuBeginName(QByteArrayView beginLine) {
    static const QRegularExpression beginLineForm(QStringLiteral("^begin\\s+\\S+\\s+(.+)$"));
    const QRegularExpressionMatch match = beginLineForm.match(Cp932::decode(beginLine).trimmed());
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

// The file name of a part that names none: by its number and its type's
// extension, so that two unnamed parts of one mail never share a file.
QString unnamedFileName(const MimePartRecord& record) {
    QString name = text(MimeTexts::kDummyFileName);
    if (record.PartNumber > 0) name += QString::number(record.PartNumber);
    const QString type = MsgString::FieldTextGet(QStringLiteral(";"), record.ContentType, 1).trimmed().toLower();
    // Unknown bytes get no extension, so that nothing is chosen to open them.
    if (type.isEmpty() || type == u"application/octet-stream") return name;
    const QString suffix = QMimeDatabase().mimeTypeForName(type).preferredSuffix();
    return suffix.isEmpty() ? name : name + u'.' + suffix;
}

// Sign-or-blank form of the number cells.
QString numberCell(qint64 value) {
    return value < 0 ? QString::number(value) : u' ' + QString::number(value);
}

// Size / 1024 as "######0.###": up to three decimals, none when whole.
QString kiloBytesText(qint64 size) {
    QString kb = QString::number(double(size) / 1024.0, 'f', 3);
    while (kb.endsWith(u'0')) kb.chop(1);
    if (kb.endsWith(u'.')) kb.chop(1);
    return kb;
}

// Decodes a body by the code of the current level. The line ends of a LF CR
// mail are made CR LF first, or each would count as two.
int bodyDecode(QByteArray& out, const MimePartRecord& record, QByteArrayView body) {
    const MsgString::BodyPieces pieces{MsgString::kBodyPieceBytes, record.Cancelled};
    if (record.LineEnd == u"\n\r") {
        QByteArray lines = body.toByteArray();
        lines.replace("\n\r", "\r\n");
        return MsgString::MailBodyDecode(out, lines, record.TransferCode[record.Level], pieces, record.Charset);
    }
    return MsgString::MailBodyDecode(out, body, record.TransferCode[record.Level], pieces, record.Charset);
}

// Decodes the body to show: shown whether its charset was read or not, so
// that no mail opens empty.
int decodeShown(const QByteArray& mail, MimePartRecord& record, qsizetype first, qsizetype last) {
    record.CharsetUnread = bodyDecode(record.DecodedText, record, rangeOf(mail, first, last)) != kTrue;
    return kTrue;
}

void listPart(const QByteArray& mail, MimePartRecord& record, Table& parts, bool attachedMail) {
    if (attachedMail) {
        record.Size = record.DataEnd - record.DataStart + 1;
        const QString mailExt = text(MimeTexts::kAttachedMailExt);
        if (record.DispName == text(MimeTexts::kNoFileName)) {
            record.DispName = text(MimeTexts::kAttachedMail);
            record.FileName = BaseModule::PathFileGet(record.MailFile) + mailExt;
        } else if (!record.FileName.endsWith(mailExt, Qt::CaseInsensitive)) {
            // Opened by the program for mail, whatever its name.
            record.FileName += mailExt;
        }
    } else {
        int length = qMax(record.DataEnd - record.DataStart + 1, 0);
        record.Size = DecodedSizeGet(length, record.TransferCode[record.Level], record.LineEnd);
    }
    PartRowAdd(parts, record);
    record.FileName.clear();
    record.DispName.clear();
    // A later part without a Content-ID must not take this one's.
    record.ContentId.clear();
    Q_UNUSED(mail);
}

// Cuts the header of the part that starts right after a boundary line at
// from; the offset of its body, or -1 when the header never ends.
qsizetype partHeaderCut(const QByteArray& mail, MimePartRecord& record, qsizetype from) {
    const QByteArray lineEnd = lineEndBytes(record);
    qsizetype at = from;
    while (at < mail.size() && (mail[at] == ' ' || mail[at] == '\t')) ++at;
    if (startsAt(mail, at, lineEnd)) {
        at += lineEnd.size();
        // A part without a header: the blank line follows the boundary line.
        if (startsAt(mail, at, lineEnd)) {
            record.PartHeader.clear();
            return at + lineEnd.size();
        }
    }
    while (at < mail.size() && static_cast<unsigned char>(mail[at]) <= 32) ++at;
    const qsizetype end = mail.indexOf(lineEnd + lineEnd, qMax<qsizetype>(at - lineEnd.size(), 0));
    if (end < 0) return -1;
    record.PartHeader =
        end + lineEnd.size() > at ? HeaderTextOf(rangeOf(mail, at, end + lineEnd.size() - 1), record.LineEnd) : QString();
    return end + 2 * lineEnd.size();
}

int multipartStep(const QByteArray& mail, MimePartRecord& record, Table& parts, int step) {
    const QByteArray delimiter = "--" + Cp932::encode(record.Boundary[record.Level]);
    const qsizetype scanFrom = qMax<qsizetype>(record.ScanPos - 1, 0);

    // The text before the first boundary of a PostPet mail is its message.
    if (step == 1) {
        const qsizetype first = delimiterFind(mail, delimiter, scanFrom);
        if (first >= 0 && first - record.ScanPos >= 7) {
            QByteArray preamble;
            const int recognised =
                bodyDecode(preamble, record, rangeOf(mail, record.ScanPos, bodyEndBefore(mail, first, record.ScanPos)));
            if (recognised == kTrue &&
                !AllDEF::WildcardMatch(Cp932::decode(preamble).toLower(), text(MimeTexts::kMultiPartPattern))) {
                record.ContentCode = McText;
                record.DecodedText = preamble;
                return kTrue;
            }
        }
    }

    const qsizetype boundaryAt = delimiterFind(mail, delimiter, scanFrom);
    if (boundaryAt < 0) {
        record.ScanPos = -1;
        if (record.BoundarySeen) return kFalse;
        // A mail that declares a boundary it never uses is shown whole.
        record.ContentCode = McText;
        return decodeShown(mail, record, 0, mail.size() - 1);
    }
    record.BoundarySeen = true;
    const qsizetype after = boundaryAt + delimiter.size();

    if (after < mail.size() && mail[after] == '-') {
        if (record.Level == 0) {
            record.ScanPos = -1;
        } else {
            --record.Level;
            record.ScanPos = static_cast<std::int32_t>(qMin<qsizetype>(after + record.LineEnd.size() + 2, mail.size()));
        }
        record.ContentCode = McMultipart;
        return kFalse;
    }

    record.HeaderStart = static_cast<std::int32_t>(after + record.LineEnd.size());
    ++record.PartNumber;
    const qsizetype body = partHeaderCut(mail, record, after);
    if (body < 0) {
        record.ScanPos = -1;
        return kFalse;
    }
    record.ScanPos = static_cast<std::int32_t>(body);

    record.ContentCode = MimePartClassify(record);
    if (record.ContentCode == McMultipart) return kFalse;

    record.DataStart = record.ScanPos;
    record.Size = 0;
    const qsizetype next = delimiterFind(mail, delimiter, qMax<qsizetype>(record.DataStart - 1, 0));
    if (next < 0) {
        // A part whose boundary never comes runs to the end of the mail.
        record.ScanPos = -1;
        record.DataEnd = static_cast<std::int32_t>(mail.size() - 1);
    } else {
        record.ScanPos = static_cast<std::int32_t>(next);
        record.DataEnd = static_cast<std::int32_t>(bodyEndBefore(mail, next, record.DataStart));
    }

    switch (record.ContentCode) {
    case McUuencoded:
        if (!UuBlockFind(mail, record)) {
            record.ContentCode = McMultipart;
            return kFalse;
        }
        listPart(mail, record, parts, false);
        return kFalse;
    case McApplication:
    case McImage: listPart(mail, record, parts, false); return kFalse;
    case McRfc822:
        record.ContentCode = McApplication;
        listPart(mail, record, parts, true);
        return kFalse;
    case McText:
        if (!nameParamOf(record.PartHeader, MimeTexts::kFileNameParam).isEmpty()) {
            PartFileNameSet(record);
            listPart(mail, record, parts, false);
        }
        return decodeShown(mail, record, record.DataStart, record.DataEnd);
    default: return decodeShown(mail, record, record.DataStart, record.DataEnd);
    }
}

}  // namespace

QString LineEndDetect(const QByteArray& mail) {
    const qsizetype cr = mail.indexOf('\r', 1);
    if (cr < 0) return mail.contains('\n') ? QStringLiteral("\n") : QStringLiteral("\r\n");
    if (cr + 1 < mail.size() && mail[cr + 1] == '\n') return QStringLiteral("\r\n");
    if (mail[cr - 1] == '\n') return QStringLiteral("\n\r");
    return QStringLiteral("\r");
}

QString HeaderTextOf(QByteArrayView headerBytes, const QString& lineEnd) {
    if (lineEnd == u"\r\n") return Cp932::decode(headerBytes);
    QByteArray bytes = headerBytes.toByteArray();
    bytes.replace(lineEnd.toLatin1(), "\r\n");
    return Cp932::decode(bytes);
}

qsizetype MailHeaderSplit(const QByteArray& mail, const QString& lineEnd, QString& header) {
    const QByteArray le = lineEnd.toLatin1();
    header.clear();
    const qsizetype end = mail.indexOf(le + le);
    if (end < 0) return -1;
    qsizetype first = 0;
    while (first < end && static_cast<unsigned char>(mail[first]) <= 32) ++first;
    if (first < end) header = HeaderTextOf(QByteArrayView(mail).sliced(first, end + le.size() - first), lineEnd);
    return end + 2 * le.size();
}

QString ParamValueGet(const QString& value) {
    if (value.size() < 3) return {};
    QString result = MsgString::QuotedTextGet(value);
    if (result.isEmpty()) {
        const qsizetype semicolon = value.indexOf(u';');
        result = semicolon < 0 ? value : value.left(semicolon);
    }
    return BaseModule::TrimChars(result, 0);
}

QString BoundaryGet(const QString& header) {
    const QString boundary = ParamValueGet(HeaderValueGet(header, text(MimeTexts::kBoundaryParam) + u'=', kTrue));
    if (!boundary.isEmpty()) return boundary;
    return BaseModule::TrimChars(ExtendedParamGet(header, text(MimeTexts::kBoundaryParam)), 0);
}

int PartFileNameSet(MimePartRecord& record) {
    record.FileName = nameParamOf(record.PartHeader, MimeTexts::kFileNameParam);
    record.ContentId = nameValueOf(HeaderValueGet(record.PartHeader, text(MimeTexts::kContentId), kTrue));
    record.ContentId.remove(u'<');
    record.ContentId.remove(u'>');
    record.DispName = nameParamOf(record.ContentType, MimeTexts::kNameParam);
    if (record.DispName.isEmpty()) record.DispName = record.FileName;
    if (record.FileName.isEmpty()) record.FileName = record.DispName;
    if (record.FileName.isEmpty()) {
        record.FileName = unnamedFileName(record);
        record.DispName = text(MimeTexts::kNoFileName);
        return kFalse;
    }
    return kTrue;
}

int MimePartClassify(MimePartRecord& record) {
    const int level = record.Level;
    const int inherited = level > 0 ? record.TransferCode[level - 1] : MsgString::MtPlain;

    record.ContentType = HeaderValueGet(record.PartHeader, text(MimeTexts::kContentType), kTrue);
    record.Charset = CharsetParamGet(record.ContentType);
    const QString mediaType = MsgString::FieldTextGet(QStringLiteral(";"), record.ContentType, 1).trimmed().toLower();
    const qsizetype slash = mediaType.indexOf(u'/');
    const QString type = slash < 0 ? mediaType : mediaType.left(slash);
    const QString subtype = slash < 0 ? QString() : mediaType.mid(slash + 1);

    // The transfer code of this part's level: its own coding, else its
    // charset, else the code of the level around it.
    int transfer = inherited;
    bool uuencoded = false;
    const QString encoding = MsgString::FieldTextGet(
        QStringLiteral(";"), HeaderValueGet(record.PartHeader, text(MimeTexts::kTransferEncoding), kTrue), 1)
                                 .trimmed()
                                 .toLower();
    if (encoding == u"base64") {
        transfer = MsgString::MtBase64;
    } else if (encoding == u"binhex") {
        transfer = MsgString::MtBinhex;
    } else if (encoding == u"x-uuencode") {
        transfer = MsgString::MtUuencode;
        uuencoded = true;
    } else if (encoding == u"quoted-printable") {
        transfer = MsgString::MtQuotedPrintable;
    } else {
        QString charset = MsgString::FieldTextGet(QStringLiteral("="), record.ContentType, 2);
        charset = charset.remove(u'"').toLower();
        if (charset == u"euc-jp")
            transfer = MsgString::MtEucJp;
        else if (charset == u"utf-8")
            transfer = MsgString::MtUtf8;
    }

    const QString boundary = BoundaryGet(record.PartHeader);
    if (!boundary.isEmpty()) {
        // The container records its own code, so that its unencoded parts
        // inherit it rather than that of a sibling before it.
        record.TransferCode[level] = transfer;
        if (record.Level < kMaxMimeLevel) {
            ++record.Level;
            record.Boundary[record.Level] = boundary;
        }
        return McMultipart;
    }

    int code = McText;
    if (type == u"text") {
        if (subtype == u"richtext" || subtype == u"enriched") {
            code = McRichText;
        } else if (subtype == u"html") {
            code = McHtml;
            record.HtmlLevel = record.Level;
        }
    } else if (type == u"multipart") {
        code = McMultipart;
    } else if (type == u"message") {
        code = McMessage;
        const bool named = PartFileNameSet(record);
        if (subtype == u"rfc822") {
            // An attached mail, listed under its own name when it has one
            // (forwarded as an attachment); a mail that is itself of this
            // type is shown whole, named or not.
            if (!named || record.MultipartMode == 0) {
                record.MultipartMode = -1;
                if (record.Boundary[level].isEmpty()) record.Boundary[level] = text(MimeTexts::kRfc822Boundary);
            }
            code = McRfc822;
        }
    } else if (type == u"image") {
        code = McImage;
        PartFileNameSet(record);
    } else if (!type.isEmpty()) {
        code = McApplication;
        PartFileNameSet(record);
    }
    if (uuencoded) code = McUuencoded;
    record.TransferCode[level] = transfer;
    return code;
}

void PartTableReady(Table& table) {
    if (table.kind() != TableKinds::kMailPart || table.columnCount() == 0)
        AllDEF::SetTableColumns(TableKinds::kMailPart, table);
    table.clearRows();
}

int PartRowAdd(Table& parts, const MimePartRecord& record) {
    const int row = parts.addRow(record.DispName + u'(' + kiloBytesText(record.Size) + QStringLiteral("KB)"));
    parts.setCell(row, MailPartRow::kFileName, record.FileName);
    parts.setCell(row, MailPartRow::kFileId, record.ContentId);
    parts.setCell(row, MailPartRow::kSize, numberCell(record.Size));
    parts.setCell(row, MailPartRow::kDataStart, numberCell(record.HeaderStart));
    parts.setCell(row, MailPartRow::kDataEnd, numberCell(record.ScanPos));
    parts.setCell(row, MailPartRow::kMsgStart, numberCell(record.DataStart));
    parts.setCell(row, MailPartRow::kMsgEnd, numberCell(record.DataEnd));
    parts.setCell(row, MailPartRow::kConvertMode, numberCell(record.TransferCode[record.Level]));
    parts.setCell(row, MailPartRow::kMailFile, record.MailFile);
    parts.setCell(row, MailPartRow::kDataLevel, QStringLiteral("%1").arg(record.Level, 2, 10, QChar(u'0')));
    parts.setCell(row, MailPartRow::kDataKind, numberCell(record.HtmlLevel == record.Level ? 1 : 0));
    return row;
}

int UuBlockFind(const QByteArray& mail, MimePartRecord& record) {
    const QByteArray lineEnd = lineEndBytes(record);
    const qsizetype last = qMin<qsizetype>(record.DataEnd, mail.size() - 1);
    const qsizetype begin = findUpTo(mail, lineEnd + "begin", record.DataStart - 3, last);
    qsizetype beginLineEnd = -1;
    qsizetype end = -1;
    if (begin >= 0) beginLineEnd = findUpTo(mail, lineEnd, begin + lineEnd.size(), last);
    if (beginLineEnd >= 0) end = findUpTo(mail, lineEnd + "end", beginLineEnd, last);
    if (end < 0) {
        record.DataStart = record.DataEnd = -1;
        return kFalse;
    }
    if (record.FileName.isEmpty() || record.DispName == text(MimeTexts::kNoFileName)) {
        // A block in a part without a name is named by its "begin" line.
        const QString name =
            uuBeginName(rangeOf(mail, begin + lineEnd.size(), beginLineEnd - 1));
        if (!name.isEmpty()) record.FileName = name;
    }
    record.DataStart = static_cast<std::int32_t>(beginLineEnd + lineEnd.size());
    record.DataEnd = static_cast<std::int32_t>(end - 1);
    if (record.ContentCode == McText || record.DispName.isEmpty()) record.DispName = record.FileName;
    return kTrue;
}

int DecodedSizeGet(int& encodedLength, int transferCode, const QString& lineEnd) {
    const int extra = transferCode == MsgString::MtUuencode ? 1 : 0;
    const qint64 lineLength = 76 + lineEnd.size() + extra;
    const qint64 n = qMax(encodedLength, 0);
    const qint64 lines = (n + lineLength - 1) / lineLength;
    const qint64 payload = n - lines * (lineEnd.size() + extra);
    encodedLength = static_cast<int>(payload);
    return static_cast<int>(payload * 3 / 4);
}

int MimeScanStart(const QByteArray& mail, MimePartRecord& record, QString& header, bool classifySingle) {
    record.LineEnd = LineEndDetect(mail);
    record.ScanPos = static_cast<std::int32_t>(MailHeaderSplit(mail, record.LineEnd, header));
    record.PartHeader = header;
    record.Boundary[0] = BoundaryGet(header);
    if (!record.Boundary[0].isEmpty()) record.MultipartMode = -1;
    if (classifySingle && record.MultipartMode == 0) record.ContentCode = MimePartClassify(record);
    const bool postPet =
        HeaderValueGet(header, text(MimeTexts::kXMailer), kFalse).contains(text(MimeTexts::kPostPet), Qt::CaseInsensitive);
    return postPet ? 1 : 2;
}

int MimePartNext(const QByteArray& mail, MimePartRecord& record, Table& parts, int step) {
    record.DecodedText.clear();
    record.CharsetUnread = false;
    if (record.ScanPos < 0) return kFalse;
    if (record.MultipartMode != 0) return multipartStep(mail, record, parts, step);

    // A single-part mail: its body runs to the end of the file.
    const qsizetype bodyStart = record.ScanPos;
    record.DataStart = record.ScanPos;
    record.DataEnd = static_cast<std::int32_t>(mail.size() - 1);
    record.Size = 0;
    const int found = UuBlockFind(mail, record);
    record.ScanPos = -1;
    if (found) {
        // The block's row carries the uuencode code, so that opening or
        // saving it decodes the block rather than copying the mail.
        const std::int32_t bodyCode = record.TransferCode[record.Level];
        record.TransferCode[record.Level] = MsgString::MtUuencode;
        int length = qMax(record.DataEnd - record.DataStart + 1, 0);
        record.Size = DecodedSizeGet(length, record.TransferCode[record.Level], record.LineEnd);
        PartRowAdd(parts, record);
        record.TransferCode[record.Level] = bodyCode;
        record.FileName.clear();
        record.DispName.clear();
    }
    return decodeShown(mail, record, bodyStart, mail.size() - 1);
}

}  // namespace MailEasyOutModule
