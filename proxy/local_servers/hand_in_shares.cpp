#include "proxy/local_servers/hand_in_shares.h"

#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_registry.h"
#include "foundation/text/md5.h"
#include "maillib/regist/regist_lookups.h"
#include "maillib/rows/mail_folder_find.h"
#include "proxy/local_servers/local_server_handlers.h"
#include "proxy/local_servers/smtp_envelope.h"

#include <QFileInfo>
#include <QSet>

namespace HandInShares {

namespace {

QString recipientKey(const QString& address) { return address.trimmed().toCaseFolded(); }

// Its file lies in 送信 (put in place right before its client heard 250,
// its row maybe still to come) or its row does (a send run may be moving it).
bool shareWaits(const QString& id) {
    if (QFileInfo(RegistLookup::StoredMailPath(MailBoxes::kSend, id)).isFile()) return true;
    const Table* send = TableList(MailBoxes::kSend);
    return send && LocalServers::ExactRow(*send, MailRow::kMessageId, id) > 0;
}

}  // namespace

QString ShareId(const QString& msid, int n) { return MD5::MD5TextGet(msid + u'/' + QString::number(n)); }

Share Judge(const QString& msid, const QStringList& recipients) {
    QStringList ids{msid};
    int next = 2;
    for (; LVBaseModule::FindMailFolder(ShareId(msid, next), 0, 0) != MailBoxes::kNoMailBox; ++next)
        ids << ShareId(msid, next);
    QSet<QString> had;
    bool anyWaiting = false;
    for (const QString& id : ids) {
        if (!shareWaits(id)) continue;
        anyWaiting = true;
        const QString envelope = RegistLookup::StoredMailPath(MailBoxes::kSend, id) + EnvelopeFileSuffix();
        if (!QFileInfo(envelope).isFile()) return {};
        for (const QString& address : SmtpEnvelope::ReadRecipients(envelope)) had.insert(recipientKey(address));
    }
    Share share;
    for (const QString& address : recipients)
        if (!had.contains(recipientKey(address))) share.recipients << address;
    if (!anyWaiting) {
        share.id = msid;
    } else if (!share.recipients.isEmpty()) {
        share.id = shareWaits(msid) ? ShareId(msid, next) : msid;
    }
    return share;
}

}  // namespace HandInShares
