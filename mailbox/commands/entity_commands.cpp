/*
 * Runs the menu commands of the account and mail-client lists and then brings the shown list, the
 * folder tree and the counts into line with the shared tables. A dialog's positive result is a row
 * of the shared table, which is then copied into the list and reflected in a tree node. Accounts
 * saved elsewhere arrive through AcountRowReflect and AcountNodeRemove and get the same treatment.
 * Rows start at 1, so 0 means no row. The shown list also serves other nodes, so AcountRowReflect
 * and mailerFormOpen ask openAt before they write to it.
 */
#include "mailbox/commands/entity_commands.h"

#include "foundation/controls/list_control.h"
#include "foundation/tables/row_copy.h"
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/rows/mailer_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "maillib/mailers/mailer_exec.h"
#include "maillib/mailers/mailer_find.h"
#include "mailbox/lists/node_lists.h"
#include "mailbox/settings/settings_lists.h"
#include "mailbox/tree/mailbox_folder_tree.h"
#include "proxy/notice/box_counts.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/node_keys.h"

namespace {

namespace I = EntityCommandIndex;
constexpr int kAcountCounts = 0;
// The operations given to entityNodeSet. Retitle and add name the entity by its table row; remove
// passes row 0 and names it by id.
constexpr int kNodeRetitle = 0;
constexpr int kNodeAdd = 1;
constexpr int kNodeRemove = 2;

// An absent table is replaced by one empty static table, so callers can count and search without a
// null test. That table is shared by all boxes and must not be written to, or its rows would turn
// up under every other absent table; the callers here bind it as const.
Table& SharedTable(int box) {
    static Table none;
    Table* t = TableList(box);
    return t ? *t : none;
}

// Scans from row 1 and gives the first match, or 0 for none. This is how a row of the shown list
// is matched to a table row and back, since the two numberings differ.
int RowOfId(const Table& table, int column, const QString& id) {
    for (int row = 1; row <= table.rowCount(); ++row)
        if (table.cell(row, column) == id) return row;
    return 0;
}

}  // namespace

EntityCommands::EntityCommands(NodeLists& lists, MailboxFolderTree& folders, Table& list, EntityCommandLinks links)
    : lists_(lists), folders_(folders), list_(list), links_(std::move(links)) {
    // The tree keeps a callback holding this object's address, so the destructor has to clear it,
    // and the folder tree must outlive this object. There is one slot: a second instance would
    // take it over, and destroying either one would empty it.
    folders_.accountSettingsNodesSet = [this] { acountSettingsNodesSet(); };
}

EntityCommands::~EntityCommands() {
    folders_.accountSettingsNodesSet = nullptr;
}

// Index 0 means no fixed node is open and is ruled out before the key is looked up.
bool EntityCommands::openAt(int fixedPosition) const {
    const FolderTree& tree = folders_.tree();
    return lists_.OpenFixedIndex != 0 && tree.key(lists_.OpenFixedIndex) == FixedNodes::Key(fixedPosition);
}

int EntityCommands::selectedRow() const { return ListControl(list_).pickedRow(); }

void EntityCommands::acountSettingsNodesSet() {
    // The nodes under アカウント設定 follow the table; the lists stay as they are.
    Table unusedMain, unusedSub;
    QString unusedTag;
    SettingsLists::AcountListSet(folders_.tree(), FixedNodes::Key(FixedNodes::kAccountSettings), 0, unusedMain,
                                 unusedSub, unusedTag);
}

void EntityCommands::AcountNodeRemove(const QString& acountId) {
    folders_.entityNodeSet(folders_.tree().fixedIndex(FixedNodes::kByAccount), kNodeRemove, 0, acountId);
}

