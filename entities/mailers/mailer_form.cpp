/*
 * Runs the mail-client dialog's actions against the shared mail-client table and its file.
 * MailerFormOpen picks the mode, copies the record into a form, calls Start and hands the form to
 * the window; ExeClick then goes to Register or Delete. Both find their row by executable name and
 * nickname together, change the table in memory first and write the file after. The closing result
 * is the row number, and a result above 0 makes MailerFormOpen refresh the counts. Start must run
 * before the clicks, since it fills the controls they read.
 */
#include "entities/mailers/mailer_form.h"

#include "entities/accounts/id_high_water.h"
#include "foundation/files/base_files.h"
#include "foundation/tables/rows/mailer_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/version_text.h"
#include "maillib/headers/known_mailers.h"
#include "maillib/rows/row_icons.h"

namespace {

constexpr int kPetKindIcon = 4;  // the picture of the row's ﾍﾟｯﾄ種別
constexpr int kSavedSound = 7;

// Returns a reference in every case: when no table is registered, a static one that starts empty
// stands in, so callers need no null check.
Table& Mailers() {
    static Table none;
    Table* t = TableList(MailBoxes::kMailers);
    return t ? *t : none;
}

}  // namespace

namespace MailerTable {

// Both cells must match, letter case included: the same nickname under two executables makes two
// separate rows.
int FindMailer(const Table& mailers, const QString& exeName, const QString& nickName) {
    // Exact text: a nickname holding "*" or "?" must not stand for another row.
    for (int row = 1; row <= mailers.rowCount(); ++row)
        if (mailers.cell(row, MailerRow::kExeName) == exeName && mailers.cell(row, MailerRow::kNickName) == nickName)
            return row;
    return 0;
}

bool Save(const Table& mailers) {
    // A table the file did not take stays to be saved (the failure is told).
    const bool saved = LVBaseModule::SaveTableFile(mailers, TableFileName(MailBoxes::kMailers), 0, -1);
    // A nonzero flag marks the table as still to be saved; Register sets the same -1 when its
    // append fails.
    TableChangedFlags[MailBoxes::kMailers] = saved ? 0 : -1;
    return saved;
}

}  // namespace MailerTable

void MailerForm::Start() {
    closed_ = false;
    result_ = 0;
    aliasItems = {MailerNicName};
    for (int i = 0; i < MailBaseModule::KnownMailerCount; ++i)
        aliasItems.append(MailBaseModule::KnownMailerTable[size_t(i)].titlePart);
    AliasText = MailerNicName;
    DIRText = MailerDir;
    EXEText = MailerExe;
    // A kind that is not in the list gives -1, which Register checks before it uses the index;
    // "BEAR" gives 3.
    petIndex = int(MailerTexts::kPetKinds.indexOf(MailerPetKind));
    petEnabled = petModeEnabled = AllDEF::PostPetChk(MailerExe);
    PetModeCheck = MailerPetChanger == 1;
    // Switched on before the switch below, which only turns controls off, so a form started again
    // in another mode keeps no disabled field.
    aliasEnabled = dirEnabled = true;
    switch (EditMode) {
    case kChange:
        exeCaption = QStringLiteral("変更");
        caption = QStringLiteral("メーラー[") + MailerNicName + QStringLiteral("]設定変更");
        dirEnabled = false;
        break;
    case kDelete:
        exeCaption = QStringLiteral("削除");
        caption = QStringLiteral("メーラー[") + MailerNicName + QStringLiteral("]削除");
        dirEnabled = aliasEnabled = petEnabled = petModeEnabled = false;
        break;
    default:
        exeCaption = QStringLiteral("新規作成");
        caption = QStringLiteral("新規メーラー登録");
        break;
    }
}

void MailerForm::ExeClick() {
    if (EditMode == kDelete)
        Delete();
    else
        Register();
}

