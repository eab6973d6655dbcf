#include "foundation/tables/box_damage.h"

#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_file_scan.h"
#include "foundation/tables/table_loads.h"
#include "foundation/tables/table_registry.h"
#include "platform/folder_names.h"

#include <QFileInfo>
#include <QSet>

namespace BoxDamage {

namespace {

const QString kPackedSuffix = QStringLiteral(".lzh");
const QString kSendScratch = QStringLiteral("Sendmail.tmp");
const QString kSpamScratch = QStringLiteral("MeiwakuMail.inf");

// The files of box's folder that no row of its table names (a packed mail's
// archive by its id; scratch and hidden files, the envelopes beside the
// mails of 送信 and 送信済 and the files of a mail being handed in, left out).
int RowlessFiles(int box, const QSet<QString>& ids) {
    int rowless = 0;
    for (QString name : FolderFiles(MailBoxPath(box), TableFileName(box))) {
        if (name.startsWith(u'.') || name.compare(kSendScratch, Qt::CaseInsensitive) == 0 ||
            name.compare(kSpamScratch, Qt::CaseInsensitive) == 0)
            continue;
        if (KeepsEnvelopes(box) && name.endsWith(EnvelopeFileSuffix())) continue;
        if (box == MailBoxes::kSend && IsHandInFileName(name)) continue;
        if ((box == MailBoxes::kPacked || box == MailBoxes::kDeleted) &&
            name.endsWith(kPackedSuffix, Qt::CaseInsensitive))
            name.chop(kPackedSuffix.size());
        if (!ids.contains(name.toLower())) ++rowless;
    }
    return rowless;
}

}  // namespace

QStringList FolderFiles(const QString& folder, const QString& indexFile) {
    QStringList names = NonFolderNames(folder);
    const QString index = QFileInfo(indexFile).fileName();
    names.removeIf([&index](const QString& name) { return name.compare(index, Qt::CaseInsensitive) == 0; });
    return names;
}

Found Of(int box, bool fromFiles) {
    Found found;
    QSet<QString> ids;
    const Table* loaded = fromFiles ? nullptr : LoadedTableList(box);
    if (loaded) {
        found.broken = TableFile::BrokenLinesAtLoad(TableFileName(box));
        found.rows = loaded->rowCount();
        for (int row = 1; row <= loaded->rowCount(); ++row) ids.insert(loaded->cell(row, MailRow::kMessageId).toLower());
    } else if (const Table* registered = RegisteredTable(box)) {
        // A box not loaded yet is read from its file's bytes, not loaded.
        const TableFile::FileScan scan =
            TableFile::ScanFile(TableFileName(box), registered->columnCount(), MailRow::kMessageId);
        found.broken = scan.broken;
        found.rows = scan.rows;
        found.read = scan.read;
        for (const QString& id : scan.cells) ids.insert(id.toLower());
    } else {
        return found;
    }
    found.checked = true;
    found.rowless = RowlessFiles(box, ids);
    return found;
}

}  // namespace BoxDamage
