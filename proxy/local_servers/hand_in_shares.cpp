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

// 送信 while its file lies there (put in place right before its client
// heard 250, its row maybe still to come) or its row does (a send run may
// be moving it); else 送信済 once sent; -1 for a share in neither.
int shareBox(const QString& id) {
    for (const int box : {MailBoxes::kSend, MailBoxes::kSent}) {
        if (QFileInfo(RegistLookup::StoredMailPath(box, id)).isFile()) return box;
        const Table* table = TableList(box);
        if (table && LocalServers::ExactRow(*table, MailRow::kMessageId, id) > 0) return box;
    }
    return -1;
}

}  // namespace

QString ShareId(const QString& msid, int n) { return MD5::MD5TextGet(msid + u'/' + QString::number(n)); }

Share Judge(const QString& msid, const QStringList& recipients) {
    QStringList ids{msid};
    int next = 2;
    for (; LVBaseModule::FindMailFolder(ShareId(msid, next), 0, 0) != MailBoxes::kNoMailBox; ++next)
        ids << ShareId(msid, next);
    Share share;
    QSet<QString> had;
    bool anyShare = false;
    bool mailItselfKept = false;  // the share under the mail's own id
    for (const QString& id : ids) {
        const int box = shareBox(id);
        if (box < 0) continue;
        anyShare = true;
        mailItselfKept = mailItselfKept || id == msid;
        share.waiting = share.waiting || box == MailBoxes::kSend;
        const QString envelope = EnvelopeFileOf(box, id);
        if (!QFileInfo(envelope).isFile()) return {QString(), {}, share.waiting};
        for (const QString& address : SmtpEnvelope::ReadRecipients(envelope)) had.insert(recipientKey(address));
    }
    for (const QString& address : recipients)
        if (!had.contains(recipientKey(address))) share.recipients << address;
    if (!anyShare) {
        share.id = msid;
    } else if (!share.recipients.isEmpty()) {
        share.id = mailItselfKept ? ShareId(msid, next) : msid;
    }
    return share;
}

}  // namespace HandInShares
