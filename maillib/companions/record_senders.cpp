/*
 * Turns a mail row, a text or a set of pet values into one request and hands it to TaskDataSend,
 * which starts the companion if needed. Requests to the viewer, composer and speech reader travel
 * as a CompanionRecord; the pop-up list and the pets get a line of fields in a fixed order. The
 * row-based requests build the path of the mail's file first and send nothing when that file is
 * missing. Row 0 stands for no row.
 */
#include "maillib/companions/record_senders.h"

#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/channel/sock_protocol.h"
#include "foundation/files/base_files.h"
#include "foundation/files/program_folder.h"
#include "foundation/settings/dtalker_module.h"
#include "foundation/settings/settings_names.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "maillib/companions/companion_launcher.h"
#include "maillib/companions/main_options.h"
#include "maillib/companions/main_program_hooks.h"
#include "maillib/rows/mail_folder_find.h"
#include "maillib/rows/row_addresses.h"

namespace {

// The column chooser's kind of the mailbox window's mail lists.
constexpr int kMailTreeListKind = 7;

// The message id is also the file's name. The folder is joined as it is, so it must end with its
// separator; a packed mail "abc" becomes the folder followed by "abc.lzh".
QString mailFilePath(const QString& folder, const Table& table, int row, int box) {
    QString path = folder + LVBaseModule::GetCell(table, row, MailRow::kMessageId);
    if (box == MailBoxes::kPacked) path += QStringLiteral(".lzh");
    return path;
}

// Packed mail and lists that are no box table keep their box in 状態.
int boxOfRow(int box, const Table& table, int row) {
    // With the packed box and a state cell of "2" the result is 2, so a packed sent mail is still
    // known as sent.
    if (box == MailBoxes::kPacked || box == -1) return QOR_Module::LeadingNumber(LVBaseModule::GetCell(table, row, MailRow::kState));
    return box;
}

bool isMailList(const Table& table) {
    const int kind = table.kind();
    return kind == TableKinds::kMail || kind == TableKinds::kMailOwn || kind == TableKinds::kMailView;
}

bool speechOn() { return DTalkerModule::DTalkerChk() != 0 && MainOptions::Current().dtalk != 0; }

// The number form that puts a blank before a number that is not negative.
QString blankNumber(int n) { return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n); }
// A size factor keeps its fraction (" 2.5"); a whole number or a window
// handle is written whole.
QString blankNumber(double n) {
    // Fifteen digits keep a large whole number out of exponent form: 1234567 stays "1234567",
    // where the default six digits would give "1.23457e+06".
    const QString text = QString::number(n, 'g', 15);
    return n < 0 ? text : QLatin1Char(' ') + text;
}

// Picks the sender in three steps: kMasterHost of the mail's user, unless that user row is a
// mailing list; then the address of the account whose id stands in the mail row; then the default
// address.
QString senderOfMail(int direction, int row, Table& table) {
    const int found = MainProgramCall::MailUserLookup(direction, row, table);
    const Table* users = TableList(MailBoxes::kUsers);
    // 0x8000 marks a failed look-up. Such a number is positive too, so testing for more than 0
    // alone would use it as a row.
    if (found > 0 && (found & 0x8000) == 0 && users &&
        QOR_Module::LeadingNumber(LVBaseModule::GetCell(*users, found, UserRow::kMailingList)) == 0)
        return LVBaseModule::GetCell(*users, found, UserRow::kMasterHost);
    const Table* acounts = TableList(MailBoxes::kAcounts);
    const QString acountId = LVBaseModule::GetCell(table, row, MailRow::kMasterAcountId);
    const int acountRow = acounts ? LVBaseModule::FindRow(*acounts, AcountRow::kAcountId, acountId, 0) : 0;
    return acountRow > 0 ? LVModule::AcountAddressGet(acountRow) : LVBaseModule::DefaultSenderAddress();
}

}  // namespace

