/*
 * Carries out requests about one mail: it finds the mail's row in a box table, works on the files
 * in the work folder and answers the pop-up notifier over its channel slot. RequestExec picks the
 * verb and hands most of the work to MailDigestMake, TmpFileExecReq or HtmlFileExecReq. These
 * share one static part table, so a request must not count on rows an earlier one left there.
 * Table rows count from 1, a search gives 0 for not found, and several calls report success as -1.
 */
#include "proxy/intake/mail_requests.h"

#include "entities/mailfiles/mail_file_path.h"
#include "entities/users/mail_user_chk.h"
#include "foundation/channel/companion_record.h"
#include "foundation/channel/qor_module.h"
#include "foundation/files/base_file_data.h"
#include "foundation/files/base_files.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/row_copy.h"
#include "foundation/tables/rows/mail_part_row.h"
#include "foundation/tables/rows/meiwaku_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "maillib/companions/companion_launcher.h"
#include "maillib/companions/main_options.h"
#include "maillib/mailers/mailer_exec.h"
#include "maillib/mime/attachments.h"
#include "store/tree/tree_window.h"
#include "maillib/mime/display_files.h"
#include "maillib/regist/mail_file_regist.h"
#include "maillib/rows/row_icons.h"
#include "proxy/ports.h"
#include "store/export/export_mail_text.h"
#include "store/tree/tree_window.h"

