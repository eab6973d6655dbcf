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
#include "proxy/send/smtp_body_writer.h"

#include <QFile>
#include <QSet>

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

// A mail whose body did not reach the engine's file stays in the outbox: the
// family hears why (once, until a body is written there again), or the mail
// would wait unsent without a word.
const QString kBodyNotWritten = QStringLiteral("送信するメールを書き込めません。メールは送信箱に残ります：");

}  // namespace

QString SmtpBodyFile(const QString& msid) { return EngineWorkFolder() + msid + QStringLiteral(".smtp"); }

QString EnvelopeRecipientsFile(const QString& msid) {
    return MailBoxPath(MailBoxes::kSend) + msid + EnvelopeFileSuffix();
}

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
    int count = 0;
    int waitCounter = 0;
    for (int row = 1; row <= staging.rowCount(); ++row) {
        const QString msid = staging.cell(row, MailRow::kMessageId);
        QString path = MailBoxPath(MailBoxes::kSend) + msid;
        if (splitMode == 1 && !BaseModule::FileExists(path)) path = WorkFolder() + msid;
        if (msid.isEmpty() || !BaseModule::FileExists(path)) continue;

        const QString bodyPath = SmtpBodyFile(msid);
        QFile::remove(bodyPath);
        SmtpBodyWriter::Composed mail =
            SmtpBodyWriter::Compose(ReadAll(path), [&] { IntervalWaitChk(waitCounter, 10); });
        // Every byte or none: a body cut short by a full disk would go out cut.
        int error = 0;
        if (IsPetMail(staging, row))
            MailBaseModule::PostPetDataChg(staging, row, QString(), AllDEF::MailAddressGet(sender, 0),
                                           Cp932::decode(mail.body), bodyPath, &error);
        else
            error = AtomicFile::write(bodyPath, mail.body).error();
        // A mail whose body could not be written is not scripted: it stays.
        if (!TellSaveOutcome(bodyPath, kBodyNotWritten, error) || !BaseModule::FileExists(bodyPath)) continue;

        script << QStringLiteral("MAIL FROM:<") + sender + u'>';
        // A mail of the local SMTP server goes to the recipients it was given.
        QString recipients = EnvelopeRecipientsOfRow(staging, row);
        if (recipients.isEmpty()) recipients = mail.recipients;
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
