#include "proxy/send/smtp_script.h"

#include "foundation/files/base_files.h"
#include "foundation/files/file_notice_hook.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/text/mail_address.h"
#include "maillib/headers/header_build.h"
#include "maillib/postpet/postpet_part.h"
#include "maillib/postpet/postpet_reply.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "proxy/local_servers/smtp_envelope.h"
#include "proxy/send/interval_wait.h"
#include "proxy/send/send_texts.h"
#include "proxy/send/smtp_body_writer.h"

#include <QFile>
#include <QSet>

#include <optional>
#include <vector>

namespace SendRun {

namespace {

constexpr int kPetDiary = 16;
const QString kComma = QStringLiteral(",");

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The recipients the local SMTP server kept for the mail (for a part, for
// the whole mail), joined by ",".
QString EnvelopeRecipientsOfRow(const Table& staging, int row) {
    QString msid = MailBaseModule::MessageIdLocalGet(staging.cell(row, MailRow::kPartId));
    if (msid.isEmpty()) msid = staging.cell(row, MailRow::kMessageId);
    return EnvelopeRecipients(msid).join(kComma);
}

bool IsPetMail(const Table& staging, int row) {
    return staging.cell(row, MailRow::kType).contains(QStringLiteral("PostPet"), Qt::CaseInsensitive) &&
           MailModule::PetDiaryChk(staging, row, 0) != kPetDiary;
}

// Writes the body file of the staged mail read from path: every byte or
// none, since a body cut short by a full disk would go out cut. The mail's
// recipients as its header names them, when written; a body not written is
// told, and its mail is not scripted: it stays.
bool WriteBody(Table& staging, int row, const QString& sender, const QString& path,
               std::optional<QString>& recipients, int& waitCounter) {
    const QString bodyPath = SmtpBodyFile(staging.cell(row, MailRow::kMessageId));
    QFile::remove(bodyPath);
    SmtpBodyWriter::Composed mail =
        SmtpBodyWriter::Compose(ReadAll(path), [&] { IntervalWaitChk(waitCounter, 10); });
    int error = 0;
    if (IsPetMail(staging, row))
        MailBaseModule::PostPetDataChg(staging, row, QString(), AllDEF::MailAddressGet(sender, 0),
                                       Cp932::decode(mail.body), bodyPath, &error);
    else
        error = AtomicFile::write(bodyPath, mail.body).error();
    if (!TellSaveOutcome(bodyPath, SendTexts::kMailNotWritten, error) || !BaseModule::FileExists(bodyPath))
        return false;
    recipients = std::move(mail.recipients);
    return true;
}

}  // namespace

QString SmtpBodyFile(const QString& msid) { return EngineWorkFolder() + msid + QStringLiteral(".smtp"); }

QString EnvelopeRecipientsFile(const QString& msid) { return EnvelopeFileOf(MailBoxes::kSend, msid); }

QStringList EnvelopeRecipients(const QString& msid) {
    return SmtpEnvelope::ReadRecipients(EnvelopeRecipientsFile(msid));
}

void SMTPAddRCPT(QStringList& script, const QString& address) {
    const QString bare = AllDEF::MailAddressGet(address, 0);
    if (!bare.isEmpty()) script << QStringLiteral("RCPT TO:<") + bare + u'>';
}

int SMTPSendFileRemake(const QString& server, const QString& sender, QStringList& script, Table& staging,
                       int splitMode) {
    if (staging.rowCount() == 0) return 0;
    script.clear();
    script << QStringLiteral("Helo ") + server;
    // The bodies first: a split mail goes whole or not at all, since the
    // first part the provider takes files the mail as sent. A part that
    // cannot go (no file, no body written) keeps every part of its mail back.
    const int rows = staging.rowCount();
    std::vector<std::optional<QString>> written(size_t(rows) + 1);  // by row: the header's recipients
    QSet<QString> heldBack;                                          // the part ids of those mails
    int waitCounter = 0;
    for (int row = 1; row <= rows; ++row) {
        const QString msid = staging.cell(row, MailRow::kMessageId);
        const QString partId = staging.cell(row, MailRow::kPartId);
        QString path = MailBoxPath(MailBoxes::kSend) + msid;
        // A part of a mail whose first parts went goes on split, whatever
        // the setting says since.
        if ((splitMode == 1 || !partId.isEmpty()) && !BaseModule::FileExists(path)) path = WorkFolder() + msid;
        const bool ready = !msid.isEmpty() && BaseModule::FileExists(path) &&
                           WriteBody(staging, row, sender, path, written[size_t(row)], waitCounter);
        if (!ready && !partId.isEmpty()) heldBack.insert(partId);
    }

    int count = 0;
    for (int row = 1; row <= rows; ++row) {
        if (!written[size_t(row)]) continue;
        const QString msid = staging.cell(row, MailRow::kMessageId);
        if (heldBack.contains(staging.cell(row, MailRow::kPartId))) {
            QFile::remove(SmtpBodyFile(msid));
            continue;
        }
        script << QStringLiteral("MAIL FROM:<") + sender + u'>';
        // A mail of the local SMTP server goes to the recipients it was given.
        QString recipients = EnvelopeRecipientsOfRow(staging, row);
        if (recipients.isEmpty()) recipients = *written[size_t(row)];
        // An address named twice is one recipient.
        QSet<QString> seen;
        QString rest = recipients;
        const int n = AllDEF::AddressCountGet(recipients, kComma);
        for (int i = 0; i < n; ++i) {
            QString element, members;
            rest = AllDEF::AddressListNext(std::move(rest), element, members, kComma);
            const QString bare = AllDEF::MailAddressGet(element, 0).toLower();
            if (bare.isEmpty() || seen.contains(bare)) continue;
            seen.insert(bare);
            SMTPAddRCPT(script, element);
        }
        script << QString() << QStringLiteral("DATA") << msid;
        ++count;
    }
    return count;
}

}  // namespace SendRun