namespace ProxyCompanion {

namespace {

constexpr int kNoIcons = 100;

// Set while the printer callback runs, so a print request that arrives during a printout is
// dropped, not queued.
bool g_printing = false;

// An empty id is answered with 0 before the search, so it can't match a client row whose id cell
// is blank.
int rowOfMailer(const QString& mailerId) {
    const Table* mailers = TableList(MailBoxes::kMailers);
    return mailers && !mailerId.isEmpty() ? LVBaseModule::FindRow(*mailers, MailerRow::kMailerId, mailerId, 0) : 0;
}

QString mailerIdOfUserRow(int userRow) {
    const Table* users = TableList(MailBoxes::kUsers);
    return users && userRow > 0 ? users->cell(userRow, UserRow::kMailerId) : QString();
}

// The columns are set before the load, since the shared table may be fresh or may have been used
// for another mail.
void loadPartTable(const QString& partTableFile) {
    Table& parts = TmpListView();
    AllDEF::SetTableColumns(TableKinds::kMailPart, parts);
    LVBaseModule::LoadTableFile(parts, partTableFile, kNoIcons, -1);
}

}  // namespace

Table& TmpListView() {
    static Table parts;
    return parts;
}

int FinishedMailFile(int box, const QString& path) {
    Table* table = TableList(box);
    if (!table) return 0;
    MailRegistRecord record;
    std::int32_t answer = 11;
    return MailModule::MailFileRegist(*table, box, record, path, -1, -1, -1, QString(), answer);
}

void MailerOfRowExec(int box, int row) {
    const Table* table = TableList(box);
    const Table* users = TableList(MailBoxes::kUsers);
    if (!table || !users) return;
    const QString userId = table->cell(row, MailRow::kUserInfo);
    const int userRow = userId.isEmpty() ? 0 : LVBaseModule::FindRow(*users, UserRow::kUserId, userId, 0);
    int mailerRow = rowOfMailer(mailerIdOfUserRow(userRow));
    // The user named in the row had no known client, so the mail itself is checked for its user.
    // The answer is a user row only when it is positive and carries no error bit; otherwise it
    // must not be used as a row number.
    if (mailerRow == 0) {
        MailUserInfo info;
        const int found = MailModule::MailUserChk(info, 0, 0, row, *table);
        if (found > 0 && !(found & MailModule::kMailUserError)) mailerRow = rowOfMailer(mailerIdOfUserRow(found));
    }
    // Called even when no client was found; mailerRow is then 0.
    MailModule::MailerExec(MainRun::State().mainWindowHandle, mailerRow);
}

void PrintMail(const QString& msid, const QString& title) {
    const QString file = WorkFolder() + msid + QStringLiteral(".txt");
    const auto& printer = InstalledProxyPorts().mailPrinter;
    // The flag is tested before the file is read, so a nested request leaves the button and the
    // running printout alone.
    if (!printer || g_printing || !BaseModule::FileExists(file)) return;
    QString text;
    BaseModule::MyFileRead(file, text);
    // The print buttons stay disabled while the printout is made.
    g_printing = true;
    TreeModule::Window().toolButtonEnable(QStringLiteral("PRINTER"), false);
    printer(title, text);
    TreeModule::Window().toolButtonEnable(QStringLiteral("PRINTER"), true);
    g_printing = false;
}

void TmpFileExecReq(const QString& partTableFile, int row, int mode) {
    if (!BaseModule::FileExists(partTableFile)) return;
    loadPartTable(partTableFile);
    MailEasyOutModule::TmpFileExec(TmpListView(), mode, row);
}

qint64 HtmlFileExecReq(const QString& partTableFile, const QString& htmlFile) {
    if (!BaseModule::FileExists(htmlFile)) return 0;
    loadPartTable(partTableFile);
    Table& parts = TmpListView();
    // The loop stops at the first missing part. With three parts and the second missing, it ends
    // after row 2 and the page is rewritten; with all three there, or an empty table, the page
    // stays untouched and the answer is 0.
    bool allThere = true;
    for (int row = 1; row <= parts.rowCount() && allThere; ++row)
        allThere = BaseModule::FileExists(WorkFolder() + parts.cell(row, MailPartRow::kFileName)) != 0;
    if (allThere) return 0;
    QString unused;
    qint64 tooLong = 0;
    MailEasyOutModule::HtmlCidLinkChg(htmlFile, parts, unused, &tooLong);
    return tooLong;
}

// The -1 needs both the opened view and, for a mail whose automatic HTML cell is 1, a successful
// text export. Any other result tells the caller to send no digest.
int MailDigestMake(int& box, const QString& msid, QString& txtFile, QString& digest) {
    QString path;
    int row = 0;
    int autoHtml = 0;
    const Table* table = nullptr;
    if (box < MailBoxes::kNoMailBox) {
        path = MailModule::MailFilePathGet(msid, box);
        // The path lookup may have changed box to where the file really lies, so the table must be
        // fetched after it, not before.
        table = TableList(box);
        row = table ? LVBaseModule::FindRow(*table, MailRow::kMessageId, msid, 0) : 0;
        autoHtml = table && row > 0 ? QOR_Module::LeadingNumber(table->cell(row, MailRow::kAutoHtml)) : 0;
    } else {
        // A held header is found by its file alone. The table stays null, which skips the export
        // below.
        path = MailBoxPath(MailBoxes::kSpam) + msid;
        if (!BaseModule::FileExists(path)) return 0;
    }
    if (path.isEmpty()) return 0;
    MailEasyOutModule::MailViewRecord view;
    view.SrcFile = path;
    view.SrcViewMode = 0;
    view.ShowIcons = 0;
    view.TmpList = &TmpListView();
    view.NoUI = -1;
    CompanionRecord record;
    if (MailEasyOutModule::MailFileOpen(view, record) != -1) return 0;
    txtFile = view.TxtFile;
    digest = view.Digest;
    if (autoHtml != 1 || !table) return -1;
    // The row is known to be above 0 here, because autoHtml can be 1 only when the row was found.
    return TreeModule::ExportMailText(*table, row, msid, QString(), QString(), 0);
}

void RequestExec(int box, const QString& msid, const QStringList& fields) {
    // Mail boxes are searched in their own table by message id; a higher box number means a held
    // mail, searched in the spam table by its master id.
    const Table* table = TableList(box <= MailBoxes::kLastMail ? box : MailBoxes::kSpam);
    if (!table) return;
    const int row = box <= MailBoxes::kLastMail ? LVBaseModule::FindRow(*table, MailRow::kMessageId, msid, 0)
                                                : LVBaseModule::FindRow(*table, MeiwakuRow::kMasterId, msid, 0);
    if (row == 0) return;
    // A line with fewer than four fields gives an empty verb here, which matches no branch, so
    // nothing happens.
    const QString verb = fields.value(3).toUpper();
    const QString partTable = WorkFolder() + msid + QStringLiteral(".inf");
    if (verb == QLatin1String("SETDATE")) {
        QString txtFile, digest;
        // Tabs in the digest become blanks, because TAB separates the fields of a channel line and
        // would split the digest.
        if (MailDigestMake(box, msid, txtFile, digest) == -1)
            Companions::AllComSend(SlotPopUp, {QStringLiteral("Set"), msid, QStringLiteral("Digest"), txtFile,
                                                 QString(digest).replace(QLatin1Char('\t'), QLatin1Char(' '))});
    } else if (verb == QLatin1String("EXEC")) {
        TmpFileExecReq(partTable, QOR_Module::LeadingNumber(fields.value(4)), QOR_Module::LeadingNumber(fields.value(5)));
    } else if (verb == QLatin1String("HTML")) {
        // The answer goes out even when there was nothing to rewrite: three words normally, and
        // the page length as a fourth only when the page was too long.
        QStringList answer{QStringLiteral("Set"), msid, QStringLiteral("Html")};
        // The page the rewrite would have made too long for the quick view.
        if (const qint64 tooLong = HtmlFileExecReq(partTable, WorkFolder() + msid + QStringLiteral(".html")); tooLong > 0)
            answer << QString::number(tooLong);
        Companions::AllComSend(SlotPopUp, answer);
    } else if (verb == QLatin1String("JOIN")) {
        if (Table* mails = TableList(box)) TreeModule::Window().mailPartial(*mails, row);
    }
}

void HeldMailStateSet(const QString& msid, const QString& state) {
    Table* spam = TableList(MailBoxes::kSpam);
    if (!spam) return;
    const int row = LVBaseModule::FindRow(*spam, MeiwakuRow::kMasterId, msid, 0);
    if (row == 0) return;
    spam->setCell(row, MeiwakuRow::kState, state);
    // The icon is derived from the state, so both change together; the row copied to the screen
    // below then carries both.
    LVBaseModule::SetServerRowIcon(*spam, row, state, -1);
    // Marks the spam table as changed, so that the save at the end writes it.
    TableChangedFlags[MailBoxes::kSpam] = -1;
    TreeWindow& window = TreeModule::Window();
    // Node 0 means no node is shown; without that test it could equal a fixed node that is 0 as
    // well.
    if (window.loaded() && window.shownNode() != 0 && window.shownNode() == window.fixedNode(MailBoxes::kSpam)) {
        if (Table* shown = window.shownList()) {
            // The shown list is a table of its own and may be in another order, so the mail is
            // searched there again instead of reusing row.
            const int shownRow = LVBaseModule::FindRow(*shown, MeiwakuRow::kMasterId, msid, 0);
            if (shownRow > 0) LVModule::RowReplace(*shown, shownRow, *spam, row);
        }
    }
    LVModule::SaveDirtyTables(0);
}

}  // namespace ProxyCompanion
