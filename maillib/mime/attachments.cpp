#include "maillib/mime/attachments.h"

#include "foundation/files/base_file_data.h"
#include "foundation/files/base_files.h"
#include "foundation/files/base_paths.h"
#include "foundation/files/family_folders.h"
#include "foundation/files/file_notice_hook.h"
#include "foundation/files/plain_file_name.h"
#include "foundation/files/write_cause.h"
#include "foundation/hook_registry.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/mail_part_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_registry.h"
#include "foundation/truth.h"
#include "maillib/lha/mail_easy_out_module.h"
#include "maillib/literal_text.h"
#include "maillib/mime/mime_scan.h"
#include "maillib/mime/mime_texts.h"
#include "maillib/mime/pane_text.h"
#include "maillib/mime/work_paths.h"
#include "maillib/msg_string.h"
#include "maillib/rows/mail_folder_find.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/jconv/jconv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMimeDatabase>
#include <QStringView>

#include <utility>

namespace MailEasyOutModule {

QString LastSaveFolder;

namespace {

AttachmentUi attachmentUi;
[[maybe_unused]] const bool attachmentsHooks = HookRegistry::Add("InstallAttachmentUi", [] {
    return attachmentUi.saveDialog && attachmentUi.openFile && attachmentUi.notice && attachmentUi.busyCursor;
});


QString text(const char16_t* literal) { return LiteralText(literal); }

qint64 numberOf(const QString& cell) { return cell.trimmed().toLongLong(); }

QByteArray decodedPart(const QString& mailPath, qint64 bodyStart, qint64 bodyEnd, int transferCode) {
    QByteArray bytes;
    if (bodyStart < 0 || bodyStart > bodyEnd) return bytes;
    BaseModule::MyFileReadRange(mailPath, bytes, bodyStart, bodyEnd);
    switch (transferCode) {
    case MsgString::MtQuotedPrintable: return JConv::QuotedToChar(bytes);
    case MsgString::MtBase64:
    case MsgString::MtBinhex:
    case MsgString::MtUuencode: return JConv::BASE64ToChar(bytes, transferCode);
    // An unencoded part (7bit, 8bit, binary) is written byte for byte.
    default: return bytes;
    }
}

void notice(const QString& message) {
    if (attachmentUi.notice) attachmentUi.notice(message);
}

// A part is written whole or not at all (a file it replaces stays on a
// failure) and never carries an execute bit. A failure is told with its
// cause when the family chose the file or waits for it to open; a picture
// copied only for the page is logged (the page shows it missing).
bool writePart(const QString& target, const QByteArray& bytes, bool tell) {
    const WriteResult written = AtomicFile::write(target, bytes);
    if (!written) {
        const QString failure = WriteCause::Told(text(MimeTexts::kPartNotSaved) + target, written.error());
        if (tell)
            notice(failure);
        else
            LogFileFailure(failure);
        return false;
    }
    QFile::setPermissions(target, QFile::permissions(target) & ~(QFileDevice::ExeOwner | QFileDevice::ExeUser |
                                                                 QFileDevice::ExeGroup | QFileDevice::ExeOther));
    return true;
}

QString chooseTarget(const QString& fileName) {
    if (!attachmentUi.saveDialog) return {};
    // Until the family chooses a folder the dialog opens in theirs.
    const QString folder = LastSaveFolder.isEmpty() ? FamilyFolders::SaveFolder() : LastSaveFolder;
    const QString chosen = attachmentUi.saveDialog(folder, fileName);
    if (!chosen.isEmpty()) LastSaveFolder = BaseModule::PathFolderGet(chosen);
    return chosen;
}

QString htmlEscaped(const QString& path) { return path.toHtmlEscaped(); }

QString plainPartName(const QString& partFileName) {
    const QString name = PlainFileName::Reduce(partFileName);
    return name.isEmpty() ? text(MimeTexts::kDummyFileName) : name;
}

// The part's place in the mail before its name keeps it apart from every
// other part of the mail.
QString markedPartName(const QString& plainName, qint64 partStart) {
    return PlainFileName::Reduce(QString::number(partStart) + u'_' + plainName);
}

}  // namespace

void InstallAttachmentUi(AttachmentUi ui) { attachmentUi = std::move(ui); }

QString PartWorkPath(const QString& mailPath, const QString& partFileName, qint64 partStart) {
    const QString name = plainPartName(partFileName);
    if (partStart >= 0 && name != partFileName) return PartFolderOf(mailPath) + markedPartName(name, partStart);
    return PartFolderOf(mailPath) + name;
}

QString PartWorkPath(const Table& parts, int row) {
    const QString mail = parts.cell(row, MailPartRow::kMailFile);
    const QString folder = PartFolderOf(mail);
    const qint64 start = numberOf(parts.cell(row, MailPartRow::kDataStart));
    const QString path = PartWorkPath(mail, parts.cell(row, MailPartRow::kFileName), start);
    // A name an earlier part of the same mail already has is marked as well.
    for (int other = 1; other < row; ++other) {
        if (PartFolderOf(parts.cell(other, MailPartRow::kMailFile)) != folder) continue;
        const qint64 otherStart = numberOf(parts.cell(other, MailPartRow::kDataStart));
        if (otherStart == start) continue;  // the same part listed twice
        if (PartWorkPath(mail, parts.cell(other, MailPartRow::kFileName), otherStart) == path)
            return folder + markedPartName(plainPartName(parts.cell(row, MailPartRow::kFileName)), start);
    }
    return path;
}

bool ExecutableFileChk(const QString& path) {
    static const QStringList kProgramExtensions = {
        QStringLiteral("exe"), QStringLiteral("com"), QStringLiteral("bat"), QStringLiteral("cmd"), QStringLiteral("pif"), QStringLiteral("scr"), QStringLiteral("msi"), QStringLiteral("cpl"), QStringLiteral("hta"),
        QStringLiteral("vbs"), QStringLiteral("vbe"), QStringLiteral("js"),  QStringLiteral("jse"), QStringLiteral("wsf"), QStringLiteral("wsh"), QStringLiteral("ps1"), QStringLiteral("lnk"), QStringLiteral("reg"),
        QStringLiteral("sh"),  QStringLiteral("bash"), QStringLiteral("csh"), QStringLiteral("ksh"), QStringLiteral("zsh"), QStringLiteral("fish"), QStringLiteral("py"), QStringLiteral("pyc"), QStringLiteral("pl"),
        QStringLiteral("pm"),  QStringLiteral("rb"),  QStringLiteral("php"), QStringLiteral("jar"), QStringLiteral("desktop"), QStringLiteral("run"), QStringLiteral("bin"), QStringLiteral("appimage"),
        QStringLiteral("deb"), QStringLiteral("rpm"), QStringLiteral("so"),  QStringLiteral("elf"), QStringLiteral("out")};
    static const QStringList kProgramTypes = {
        QStringLiteral("application/x-executable"),     QStringLiteral("application/x-pie-executable"), QStringLiteral("application/x-sharedlib"),
        QStringLiteral("application/x-shellscript"),    QStringLiteral("application/x-msdownload"),     QStringLiteral("application/x-ms-dos-executable"),
        QStringLiteral("application/x-desktop"),        QStringLiteral("application/x-perl"),           QStringLiteral("text/x-python"),
        QStringLiteral("text/x-python3"),               QStringLiteral("application/x-ruby"),           QStringLiteral("application/javascript"),
        QStringLiteral("application/x-java-archive"),   QStringLiteral("application/vnd.microsoft.portable-executable"),
        QStringLiteral("application/x-ms-shortcut"),    QStringLiteral("application/x-msi"),            QStringLiteral("application/x-php")};
    if (kProgramExtensions.contains(QFileInfo(path).suffix().toLower())) return true;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.peek(2) == "#!") return true;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    for (const QString& program : kProgramTypes)
        if (type.inherits(program)) return true;
    return false;
}