void EntityCommands::AcountRowReflect(int row, const QStringList& cells) {
    const Table& acounts = SharedTable(MailBoxes::kAcounts);
    const QString id = cells.value(AcountRow::kAcountId);
    const int byAccount = folders_.tree().fixedIndex(FixedNodes::kByAccount);
    // The existing node decides between retitling and adding, so an account reflected twice does
    // not ask for a second node.
    const bool hasNode = folders_.tree().indexOfKey(TreeModule::MakeNodeKeyOfId(NodeKinds::kByAccount, id)) != 0;
    folders_.entityNodeSet(byAccount, hasNode ? kNodeRetitle : kNodeAdd, row, id);
    if (!openAt(FixedNodes::kAccountSettings)) return;
    // The list holds the masked copy; a new master joins the masters' list.
    int shown = RowOfId(list_, AcountRow::kAcountId, id);
    const bool master = LVBaseModule::CellNumber(cells.value(AcountRow::kMaster)) == 0;
    // A row is added only while the account settings node itself is open, not one of the nodes
    // below it. A child account that is not in the list ends at the next line.
    if (shown == 0 && master && lists_.OpenNodeIndex == lists_.OpenFixedIndex) shown = list_.addRow(cells.value(0));
    if (shown == 0) return;
    // Cells go in column by column exactly as given, so the caller must already have masked the
    // password.
    for (int c = 0; c < cells.size(); ++c) list_.setCell(shown, c, cells[c]);
    // The cells carry text only, so the images come from the table. Here shown is the row in the
    // list and row the one in the table.
    list_.setRowImages(shown, acounts.largeImage(row), acounts.smallImage(row));
}

void EntityCommands::AcountListCmd(int command) {
    if (command == I::kAcountColumns) {
        if (links_.openColumns) links_.openColumns(I::kAcountListKind);
        return;
    }
    const int selected = selectedRow();
    if (command == I::kAcountNewMail) {
        if (list_.rowCount() > 0 && links_.newMail) links_.newMail(list_, selected);
        return;
    }
    // Only the dialog's four modes, 0 to 3, pass; other indexes end here.
    if (command < I::kAcountNew || command > I::kAcountDelete || !links_.acountFormOpen) return;
    const Table& acounts = SharedTable(MailBoxes::kAcounts);
    QString aid = QStringLiteral("0000");
    // With no accounts at all, any of the four commands turns into a new account. Delete (3) on an
    // empty table becomes 0, keeps the preset aid and passes the selection test below with no row
    // picked.
    if (acounts.rowCount() == 0)
        command = I::kAcountNew;
    else if (command != I::kAcountNew)
        aid = list_.cell(selected, AcountRow::kAcountId);
    if (command != I::kAcountNew && selected == 0) return;
    const int saved = links_.acountFormOpen(command, aid);
    if (saved <= 0) return;
    const int byAccount = folders_.tree().fixedIndex(FixedNodes::kByAccount);
    switch (command) {
    case I::kAcountDelete:
        // The row picked before the dialog opened is the one removed; the dialog's result serves
        // only as confirmation here.
        list_.removeRow(selected);
        if (openAt(FixedNodes::kAccountSettings)) lists_.NodeListSet(-1);
        break;
    case I::kAcountChange:
        // The whole table row is copied over, password included, so the mask has to be written
        // after the copy, not before.
        LVModule::RowReplace(list_, selected, acounts, saved);
        // The list never holds the password in clear.
        list_.setCell(selected, AcountRow::kPassword, SettingsLists::kPasswordMask);
        folders_.entityNodeSet(byAccount, kNodeRetitle, saved, {});
        break;
    // Reached by new and child accounts. Only a master, whose master cell is 0, is listed, and
    // only if its id is not there yet, since AcountRowReflect may have added it already.
    default: {
        const QString id = acounts.cell(saved, AcountRow::kAcountId);
        if (LVBaseModule::CellNumber(acounts.cell(saved, AcountRow::kMaster)) == 0 &&
            RowOfId(list_, AcountRow::kAcountId, id) == 0) {
            const int copy = LVModule::CopyRow(list_, acounts, saved, -1, -1);
            list_.setCell(copy, AcountRow::kPassword, SettingsLists::kPasswordMask);
        }
        folders_.entityNodeSet(byAccount, kNodeAdd, saved, {});
        break;
    }
    }
    // Reached only after a saved change; a cancelled dialog returns before it.
    NewMailNotice::SettingCountSet(kAcountCounts);
}

