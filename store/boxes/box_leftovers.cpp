#include "store/boxes/box_leftovers.h"

#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table_registry.h"
#include "maillib/regist/mail_file_regist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace BoxLeftovers {

namespace {

// A mail's header lies in its first bytes; only they are read to tell.
constexpr qint64 kHeadBytes = 64 * 1024;

// The file begins with a header (its first line a field) that names a
// sender, a recipient, a subject, a date or an id: what the composer writes
// first, and no index line or cut start of a body does.
bool ReadsAsMail(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    QByteArray head = file.read(kHeadBytes);
    head.replace("\r\n", "\n");
    const qsizetype end = head.indexOf("\n\n");
    if (end >= 0) head.truncate(end);
    static const QRegularExpression firstField(QStringLiteral("^[!-9;-~]+:"));
    static const QRegularExpression mailField(QStringLiteral("^(from|to|cc|subject|date|message-id):"),
                                              QRegularExpression::CaseInsensitiveOption |
                                                  QRegularExpression::MultilineOption);
    const QString text = QString::fromLatin1(head);
    return firstField.match(text).hasMatch() && mailField.match(text).hasMatch();
}

// A free name in メモ帳 for the leftover (its random tail kept); "" when
// none is free.
QString DraftName(const QString& leftover) {
    const QString stem = MailBoxPath(MailBoxes::kMemo) + QStringLiteral("draft-") + leftover.right(6);
    for (int n = 0; n < 100; ++n) {
        const QString name = n == 0 ? stem : stem + u'-' + QString::number(n);
        if (!QFileInfo::exists(name)) return name;
    }
    return {};
}

}  // namespace

bool IsLeftoverName(const QString& fileName) {
    static const QRegularExpression name(QStringLiteral("^\\..+\\.[A-Za-z0-9]{6}$"));
    return name.match(fileName).hasMatch();
}

Swept Sweep() {
    Swept swept;
    Table* memo = TableList(MailBoxes::kMemo);
    QSet<QString> seen;
    for (const int box : {0, 1, 2, 3, 4, 5, 6, MailBoxes::kSpam}) {
        const QString folder = MailBoxPath(box);
        if (folder.isEmpty() || seen.contains(folder)) continue;
        seen.insert(folder);
        const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QFileInfo& entry : entries) {
            if (!IsLeftoverName(entry.fileName()) || entry.isSymLink() || !entry.isFile()) continue;
            const QString path = entry.absoluteFilePath();
            if (!ReadsAsMail(path)) {
                if (QFile::remove(path)) ++swept.removed;
                continue;
            }
            if (!memo) continue;
            // Hidden files are never read as mail: it first takes a name of
            // its own in メモ帳, then is registered there as the composer's
            // memos are. One the registration refuses stays there without
            // its row, for the rebuild.
            const QString draft = DraftName(entry.fileName());
            if (draft.isEmpty() || !QFile::rename(path, draft)) continue;
            MailRegistRecord record;
            std::int32_t answer = 11;
            if (MailModule::MailFileRegist(*memo, MailBoxes::kMemo, record, draft, -1, 0, -1, QString(), answer) == -1)
                ++swept.drafts;
        }
    }
    return swept;
}

}  // namespace BoxLeftovers