int MailFileLocate(QString& mailPath) {
    if (BaseModule::FileExists(mailPath)) return kTrue;
    const QString name = BaseModule::PathFileGet(mailPath);
    if (name.isEmpty()) return kFalse;
    const int box = LVBaseModule::FindMailFolder(name, 0, 0);
    if (box > MailBoxes::kLastMail) return kFalse;
    if (box != MailBoxes::kPacked) {
        mailPath = MailBoxPath(box) + name;
        return kTrue;
    }
    mailPath = WorkFolder() + name;
    if (BaseModule::FileExists(mailPath)) return kTrue;
    UnlhaCursorSet(0);
    QDir().mkpath(WorkFolder());
    return Truth(LzhExtract(0, MailBoxPath(box) + name + text(MimeTexts::kArchiveExt), WorkFolder(), 0,
                            text(MimeTexts::kArchiveExt)) == kTrue);
}

int TmpFileSave(int mode, const QString& partFileName, const QString& mailPath, qint64 headerStart,
                qint64 bodyStart, qint64 bodyEnd, int transferCode, const QString& workPath) {
    const bool intoWork = mode == 1 || mode == 2;
    // The dialog is offered the plain name only: a name from the mail never
    // points the dialog at another folder.
    const QString plainName = plainPartName(partFileName);
    QString target;
    if (intoWork) {
        if (partFileName.isEmpty()) return kFalse;
        target = workPath.isEmpty() ? PartWorkPath(mailPath, partFileName, headerStart) : workPath;
        QDir().mkpath(BaseModule::PathFolderGet(target));
    } else {
        target = chooseTarget(plainName);
        if (target.isEmpty()) return kFalse;
    }

    if (headerStart <= 0 && transferCode != MsgString::MtUuencode) {
        // The part of a single-part mail is the mail itself (but for a
        // uuencoded block in it, decoded as any part); a chosen target gets
        // a copy of it.
        if (!intoWork) {
            QByteArray mail;
            BaseModule::MyFileRead(mailPath, mail);
            if (!writePart(target, mail, true)) return kFalse;
        } else {
            target = mailPath;
        }
    } else if (!writePart(target, decodedPart(mailPath, bodyStart, bodyEnd, transferCode), mode != 2)) {
        return kFalse;
    }

    if (mode == 1) {
        if (ExecutableFileChk(target)) {
            // A program from a mail is never started: it may only be saved.
            notice(text(MimeTexts::kExecutableRefused));
            const QString chosen = chooseTarget(target == mailPath ? BaseModule::PathFileGet(target) : plainName);
            if (!chosen.isEmpty() && chosen != target) {
                QByteArray bytes;
                BaseModule::MyFileRead(target, bytes);
                writePart(chosen, bytes, true);
            }
        } else {
            FileAssocExec(target);
        }
    }
    return kTrue;
}

