// The attachment list of a compose window: files the user adds (the dialog,
// a drop from the file manager), removing and opening rows. Rows of the mail
// being answered come from the mail reader; both kinds go to the writer.
#include "composer/window/mail_send_frm.h"
#include "foundation/files/base_paths.h"
#include "maillib/mime/attachments.h"
#include "maillib/mime/mime_part_record.h"
#include "maillib/mime/mime_scan.h"

#include <QDir>
#include <QFileInfo>

namespace ComposeWindow {

int MailSendFrm::TmpFileAppendMailSend(const QString& path) {
    const qint64 length = QFileInfo(path).size();
    MailEasyOutModule::MimePartRecord record;
    record.MailFile = path;
    record.TransferCode[0] = 64;
    record.FileName = path;
    record.DispName = BaseModule::PathFileGet(path);
    // The writer encodes a row that starts at 0 from the file itself.
    record.HeaderStart = 0;
    record.ScanPos = 0;
    record.DataStart = 1;
    record.DataEnd = static_cast<std::int32_t>(length);
    record.Size = static_cast<std::int32_t>(length);
    record.Level = 0;
    record.HtmlLevel = -1;
    record.ShowIcons = 1;
    MailEasyOutModule::PartRowAdd(Attachments, record);
    return Attachments.rowCount();
}

int MailSendFrm::AppendTmpFile(QString& folder) {
    if (!links_.attachDialog) return 0;
    const QStringList chosen = links_.attachDialog(folder);
    if (chosen.isEmpty()) return 0;
    QString chosenFolder = QFileInfo(chosen.first()).absolutePath();
    if (!chosenFolder.endsWith(u'/')) chosenFolder += u'/';
    folder = chosenFolder;
    for (const QString& file : chosen) TmpFileAppendMailSend(file);
    return int(chosen.size());
}

int MailSendFrm::FilesDropped(const QList<QUrl>& urls) {
    int added = 0;
    for (const QUrl& url : urls) {
        // Only files of this machine; a folder or a web address is no attachment.
        if (!url.isLocalFile()) continue;
        const QString path = url.toLocalFile();
        if (!QFileInfo(path).isFile()) continue;
        TmpFileAppendMailSend(path);
        ++added;
    }
    return added;
}

bool MailSendFrm::TmpFileDel() {
    if (Attachments.rowCount() == 0) return false;
    for (int row = 1; row <= Attachments.rowCount();) {
        if (Attachments.isSelected(row))
            Attachments.removeRow(row);
        else
            ++row;
    }
    return Attachments.rowCount() == 0 && Settings.ForceAttachList == 0;
}

void MailSendFrm::TmpFileOpen(int row) {
    if (row < 0 || row > Attachments.rowCount()) return;
    MailEasyOutModule::TmpFileExec(Attachments, 1, row);
}

int MailSendFrm::TmpFilesOpenMarked() {
    int opened = 0;
    for (int row = 1; row <= Attachments.rowCount(); ++row) {
        if (!Attachments.isSelected(row)) continue;
        TmpFileOpen(row);
        ++opened;
    }
    return opened;
}

}  // namespace ComposeWindow
