/*
 * Loads the program's shared tables and lists at start and saves and withdraws them at the end.
 * Form_Load runs DataPathSet first, because the picture loads need the published image lists and
 * the table loads need the folders; each table is then registered under its box number and filled
 * from its file. The pointers kept here let other code reach the form's lists while it is loaded,
 * and Form_Unload sets them back to null. The three hooks are optional and are used during
 * Form_Load, so they must be installed before it.
 */
#include "foundation/tables/item_form.h"

#include "foundation/files/base_file_data.h"
#include "foundation/files/base_files.h"
#include "foundation/files/file_notice_hook.h"
#include "foundation/files/base_paths.h"
#include "foundation/files/program_folder.h"
#include "foundation/hook_registry.h"
#include "foundation/tables/default_files.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/image_list_file.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_loads.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/tables/table_texts.h"
#include "foundation/text/msg_string_text.h"
#include "platform/cp932.h"

QString DengonAddress;

namespace {

// These point into the members of the loaded form and own nothing.
ListBox* g_spamLists[2] = {};
ListBox* g_mailingList = nullptr;
Table* g_wavList = nullptr;
MailerInfLoader g_mailerInfLoader = nullptr;
TemplateWriter g_templateWriter = nullptr;
AppPathLookup g_appPathLookup = nullptr;
[[maybe_unused]] const bool itemFormHooks[] = {
    HookRegistry::Add("InstallMailerInfLoader", [] { return g_mailerInfLoader != nullptr; }),
    HookRegistry::Add("InstallTemplateWriter", [] { return g_templateWriter != nullptr; }),
    HookRegistry::Add("InstallAppPathLookup", [] { return g_appPathLookup != nullptr; }),
};

constexpr int kIconsAccount = 0;
constexpr int kIconsMail = 1;
constexpr int kIconsUser = 2;
constexpr int kIconsNone = 100;

// A cell's number as the id repair reads it: leading digits after blanks and
// a sign; 0 for anything else.
int numberOf(const QString& text) {
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == u'-' || t[end] == u'+')) ++end;
    while (end < t.size() && t[end].isDigit() && t[end].unicode() < 128) ++end;
    // toInt gives 0 for an empty text, a lone sign or a number too large for int, so the repair
    // treats each of these as a missing id. "0012" gives 12 and "12a" gives 12 too.
    return t.left(end).toInt();
}

void loadShared(int box, Table& table, TableKind kind, int iconKind, int sizeFlag) {
    RegisterTable(box, &table);
    AllDEF::SetTableColumns(kind, table);
    // A true result marks the box as changed (-1), so that its file is written again by a later
    // save.
    if (LVBaseModule::LoadTableFile(table, TableFileName(box), iconKind, sizeFlag)) TableChangedFlags[box] = -1;
}

}  // namespace

ItemForm::ItemForm() = default;

ItemForm::~ItemForm() {
    // Skipped after an explicit Form_Unload, so the tables are not saved twice. The members still
    // exist while this body runs.
    if (loaded_) Form_Unload();
}

bool ItemForm::Form_Load() {
    // Set before anything is registered, so that the destructor withdraws the pointers even when
    // the load is broken off.
    loaded_ = true;
    const bool folders = DataPathSet();
    AllDEF::MailImageLoad(ProgramFolder());
    AllDEF::TreeImageLoad(ProgramFolder());
    WavListLoad();
    DengonRead();
    AcountListLoad();
    AddressListLoad();
    UserListLoad();
    MailerListLoad();
    MeiwakuListLoad();
    MailListLoad();
    // Reports the folders only; a picture list that ended early does not make the start fail.
    return folders;
}

void ItemForm::Form_Unload() {
    PublishImageLists({});
    // Saved while the tables are still registered; the loop after it takes them out of the
    // registry.
    LVModule::SaveDirtyTables(0);
    for (int box = 0; box < kMailBoxCount; ++box) RegisterTable(box, nullptr);
    g_spamLists[0] = g_spamLists[1] = nullptr;
    g_mailingList = nullptr;
    g_wavList = nullptr;
    loaded_ = false;
}