void TmpFileExec(Table& parts, int mode, int row) {
    if (row == 0)
        for (int r = 1; r <= parts.rowCount() && row == 0; ++r)
            if (parts.isSelected(r)) row = r;
    if (row < 1 || row > parts.rowCount()) return;
    QString mailPath = parts.cell(row, MailPartRow::kMailFile);
    if (!MailFileLocate(mailPath)) return;
    if (attachmentUi.busyCursor) attachmentUi.busyCursor(true);
    TmpFileSave(mode, parts.cell(row, MailPartRow::kFileName), mailPath,
                numberOf(parts.cell(row, MailPartRow::kDataStart)), numberOf(parts.cell(row, MailPartRow::kMsgStart)),
                numberOf(parts.cell(row, MailPartRow::kMsgEnd)),
                static_cast<int>(numberOf(parts.cell(row, MailPartRow::kConvertMode))), PartWorkPath(parts, row));
    if (attachmentUi.busyCursor) attachmentUi.busyCursor(false);
}

void FileAssocExec(const QString& path) {
    if (attachmentUi.openFile) attachmentUi.openFile(path);
}

namespace {

// The length a text takes in the page file.
qint64 pageBytesOf(const QString& text) { return Cp932::encode(text).size(); }

// The page with one part's references replaced by its path (quoted where the
// reference stands unquoted), as long as the page's length, counted on in
// `bytes`, stays within the bound; past it only the length is counted on
// and the page is left as it was. The number of references replaced.
int referencesReplaced(QString& html, const QString& reference, const QString& local, qint64& bytes) {
    const qint64 referenceBytes = pageBytesOf(reference);
    const qint64 localBytes = pageBytesOf(local);
    QString out;
    qsizetype from = 0;
    int replaced = 0;
    for (qsizetype at = html.indexOf(reference, 0, Qt::CaseInsensitive); at >= 0;
         at = html.indexOf(reference, at + reference.size(), Qt::CaseInsensitive)) {
        if (bytes > kMostShownPageBytes) {
            bytes += localBytes + 2 - referenceBytes;
            continue;
        }
        out += QStringView(html).sliced(from, at - from);
        const bool quoted = out.endsWith(u'"');
        out += quoted ? local : u'"' + local + u'"';
        bytes += localBytes + (quoted ? 0 : 2) - referenceBytes;
        from = at + reference.size();
        ++replaced;
    }
    if (bytes > kMostShownPageBytes || replaced == 0) return 0;
    out += QStringView(html).sliced(from);
    html = std::move(out);
    return replaced;
}

}  // namespace

int HtmlCidLinkChg(const QString& htmlFile, Table& parts, QString& text, qint64* tooLong) {
    if (tooLong) *tooLong = 0;
    const QFileInfo info(htmlFile);
    if (!info.exists()) return kFalse;
    // A page the views would not show is not read, nor made longer.
    qint64 bytes = info.size();
    if (bytes > kMostShownPageBytes) {
        if (tooLong) *tooLong = bytes;
        return kTrue;
    }
    QString html;
    BaseModule::MyFileRead(htmlFile, html);
    QList<int> referred;
    for (int row = 1; row <= parts.rowCount(); ++row) {
        const QString id = parts.cell(row, MailPartRow::kFileId);
        if (id.isEmpty()) continue;
        if (referencesReplaced(html, QStringLiteral("cid:") + id, htmlEscaped(PartWorkPath(parts, row)), bytes) > 0)
            referred << row;
    }
    if (bytes > kMostShownPageBytes) {
        // The page would pass the views' bound: it stays as it was, its
        // parts unextracted, and is shown as text.
        if (tooLong) *tooLong = bytes;
        return kTrue;
    }
    for (int row = 1; row <= parts.rowCount(); ++row)
        if (referred.contains(row) || parts.cell(row, MailPartRow::kDataLevel).toInt() > 0) TmpFileExec(parts, 2, row);
    if (!referred.isEmpty()) {
        // The page keeps its cid: links, its pictures show missing.
        const WriteResult written = AtomicFile::write(htmlFile, Cp932::encode(html));
        if (!written)
            LogFileFailure(WriteCause::Told(LiteralText(MimeTexts::kPartNotSaved) + htmlFile, written.error()));
    }
    if (!text.isEmpty()) text = html;
    return kTrue;
}

}  // namespace MailEasyOutModule
