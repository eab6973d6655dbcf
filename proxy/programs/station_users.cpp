/*
 * Lends the address, group, import and user dialogs what they need from the station: folder paths
 * and choices from the mailbox window's tree, event sounds and the mail viewer. An opener fills a
 * struct of links, builds the form object that holds the data and runs a modal window over it, so
 * form and window live only as long as the call. Without a display no window is run. The user
 * dialog differs: its host is built once and handed to the Station, which owns it.
 */
#include "proxy/programs/station_users.h"

#include "entities/addressbook/address_form.h"
#include "entities/mailfiles/mail_file_path.h"
#include "entities/ui/address_dialog.h"
#include "entities/ui/entity_dialog_boxes.h"
#include "entities/ui/group_dialog.h"
#include "entities/ui/pet_inport_dialog.h"
#include "settings/ui/csv_chg_window.h"
#include "store/tree/tree_lists.h"
#include "store/tree/user_folder_path.h"
#include "entities/ui/user_dialog.h"
#include "entities/users/user_form.h"
#include "entities/users/user_openers.h"
#include "foundation/channel/channel_words.h"
#include "foundation/ui/no_display.h"
#include "maillib/companions/companion_launcher.h"
#include "store/ui/compact_node_path.h"
#include "proxy/notice/box_counts.h"
#include "settings/ui/dup_tree_form.h"
#include "settings/ui/form_pref.h"
#include "store/requests/companion_asks.h"
#include "store/sound/event_sound.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"
#include "store/tree/tree_nodes.h"
#include "store/tree/tree_window.h"
#include "store/tree/user_folders.h"

#include <QApplication>

namespace {

// The fixed node a user folder of kind k lies under: 受信済, 送信済, ユーザー設定.
int FixedOfFolder(int k) {
    // k is an index from 0 to 2, so 1 gives kSent. Any other value gives 0, which FolderPath takes
    // as no fixed node.
    static constexpr int kPositions[] = {FixedNodes::kReceived, FixedNodes::kSent, FixedNodes::kUserSettings};
    return k >= 0 && k < 3 ? kPositions[k] : 0;
}

// About the width of the dialog's folder label.
constexpr int kFolderLabelTwips = 4800;

// Returns the text for a folder label. Empty means the key is no folder of kind k: no tree, k out
// of range, an empty or unknown key, or a node elsewhere in the tree.
QString FolderPath(int k, const QString& key) {
    FolderTree* tree = TreeModule::Window().tree();
    const int fixed = FixedOfFolder(k);
    if (!tree || fixed == 0 || key.isEmpty()) return {};
    const int node = TreeModule::NodeIndexOfKey(*tree, key);
    // The node must also lie under the fixed node of k: the key of a folder under kSent, asked for
    // with k = 0, gives an empty path.
    if (node == 0 || TreeModule::FixedAncestorKey(*tree, node, QString()) != FixedNodes::Key(fixed)) return {};
    const QString path = TreeModule::CompactNodePath(*tree, node, fixed, kFolderLabelTwips, QApplication::font());
    // A valid folder never comes back empty, since callers would take that for no folder; the key
    // stands in for a missing path.
    return path.isEmpty() ? key : path;
}

// key is the starting point and the result. When empty, the chooser starts at the fixed node of k.
// An answer of -1 means a choice was made; on any other, key keeps its old value. The choice
// itself arrives in the shared TreeModule::ChosenFolderKey and is copied out at once.
bool ChooseUserFolder(int k, QString& key) {
    QString start = key.isEmpty() ? FixedNodes::Key(FixedOfFolder(k)) : key;
    if (ChooseFolder(k == 2 ? 15 : 13, start) != -1) return false;
    key = TreeModule::ChosenFolderKey;
    return !key.isEmpty();
}

// The chooser as the group and address-book dialogs ask for it: the key, "" when cancelled.
QString ChosenUserFolder(int k, const QString& start) {
    // Works on a copy, so that cancelling returns an empty string and not the starting key.
    QString key = start;
    return ChooseUserFolder(k, key) ? key : QString();
}

QString UserFolderName(const QString& key) {
    FolderTree* tree = TreeModule::Window().tree();
    // Index 0 covers both a missing tree and a key that is not in it; the name is then empty.
    const int node = tree ? TreeModule::NodeIndexOfKey(*tree, key) : 0;
    return node > 0 ? tree->tag(node) : QString();
}

}  // namespace