namespace Companions {

// Goes from the mail's user id to the user row and takes the code there; a mail without a known
// user, or a user with an empty code, gets the default.
QString MailRowHtmlInfo(const Table& table, int row) {
    QString code;
    if (const Table* users = TableList(MailBoxes::kUsers)) {
        const QString userId = LVBaseModule::GetCell(table, row, MailRow::kUserInfo);
        if (const int userRow = LVBaseModule::FindRow(*users, UserRow::kUserId, userId, 0); userRow > 0)
            code = LVBaseModule::GetCell(*users, userRow, UserRow::kHtmlInfo);
    }
    return code.isEmpty() ? ChannelWord::DefaultHtmlInfo : code;
}

// boxOverride changes only the box number sent. The sent flag still comes from the row's real box:
// a packed row with state 3 and override 0 goes out with box 0 and flag 1.
CompanionRecord MailViewRecord(int box, const Table& table, const QString& filePath, int row, int boxOverride) {
    const int sentBox = boxOfRow(box, table, row);
    CompanionRecord record;
    record.Kind = ChannelWord::Mail;
    record.FilePath = filePath;
    record.BoxNo = qint16(boxOverride != -1 ? boxOverride : box);
    record.SenderAddress = LVBaseModule::DefaultSenderAddress();
    record.Mode = qint16(QOR_Module::LeadingNumber(LVBaseModule::GetCell(table, row, MailRow::kAutoHtml)));
    record.OptionText = MailRowHtmlInfo(table, row);
    record.SentFlag = sentBox == 2 || sentBox == 3 ? 1 : 0;
    return record;
}

void MailViewReqRow(int box, Table& table, const QString& folder, int row, int boxOverride) {
    const QString path = mailFilePath(folder, table, row, box);
    if (!BaseModule::FileExists(path)) return;
    MailViewReq(MailViewRecord(box, table, path, row, boxOverride));
}

void MailViewReq(const CompanionRecord& record) {
    TaskDataSend(SlotMailH, QOR_Module::CompanionRecordMake(ChannelWord::Mail, record));
}

void MailSendReqRow(int box, int mode, Table& table, const QString& folder, int row, int boxOverride) {
    // Without a folder, a mail list and a real row the composer gets no original, and the file
    // check is skipped.
    const bool original = !folder.isEmpty() && isMailList(table) && table.rowCount() > 0 && row > 0;
    CompanionRecord record;
    record.Kind = ChannelWord::Send;
    record.BoxNo = qint16(boxOverride != -1 ? boxOverride : box);
    record.Mode = qint16(mode);
    int sentBox = box;
    if (original) {
        record.FilePath = mailFilePath(folder, table, row, box);
        if (!BaseModule::FileExists(record.FilePath)) {
            MainProgramCall::Beep();
            return;
        }
        record.OptionText = LVBaseModule::GetCell(table, row, MailRow::kPetKind);
        sentBox = boxOfRow(box, table, row);
    }
    // The memo box counts as sent here, unlike in MailViewRecord. The flag also serves as the
    // look-up direction in senderOfMail, so it must be set before the sender is chosen.
    record.SentFlag = sentBox == 2 || sentBox == 3 || sentBox == MailBoxes::kMemo ? 1 : 0;
    record.SenderAddress = mode == 0 || row == 0 ? LVBaseModule::DefaultSenderAddress()
                                                 : senderOfMail(record.SentFlag, row, table);
    TaskDataSend(SlotMailS, QOR_Module::CompanionRecordMake(ChannelWord::Send, record));
}

void MailSendReq(const CompanionRecord& record) {
    TaskDataSend(SlotMailS, QOR_Module::CompanionRecordMake(ChannelWord::Send, record));
}

void SpeakReq(const QString& text) {
    if (!speechOn()) return;
    CompanionRecord record;
    record.Kind = ChannelWord::Speak;
    record.FilePath = text;
    // FilePath carries either a file name or the words themselves; Mode tells which, 0 for a file
    // and 1 for text.
    record.Mode = BaseModule::FileExists(text) ? 0 : 1;
    TaskDataSend(SlotSpeak, QOR_Module::CompanionRecordMake(ChannelWord::Speak, record));
}

void PopUpReq(const QString& folder, const QString& tableFile, int listKind, const QString& extraText) {
    if (!BaseModule::FileExists(tableFile)) return;
    // The notifier is given a table file, so changes still in memory have to be saved before the
    // request goes out.
    LVModule::SaveDirtyTables(0);
    // The mail lists' columns as the mailbox window shows them, or as it
    // stored them while it is not loaded.
    MailListColumnSource* columns = MailListColumnSourceGet();
    const QString visibility = columns ? columns->visibilityText(kMailTreeListKind)
                                       : SettingsStore::GetSetting(SettingsNames::kAppOstrel, QStringLiteral("TreeForm"),
                                                                   QStringLiteral("ツリーメール表示項目"),
                                                                   QStringLiteral("1111"));
    // The fields are told apart by position alone. The packing mode and days go along because
    // another program has only the defaults of MainOptions.
    const QStringList fields{ChannelWord::PopUp,
                             tableFile,
                             folder,
                             visibility,
                             QStringLiteral("0"),
                             QString::number(listKind),
                             QString::number(MainOptions::PackMode()),
                             QString::number(MainOptions::PackDays()),
                             extraText};
    TaskDataSend(SlotPopUp, SockProtocol::Line(fields));
}

void PostPetReq(const QString& petKind, const QString& petName, const QString& programPath) {
    TaskDataSend(SlotMopsel, SockProtocol::Line({ChannelWord::PostPet, petKind, petName, programPath}));
}

void WandrelReq(int flags, double value, int walkMode, int fourth, int fifth, const QString& petKind,
                const QString& petFolder, int lastNumber) {
    // Flags 1 and value 2.5 go out as " 1" and " 2.5"; lastNumber goes without the leading blank.
    const QStringList fields{ChannelWord::Wandrel, blankNumber(flags), blankNumber(value), blankNumber(walkMode),
                             blankNumber(fourth), blankNumber(fifth), petKind, petFolder,
                             QString::number(lastNumber)};
    TaskDataSend(SlotWandrel, SockProtocol::Line(fields));
}

}  // namespace Companions

namespace MailModule {

void StoredMailViewReq(const QString& fileName) {
    if (fileName.isEmpty()) return;
    const int box = LVBaseModule::FindMailFolder(fileName, 0, 0);
    // The name was found in no mail folder: the file is taken from the program folder, with an
    // empty table and row 0 in place of a mail row.
    if (box >= MailBoxes::kNoMailBox) {
        Table none;
        Companions::MailViewReq(
            Companions::MailViewRecord(MailBoxes::kNoMailBox, none, ProgramFolder() + fileName, 0, -1));
        return;
    }
    QString path = MailBoxPath(box) + fileName;
    if (box == MailBoxes::kPacked) path += QStringLiteral(".lzh");
    Table* table = TableList(box);
    Table none;
    Table& rows = table ? *table : none;
    const int row = LVBaseModule::FindRow(rows, MailRow::kMessageId, fileName, 0);
    Companions::MailViewReq(Companions::MailViewRecord(box, rows, path, row, -1));
}

}  // namespace MailModule