bool ItemForm::DataPathSet() {
    // MailImage[0] is the large list and MailImage[1] the small one. They are published here
    // because the picture loads in Form_Load fill whatever is published.
    PublishImageLists({&MailImage[0], &MailImage[1], &TreeImage});
    const bool folders = MailFolderSet(ProgramFolder());
    if (g_mailerInfLoader) g_mailerInfLoader(MailerInfFileName());
    if (g_templateWriter) g_templateWriter(TemplateFileName());
    return folders;
}

void ItemForm::AcountListLoad() {
    // The changed flag is cleared only when the save below succeeds; after a failure the table
    // stays marked for a later save.
    loadShared(7, AcountList, TableKinds::kAcount, kIconsAccount, -1);
    // A password written in clear by hand, or a file others may read, is
    // put right at once, not at the next save of the station's tables.
    if (TableChangedFlags[7] == -1 && LVBaseModule::SaveTableFile(AcountList, TableFileName(7), 1, -1))
        TableChangedFlags[7] = 0;
}

void ItemForm::AddressListLoad() { loadShared(10, AddressList, TableKinds::kAddress, kIconsNone, 0); }

// Repairs the user ids in two passes and collects the mailing-list hosts. The first pass blanks
// repeated ids and finds the highest number, the second numbers the rows left without one. With
// "0003", "0003", "0007" the second row is blanked, the highest is 7, and that row becomes "0008".
// New numbers must wait for the whole first pass, or they could meet an id further down.
void ItemForm::UserListLoad() {
    loadShared(8, UserList, TableKinds::kUser, kIconsUser, 0);
    MailingList.clear();
    g_mailingList = &MailingList;
    const int rows = UserList.rowCount();
    int highest = 0;
    for (int row = 1; row <= rows; ++row) {
        const QString id = LVBaseModule::GetCell(UserList, row, UserRow::kUserId);
        UserIDClear(row, id);
        const int value = numberOf(id);
        if (row == 1 || value > highest) highest = value;
    }
    for (int row = 1; row <= rows; ++row) {
        // An id of "0000" or one that does not begin with a number also counts as missing and is
        // replaced.
        if (numberOf(LVBaseModule::GetCell(UserList, row, UserRow::kUserId)) == 0) {
            ++highest;
            // Padded to at least four digits: 8 gives "0008", while 10000 keeps its five.
            LVBaseModule::SetCell(UserList, row, UserRow::kUserId,
                                  QStringLiteral("%1").arg(highest, 4, 10, QLatin1Char('0')));
            TableChangedFlags[8] = -1;
        }
        if (numberOf(LVBaseModule::GetCell(UserList, row, UserRow::kMailingList)) == 1) {
            const QString host = LVBaseModule::GetCell(UserList, row, UserRow::kMasterHost);
            // Several users may share one host, so it is added only when findPrefix finds no entry
            // for it.
            if (MailingList.findPrefix(host) < 0) MailingList.addItem(host);
        }
    }
}

// Blanks the id in the rows after row, so the earliest holder keeps it. No changed flag is set
// here: a blanked row reads as 0, and the second pass of UserListLoad gives it a new id and sets
// the flag.
void ItemForm::UserIDClear(int row, const QString& id) {
    // Blank ids are not duplicates of one another.
    if (id.isEmpty()) return;
    for (int later = LVBaseModule::FindRow(UserList, UserRow::kUserId, id, row); later != 0;
         later = LVBaseModule::FindRow(UserList, UserRow::kUserId, id, later)) {
        LVBaseModule::SetCell(UserList, later, UserRow::kUserId, QString());
    }
}

