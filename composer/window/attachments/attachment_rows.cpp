/*
 * Keeps the attachment list as table rows numbered from 1. Paths come from the dialog through
 * choose() or from a drop through DroppedFiles(), and neither adds a row; appendFile() does that
 * for one path. select() copies the view's selection onto the rows, and removeSelected() and
 * openSelected() act on those marks, so it has to run before them.
 */
#include "composer/window/attachments/attachment_rows.h"

#include "foundation/files/base_paths.h"
#include "foundation/tables/table_kind.h"
#include "maillib/mime/attachments.h"
#include "maillib/mime/mime_part_record.h"
#include "maillib/mime/mime_scan.h"

#include <QFileInfo>

namespace ComposeWindow {

AttachmentRows::AttachmentRows(Dialog dialog) : dialog_(std::move(dialog)) {
    AllDEF::SetTableColumns(TableKinds::kMailPart, rows_);
}

int AttachmentRows::appendFile(const QString& path) {
    const qint64 length = QFileInfo(path).size();
    MailEasyOutModule::MimePartRecord record;
    record.MailFile = path;
    record.TransferCode[0] = 64;
    record.FileName = path;
    record.DispName = BaseModule::PathFileGet(path);
    // The writer encodes a row that starts at 0 from the file itself.
    record.HeaderStart = 0;
    record.ScanPos = 0;
    // Data positions count from 1 and include the end: a file of 300 bytes gets 1 to 300, an empty
    // one 1 to 0.
    record.DataStart = 1;
    record.DataEnd = static_cast<std::int32_t>(length);
    record.Size = static_cast<std::int32_t>(length);
    record.Level = 0;
    record.HtmlLevel = -1;
    record.ShowIcons = 1;
    MailEasyOutModule::PartRowAdd(rows_, record);
    return rows_.rowCount();
}

QStringList AttachmentRows::choose(QString& folder) const {
    if (!dialog_) return {};
    const QStringList chosen = dialog_(folder);
    if (chosen.isEmpty()) return {};
    QString chosenFolder = QFileInfo(chosen.first()).absolutePath();
    // The root folder already ends in a slash and must not get a second one.
    if (!chosenFolder.endsWith(u'/')) chosenFolder += u'/';
    folder = chosenFolder;
    return chosen;
}

QStringList AttachmentRows::DroppedFiles(const QList<QUrl>& urls) {
    QStringList files;
    for (const QUrl& url : urls) {
        // Only files of this machine; a folder or a web address is no attachment.
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile()) files << url.toLocalFile();
    }
    return files;
}

void AttachmentRows::select(const QList<int>& selected) {
    // Each row is set either way, so rows missing from the list lose their mark.
    for (int row = 1; row <= rows_.rowCount(); ++row) rows_.setSelected(row, selected.contains(row));
}

bool AttachmentRows::removeSelected(bool forceShown) {
    if (rows_.rowCount() == 0) return false;
    // The row number stays after a removal because the next row moves up into it. With rows 1 and
    // 2 of 3 marked, row 1 is removed twice and the old row 3 remains.
    for (int row = 1; row <= rows_.rowCount();) {
        if (rows_.isSelected(row))
            rows_.removeRow(row);
        else
            ++row;
    }
    return rows_.rowCount() == 0 && !forceShown;
}

void AttachmentRows::open(int row) {
    if (row < 0 || row > rows_.rowCount()) return;
    MailEasyOutModule::TmpFileExec(rows_, 1, row);
}

int AttachmentRows::openSelected() {
    int opened = 0;
    for (int row = 1; row <= rows_.rowCount(); ++row) {
        if (!rows_.isSelected(row)) continue;
        open(row);
        ++opened;
    }
    return opened;
}

}  // namespace ComposeWindow
