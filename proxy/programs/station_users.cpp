#include "proxy/programs/station_users.h"

#include "entities/mailfiles/mail_file_path.h"
#include "entities/ui/user_dialog.h"
#include "entities/users/user_openers.h"
#include "mailbox/settings/user_del_mail_reset.h"
#include "mailbox/ui/tree/compact_node_path.h"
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
    static constexpr int kPositions[] = {FixedNodes::kReceived, FixedNodes::kSent, FixedNodes::kUserSettings};
    return k >= 0 && k < 3 ? kPositions[k] : 0;
}

// About the width of the dialog's folder label.
constexpr int kFolderLabelTwips = 4800;

QString FolderPath(int k, const QString& key) {
    FolderTree* tree = TreeModule::Window().tree();
    const int fixed = FixedOfFolder(k);
    if (!tree || fixed == 0 || key.isEmpty()) return {};
    const int node = TreeModule::NodeIndexOfKey(*tree, key);
    if (node == 0 || TreeModule::FixedAncestorKey(*tree, node, QString()) != FixedNodes::Key(fixed)) return {};
    const QString path = TreeModule::CompactNodePath(*tree, node, fixed, kFolderLabelTwips, QApplication::font());
    return path.isEmpty() ? key : path;
}

bool ChooseUserFolder(int k, QString& key) {
    QString start = key.isEmpty() ? FixedNodes::Key(FixedOfFolder(k)) : key;
    if (ChooseFolder(k == 2 ? 15 : 13, start) != -1) return false;
    key = TreeModule::ChosenFolderKey;
    return !key.isEmpty();
}

}  // namespace

std::unique_ptr<UserDialogHost> MakeStationUserDialogHost() {
    UserFormLinks services;
    services.eventSound = [](int event) { TreeModule::PlayEventSound(event); };
    services.mailView = [](const QString& msid) {
        int box = 0;
        const QString path = MailModule::MailFilePathGet(msid, box);
        if (!path.isEmpty()) TreeModule::MailFileViewReq(path);
    };
    services.htmlDefinition = [](const QString& definition, const QString& msid) {
        int box = 0;
        return FormPref::Edit(definition, MailModule::MailFilePathGet(msid, box));
    };
    services.folderPath = &FolderPath;
    services.chooseFolder = &ChooseUserFolder;
    services.userDelete = [](const QString& id) { SettingsLists::UserDelMailReset(id); };
    return std::make_unique<UserDialogHost>(std::move(services),
                                            [](int kind) { ProxyModule::SettingCountSet(kind); });
}

int StationUserForms::UserFormOpen(int mode, int row, const QString& address, const QString& nickname) {
    return UserOpeners::UserFormOpen(mode, row, address, nickname);
}