// The nickname and the program file are checked first; a failed check returns without closing, so
// the user can correct the input and nothing has been written.
void MailerForm::Register() {
    const QString nick = AliasText;
    const QString folder = DIRText;
    const QString exe = EXEText;
    const QString petKind =
        AllDEF::PostPetChk(nick) && petIndex >= 0 ? MailerTexts::kPetKinds[petIndex] : QStringLiteral("0");
    if (nick.isEmpty()) {
        if (links_.notice) links_.notice(MailerTexts::kNoNickName);
        return;
    }
    // Joined as typed: a folder without its closing "/" names no file.
    if (!BaseModule::FileExists(folder + exe)) {
        if (links_.notice) links_.notice(MailerTexts::kNoProgram);
        return;
    }
    Table& mailers = Mailers();
    int target = MailerTable::FindMailer(mailers, exe, nick);
    bool appended = false;
    int newId = 0;
    QString id;
    // A row with this executable and nickname is overwritten and keeps its id, even in new mode.
    // Only an added row takes a fresh id.
    if (target > 0) {
        id = mailers.cell(target, MailerRow::kMailerId);
    } else {
        newId = IdHighWater::NextId(IdHighWater::kMailerIdMark,
                                    IdHighWater::HighestInColumn(mailers, MailerRow::kMailerId));
        id = IdHighWater::IdText(newId);
        target = mailers.addRow(QString());
        appended = true;
    }
    // The list follows the table's column order, because the loop below writes item c to column c.
    const QStringList cells = {nick, folder, exe, QString::number(MailType), id, petKind,
                               PetModeCheck ? QStringLiteral("1") : QStringLiteral("0")};
    for (int c = 0; c < cells.size(); ++c) mailers.setCell(target, c, cells[c]);
    LVBaseModule::SetRowIcon(mailers, target, kPetKindIcon, 0);
    // The id is never handed out again, even after this row is deleted.
    if (appended) IdHighWater::Record(IdHighWater::kMailerIdMark, newId);
    // Appending writes just the new row. An overwritten row already stands in the file, so that
    // case rewrites the whole table.
    if (EditMode == kNew && appended) {
        // A row the file did not take stays to be saved (the failure is told).
        if (!LVModule::AppendTableRow(mailers, target, TableFileName(MailBoxes::kMailers)))
            TableChangedFlags[MailBoxes::kMailers] = -1;
    } else {
        MailerTable::Save(mailers);
    }
    if (links_.eventSound) links_.eventSound(kSavedSound);
    close(target);
}

// The highest id is recorded before the row goes. With ids 3, 4 and 5, removing 5 first would
// leave 4 as the highest the table can show.
void MailerForm::Delete() {
    Table& mailers = Mailers();
    const int row = MailerTable::FindMailer(mailers, EXEText, AliasText);
    // Ids handed out before the mark was kept are kept as given, too.
    IdHighWater::Record(IdHighWater::kMailerIdMark, IdHighWater::HighestInColumn(mailers, MailerRow::kMailerId));
    if (row > 0) mailers.removeRow(row);
    MailerTable::Save(mailers);
    if (links_.eventSound) links_.eventSound(kSavedSound);
    // When no row matched, this is 0, the same result as a cancel.
    close(row);
}

void MailerForm::close(int result) {
    result_ = result;
    closed_ = true;
}

// The mode is changed in the caller's variable too. Only the folder is compared here, not the
// nickname or the executable.
int MailerFormOpen(int& mode, const MailerRecord& info, const MailerOpenLinks& links) {
    const Table* mailers = TableList(MailBoxes::kMailers);
    if (mode == MailerForm::kNew && mailers && LVBaseModule::FindRow(*mailers, MailerRow::kFolder, info.Folder, 0) > 0)
        mode = MailerForm::kChange;
    MailerForm form(links.form);
    form.MailerNicName = info.Title;
    form.MailerDir = info.Folder;
    form.MailerExe = info.ExeName;
    form.MailType = info.MailType;
    form.MailerPetKind = info.PetKind;
    form.MailerPetChanger = info.PetChanger;
    form.EditMode = mode;
    form.Start();
    // The result is what show returns, not what the form holds, so show has to pass form.result()
    // on. Without show the result is 0 and nothing is refreshed.
    const int result = links.show ? links.show(form) : 0;
    if (result > 0 && links.countsRefresh) links.countsRefresh();
    return result;
}