// Does not use loadShared, because the file may have to be written between setting the columns and
// loading. When no program is found, no file is written and the next start looks again.
void ItemForm::MailerListLoad() {
    RegisterTable(9, &MailerList);
    AllDEF::SetTableColumns(TableKinds::kMailer, MailerList);
    const QString path = TableFileName(9);
    if (!BaseModule::FileExists(path) && g_appPathLookup) {
        const QString program = g_appPathLookup(QStringLiteral("msimn.exe"));
        if (!program.isEmpty()) {
            // Both values go in through one arg call, so a "%2" inside the folder path is not
            // taken for a placeholder.
            const QString line = QStringLiteral("\"Outlook Express\",\"%1\",\"%2\",\"0\",\"0001\",\"\",\"\"\r\n")
                                     .arg(MsgString::DQuoteChg(BaseModule::PathFolderGet(program), u'\''),
                                          MsgString::DQuoteChg(BaseModule::PathFileGet(program), u'\''));
            WriteFileTold(path, Cp932::encode(line), QString::fromUtf16(TableTexts::kNotSaved));
        }
    }
    LVBaseModule::LoadTableFile(MailerList, path, kIconsAccount, 0);
}

void ItemForm::MeiwakuListLoad() {
    for (int i = 0; i < 2; ++i) {
        // Emptied first, so that a second load does not add the patterns again.
        MeiwakuList[i].clear();
        g_spamLists[i] = &MeiwakuList[i];
        AllDEF::ListBoxFileLoad(MeiwakuList[i], SpamListFileName(i));
    }
    // Slot 7 of MailList holds the table of box 11, the held spam; box 7 itself is the account
    // table.
    loadShared(11, MailList[7], TableKinds::kMeiwaku, kIconsMail, 0);
}

// A box's rows load when the box is first used: a start shows one box, and
// a hundred thousand rows of the others would wait for nothing.
void ItemForm::MailListLoad() {
    for (int box = 0; box <= 6; ++box) {
        MailList[box].clearRows();
        AllDEF::SetTableColumns(TableKinds::kMail, MailList[box]);
        // The box number is captured by value because the loader runs after this loop has ended.
        // The columns are set beforehand, so the table has its shape while its rows are still
        // waiting.
        RegisterTable(box, &MailList[box], [box](Table& table) {
            LVBaseModule::LoadTableFile(table, TableFileName(box), kIconsMail, -1, 0);
            LVBaseModule::SortTable(-1, table, MailRow::kMessageId, 0);
        });
    }
}

void ItemForm::WavListLoad() {
    g_wavList = &WavList;
    const QString path = WavInfoFileName();
    // The sound folder is written into the file as it stands now; an existing file keeps its paths
    // even if the user makes a folder of his own later.
    if (!BaseModule::FileExists(path))
        WriteFileTold(path, DefaultFiles::WavInfoBytes(SoundFolder()), QString::fromUtf16(TableTexts::kNotSaved));
    AllDEF::SetTableColumns(TableKinds::kWav, WavList);
    LVBaseModule::LoadTableFile(WavList, path, kIconsNone, 0);
}

// Takes the first line of an existing file without its line end: "abc" CR LF "def" gives "abc". A
// file that exists but cannot be read leaves the address empty and is not overwritten; the default
// is used, and written, only when the file is missing.
void ItemForm::DengonRead() {
    const QString path = DengonFileName();
    if (BaseModule::FileExists(path)) {
        QString text;
        DengonAddress.clear();
        if (BaseModule::MyFileRead(path, text)) DengonAddress = text.section(u'\n', 0, 0).remove(u'\r');
        return;
    }
    DengonAddress = DefaultFiles::DengonDefaultAddress();
    WriteFileTold(path, Cp932::encode(DengonAddress + QStringLiteral("\r\n")), QString::fromUtf16(TableTexts::kNotSaved));
}

// Null for any other number, and also before the lists are loaded or after Form_Unload, so callers
// must check.
ListBox* SpamList(int i) { return i == 0 || i == 1 ? g_spamLists[i] : nullptr; }
ListBox* MailingListBox() { return g_mailingList; }
Table* SharedWavList() { return g_wavList; }

namespace AllDEF {
// Gives -1 without a loaded list, the same answer UserListLoad takes as not found.
int MailingListFind(const QString& text) { return g_mailingList ? g_mailingList->findPrefix(text) : -1; }
}  // namespace AllDEF

void InstallMailerInfLoader(MailerInfLoader loader) { g_mailerInfLoader = loader; }
void InstallTemplateWriter(TemplateWriter writer) { g_templateWriter = writer; }
void InstallAppPathLookup(AppPathLookup lookup) { g_appPathLookup = lookup; }
