// The mailbox window as the main program holds it: the holder with the hooks
// of the station's dialogs and progress window, and the calls the wiring
// hands in.
#include "proxy/station_mailbox.h"

#include "mailbox/settings/user_del_mail_reset.h"
#include "mailbox/ui/frame/mailbox_window_holder.h"
#include "mailbox/ui/frame/tree_form_window.h"
#include "proxy/ui/prog_form.h"
#include "settings/ui/chart_form.h"
#include "settings/ui/chart_set_form.h"
#include "settings/ui/dup_tree_form.h"
#include "settings/ui/settings_dialogs.h"
#include "store/tree/user_folders.h"

namespace {

// One holder_ answers as both the store's tree window and the account dialog's link, so both see
// the same window or its absence.
class StationMailboxWindow final : public StationMailbox {
public:
    // The hooks are filled through the holder's reference here, before Load can hand them to a
    // window.
    explicit StationMailboxWindow(StationMailboxCalls calls) {
        TreeFormHooks& hooks = holder_.hooks();
        hooks.explorerRelease = std::move(calls.explorerRelease);
        hooks.logButton = std::move(calls.logButton);
        hooks.addressFormOpen = std::move(calls.addressFormOpen);
        hooks.friendBookImport = std::move(calls.friendBookImport);
        hooks.csvAddressImport = std::move(calls.csvAddressImport);
        // The chart menu's statistics window and its settings.
        hooks.openChart = [](const ChartModule::ChartRequest& request) { ChartForm::ShowChart(request); };
        // The dialog routines answer -1 for yes; the hooks turn that into a bool.
        hooks.chartSettings = [] { return ChartSetForm::Open() == -1; };
        hooks.progressOpen = [](const QString& caption) {
            ProgressWindows::ProgressStart(QString(), caption, 0);
            // Cleared after the start, so a cancel left from an earlier run does not stop this
            // one.
            ProgressWindows::CancelFlag = 0;
        };
        hooks.cancelAsk = [] { return ProgressWindows::CancelAskChk() == -1; };
        hooks.progressClose = [] { ProgressWindows::ProgressEnd(); };
        hooks.heldListCommand = &SettingsDialogs::HeldListCommand;
        hooks.spamListsFromMail = &SettingsDialogs::SpamListsFromMail;
        hooks.chooseFolder = [](int mode, QString& key) {
            // Any answer but -1 counts as no choice. The chosen key comes back in the shared
            // TreeModule::ChosenFolderKey, so it is copied to the caller's key at once.
            if (ChooseFolder(mode, key) != -1) return false;
            key = TreeModule::ChosenFolderKey;
            return true;
        };
    }

    TreeWindow& treeWindow() override { return holder_; }
    AcountTreeLink& acountLink() override { return holder_; }
    void Load(int programState) override { holder_.Load(programState); }
    void Unload() override { holder_.Unload(); }
    quint64 Show(int value) override { return holder_.Show(value); }
    void PostPetEdited() override {
        // Without a window, or before its form is loaded, the edit is passed over. The File menu's
        // import passes true where this passes false.
        if (TreeFormWindow* window = holder_.window(); window && holder_.loaded()) window->PexoMailerImport(false);
    }
    void UserDelMailReset(const QString& userId) override { SettingsLists::UserDelMailReset(userId); }

private:
    MailboxWindowHolder holder_;
};

}  // namespace

std::unique_ptr<StationMailbox> MakeStationMailbox(StationMailboxCalls calls) {
    return std::make_unique<StationMailboxWindow>(std::move(calls));
}
