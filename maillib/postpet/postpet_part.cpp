/*
 * Finds the pet part in the raw bytes of a mail, decodes its record and, in rewrite mode, splices
 * the newly coded record back between the untouched bytes around it. Callers hand over the mail as
 * text or as a file; both go through the one search on bytes. A mail without a pet part is no
 * error: reading leaves the caller's record alone, and rewriting passes the mail on as it is.
 */
#include "maillib/postpet/postpet_part.h"

#include "foundation/files/base_file_data.h"
#include "foundation/files/base_files.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/text/version_text.h"
#include "foundation/truth.h"
#include "maillib/postpet/postpet_texts.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/jconv/jconv.h"

#include <cerrno>

namespace {

constexpr int kBase64 = 64;

// The mail from its text when there is one, else from its file.
QByteArray mailBytes(const QString& path, const QString& text) {
    QByteArray bytes;
    if (!text.isEmpty())
        bytes = Cp932::encode(text);
    else
        BaseModule::MyFileReadRange(path, bytes, 0, 0);
    return bytes;
}

}  // namespace

namespace PostPetPart {

QByteArray LineEnd(const QByteArray& mail) {
    // Starting at index 1 keeps mail[cr - 1] below inside the mail. In the bytes a, LF, CR, b the
    // CR at 2 has no LF after it but one before it, which gives LF CR.
    const qsizetype cr = mail.size() > 1 ? mail.indexOf('\r', 1) : -1;
    if (cr < 0) return QByteArrayLiteral("\r\n");
    if (cr + 1 < mail.size() && mail[cr + 1] == '\n') return QByteArrayLiteral("\r\n");
    if (mail[cr - 1] == '\n') return QByteArrayLiteral("\n\r");
    return QByteArrayLiteral("\r");
}

int Access(QByteArray& mail, PostPetDataRecord& record, bool& found) {
    found = false;
    if (mail.isEmpty()) return 0;
    const QByteArray lineEnd = LineEnd(mail);
    const QByteArray dashes = QByteArray(PostPetTexts::kBoundaryDashes) + Cp932::encode(record.Boundary);
    const qsizetype boundaryAt = mail.indexOf(dashes);
    if (boundaryAt < 0) return 0;
    // Each search goes on from the last hit, so the type must follow the boundary and the blank
    // line the type.
    const qsizetype typeAt = mail.indexOf(PostPetTexts::kPetPartType, boundaryAt + dashes.size());
    if (typeAt < 0) return 0;
    const qsizetype blankAt = mail.indexOf("\r\n\r\n", typeAt);
    if (blankAt < 0) return 0;

    // Line ends, blanks and whatever else lies below "A" come before the code.
    qsizetype begin = blankAt + 4;
    while (begin < mail.size() && static_cast<unsigned char>(mail[begin]) < 'A') ++begin;
    // The code runs up to the doubled line end, taking its first line end.
    // Without one it ends at the next boundary line, else at the data's end.
    qsizetype end = mail.indexOf(lineEnd + lineEnd, begin);
    qsizetype restAt = 0;
    if (end >= 0) {
        // With CR LF and four code characters from 100 on, the doubled line end is found at 104,
        // and end and restAt become 106.
        end += lineEnd.size();
        restAt = end;
    } else {
        end = mail.indexOf(lineEnd + dashes, begin);
        end = end < 0 ? mail.size() : end + lineEnd.size();
        restAt = end;
    }
    const QByteArray data = JConv::BASE64ToChar(QByteArrayView(mail).sliced(begin, end - begin), kBase64);
    found = true;

    if (record.Mode == PostPetRecord::kRewrite) {
        // An empty result means the record ends before its tail; the mail then stays unchanged
        // though found is true.
        const QByteArray rewritten = PostPetRecord::WithTail(data, record.TailText);
        if (!rewritten.isEmpty()) {
            QByteArray out;
            const QByteArray code = JConv::CharToBASE64(rewritten);
            out.reserve(mail.size() + code.size());
            out.append(mail.constData(), begin);
            out.append(code);
            out.append(mail.constData() + restAt, mail.size() - restAt);
            mail = out;
        }
    }
    // Read puts the old tail into record, so the caller's new one is kept aside and set back after
    // it.
    const QString tail = record.TailText;
    PostPetRecord::Read(data, record);
    if (record.Mode == PostPetRecord::kRewrite) record.TailText = tail;
    // One decoded byte gives 0 and none gives -1, so found, not the size, tells whether the part
    // was there.
    return static_cast<int>(data.size() - 1);
}

}  // namespace PostPetPart

namespace MailBaseModule {

int PostPetRowChk(const Table& table, int row) {
    if (!AllDEF::PostPetChk(table.cell(row, MailRow::kType)))
        return 0;
    return table.cell(row, MailRow::kPetKind).isEmpty() ? 1 : 2;
}

int PostPetPartAccess(const QString& mailPath, QString& mailText, PostPetDataRecord& record) {
    QByteArray mail = mailBytes(mailPath, mailText);
    bool found = false;
    PostPetDataRecord read = record;
    const int size = PostPetPart::Access(mail, read, found);
    if (!found) return 0;
    record = read;
    if (record.Mode == PostPetRecord::kRewrite) mailText = Cp932::decode(mail);
    return size;
}

QString PostPetDataChg(const Table& table, int row, const QString& sourcePath, const QString& newTail,
                       const QString& mailText, const QString& outPath, int* error) {
    if (error) *error = 0;
    if (PostPetRowChk(table, row) == 0) return {};
    QByteArray result;
    bool found = false;
    const QString boundary = table.cell(row, MailRow::kBoundary);
    if (!boundary.isEmpty()) {
        result = mailBytes(sourcePath, mailText);
        PostPetDataRecord record;
        record.Mode = PostPetRecord::kRewrite;
        record.Boundary = boundary;
        record.TailText = newTail;
        PostPetPart::Access(result, record, found);
    }
    if (!found) {
        // Without a pet part the mail goes to outPath unchanged: by a file copy, which returns an
        // empty text, or, when mailText is given, by the write below. With no outPath nothing is
        // done.
        if (outPath.isEmpty()) return {};
        if (mailText.isEmpty()) {
            // The copy gives no cause of its own.
            if (sourcePath != outPath && BaseModule::FileCopyRetry(sourcePath, outPath) != kTrue && error) *error = EIO;
            return {};
        }
        result = Cp932::encode(mailText);
    }
    if (!result.isEmpty() && !outPath.isEmpty()) {
        const WriteResult written = AtomicFile::write(outPath, result);
        if (error) *error = written.error();
    }
    return Cp932::decode(result);
}

}  // namespace MailBaseModule