int EntityCommands::mailerFormOpen(int mode, const MailerRecord& info) {
    const Table& mailers = SharedTable(MailBoxes::kMailers);
    const int rowsBefore = mailers.rowCount();
    const int selected = selectedRow();
    // Read before the dialog opens, because after a deletion the row is gone and the tree node can
    // be found only by this id.
    const QString selectedId = list_.cell(selected, MailerRow::kMailerId);
    const int result = MailerFormOpen(mode, info, links_.mailerForm);
    if (result <= 0) return result;
    // A result past the old row count is a newly appended row. With 5 rows before, 6 means added
    // and 3 means that row 3 was changed, even if the dialog was opened for a new client.
    const bool added = result > rowsBefore;
    if (openAt(FixedNodes::kMailerSettings)) {
        if (mode == MailerForm::kDelete) {
            if (selected > 0) list_.removeRow(selected);
        } else if (added) {
            LVModule::CopyRow(list_, mailers, result, -1, -1);
        } else if (selected > 0) {
            LVModule::RowReplace(list_, selected, mailers, result);
        }
    }
    // The tree node follows the table whether or not the mail-client list is open.
    const int byMailer = folders_.tree().fixedIndex(FixedNodes::kByMailer);
    if (mode == MailerForm::kDelete)
        folders_.entityNodeSet(byMailer, kNodeRemove, 0, selectedId);
    else
        folders_.entityNodeSet(byMailer, added ? kNodeAdd : kNodeRetitle, result, {});
    return result;
}

void EntityCommands::MailerListCmd(int command) {
    const quint64 window = links_.windowHandle ? links_.windowHandle() : 0;
    const int selected = selectedRow();
    switch (command) {
    case I::kMailerStart: {
        if (selected == 0) return;
        const Table& mailers = SharedTable(MailBoxes::kMailers);
        // The picked list row is turned into a table row by id, because MailerExec is given the
        // table's numbering.
        const int row = RowOfId(mailers, MailerRow::kMailerId, list_.cell(selected, MailerRow::kMailerId));
        MailModule::MailerExec(window, row);
        return;
    }
    case I::kMailerAuto:
    case I::kMailerManual: {
        MailerRecord info;
        // Here -1 means a client was found, and its record goes straight to the dialog. If none is
        // found, automatic registration carries on as manual registration.
        if (command == I::kMailerAuto && MailModule::MailerProcessFind(window, QString(), info) == -1) {
            mailerFormOpen(MailerForm::kNew, info);
            return;
        }
        // Clears whatever the failed search may have left, so that only the window search feeds
        // the suggested program name.
        info = MailerRecord{};
        MailModule::MailerWindowFind(window, info);
        const QString chosen = links_.chooseProgram ? links_.chooseProgram(kProgramFolder, info.ExeName) : QString();
        if (chosen.isEmpty()) {
            if (links_.beep) links_.beep();
            return;
        }
        info.FullPath = chosen;
        // The folder keeps its trailing slash: "/usr/bin/mail" splits into "/usr/bin/" and "mail".
        // Without a slash, lastIndexOf gives -1, the folder is empty and the whole text is the
        // program name.
        info.Folder = chosen.left(chosen.lastIndexOf(QLatin1Char('/')) + 1);
        info.ExeName = chosen.mid(info.Folder.size());
        // The pet fields may describe the program the window search found, not the one just
        // chosen, so they are reset.
        info.PetKind.clear();
        info.PetChanger = 0;
        mailerFormOpen(MailerForm::kNew, info);
        return;
    }
    case I::kMailerChange:
    case I::kMailerDelete: {
        if (selected == 0) return;
        MailerRecord info;
        info.Folder = list_.cell(selected, MailerRow::kFolder);
        info.ExeName = list_.cell(selected, MailerRow::kExeName);
        info.Title = list_.cell(selected, MailerRow::kNickName);
        // Joined without a separator, so the folder cell must end in a slash, as the split above
        // leaves it.
        info.FullPath = info.Folder + info.ExeName;
        info.MailType = qint32(LVBaseModule::CellNumber(list_.cell(selected, MailerRow::kMailerType)));
        info.PetKind = list_.cell(selected, MailerRow::kPetKind);
        info.PetChanger = qint16(LVBaseModule::CellNumber(list_.cell(selected, MailerRow::kPexo)));
        mailerFormOpen(command == I::kMailerChange ? MailerForm::kChange : MailerForm::kDelete, info);
        return;
    }
    case I::kMailerColumns:
        if (links_.openColumns) links_.openColumns(I::kMailerListKind);
        return;
    default: return;
    }
}

bool EntityCommands::PexoMailerImport(bool interactive) {
    // A copy, so the changed callback is set for this import only and the stored links stay as the
    // window lent them.
    PexoImport::Links links = links_.pexo;
    links.changed = [this] {
        NewMailNotice::SettingCountSet(2);
        if (openAt(FixedNodes::kMailerSettings)) lists_.NodeListSet(-1);
    };
    return PexoImport::PexoMailerImport(interactive, links);
}