int StationAddressFormOpen(const Table& table, int row, int mode) {
    AddressFormLinks folders;
    folders.folderPath = &FolderPath;
    folders.chooseFolder = &ChosenUserFolder;
    folders.refreshComposer = [] { Companions::AllComSend(SlotMailS, {QStringLiteral("ReFlesh")}); };
    return AddressFormOpen(table, row, mode, AddressDialogLinks(folders), [](AddressForm& form) {
        // Nobody could fill the dialog where nothing is shown: it counts as cancelled.
        if (NoDisplay::Active()) return;
        AddressDialog dialog(form);
        dialog.exec();
    });
}

void StationFriendBookImport() {
    if (NoDisplay::Active()) return;
    PetInportForm form(PetInportDialogLinks());
    // Start may refuse, and then no dialog is built.
    if (!form.Start()) return;
    PetInportDialog dialog(form);
    dialog.exec();
}

void StationCsvAddressImport() {
    FolderTree* tree = TreeModule::Window().tree();
    // The tree is checked once, up front, because the userFolder link below captures the pointer
    // and uses it while the window runs.
    if (NoDisplay::Active() || !tree) return;
    CsvChgLinks links;
    links.notice = EntityDialogBoxes::Warn;
    links.beep = [] { QApplication::beep(); };
    links.userFolder = [tree](const QString& base, const QStringList& names) {
        return TreeModule::UserFolderPathKey(*tree, base, names);
    };
    links.saveTrees = [] { TreeModule::SaveTreeLists(); };
    links.eventSound = [](int event) { TreeModule::PlayEventSound(event); };
    // Returns the chosen key with its label text. A cancelled chooser gives two empty strings.
    CsvChgWindow window(std::make_unique<CsvChgForm>(links), [](const QString& current) {
        const QString key = ChosenUserFolder(2, current);
        return std::pair<QString, QString>(key, key.isEmpty() ? QString() : FolderPath(2, key));
    });
    window.start(FixedNodes::Key(FixedNodes::kUserSettings));
    window.exec();
}

int StationGroupFormOpen(const GroupFormProps& props) {
    GroupFormLinks folders;
    folders.folderPath = &FolderPath;
    folders.chooseFolder = &ChosenUserFolder;
    folders.userFolderName = &UserFolderName;
    folders.eventSound = [](int event) { TreeModule::PlayEventSound(event); };
    GroupForm form(GroupDialogLinks(folders));
    form.EditMode = props.mode;
    form.UserNo = props.UserNo;
    form.UserNicName = props.UserNicName;
    form.UserTreeID = props.UserTreeID;
    form.SendTreeID = props.SendTreeID;
    form.PostName = props.PostName;
    form.PostKind = props.PostKind;
    // The properties have to be copied in before this call. Start may already close the form, and
    // then its result stands and no dialog is shown.
    form.Start();
    // Nobody could fill the dialog where nothing is shown: it counts as cancelled.
    if (!form.closed && !NoDisplay::Active()) {
        GroupDialog dialog(form);
        dialog.exec();
    }
    // result counts only for a closed form.
    return form.closed ? form.result : 0;
}

std::unique_ptr<UserDialogHost> MakeStationUserDialogHost(std::function<void(const QString& userId)> userDelete) {
    UserFormLinks services;
    services.eventSound = [](int event) { TreeModule::PlayEventSound(event); };
    services.mailView = [](const QString& msid) {
        int box = 0;
        // box only receives the look-up's second result and is not used. With an empty path
        // nothing is opened.
        const QString path = MailModule::MailFilePathGet(msid, box);
        if (!path.isEmpty()) TreeModule::MailFileViewReq(path);
    };
    services.htmlDefinition = [](const QString& definition, const QString& msid) {
        int box = 0;
        return FormPref::Edit(definition, MailModule::MailFilePathGet(msid, box));
    };
    services.folderPath = &FolderPath;
    services.chooseFolder = &ChooseUserFolder;
    services.userDelete = std::move(userDelete);
    // The entry of a user's address: its telephone number and postal address.
    services.addressDialog = [](int row) { StationAddressFormOpen(UserTables::Addresses(), row, AddressForm::kUpdate); };
    return std::make_unique<UserDialogHost>(std::move(services),
                                            [](int kind) { NewMailNotice::SettingCountSet(kind); });
}

// Passes on to the shared openers, which work through the host the Station has set.
int StationUserForms::UserFormOpen(int mode, int row, const QString& address, const QString& nickname) {
    return UserOpeners::UserFormOpen(mode, row, address, nickname);
}
