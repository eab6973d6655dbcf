/*
 * Opens the settings dialogs and holds the calls they share. Install() stores the callbacks and
 * fills missing openers with the functions here, so one dialog can open another through the calls
 * alone. Each opener builds a rules object on the current main options, hands it to a form, starts
 * the form and shows it. Install() comes first, because the openers pass the stored calls on.
 */
#include "settings/ui/settings_dialogs.h"

#include "foundation/files/base_files.h"
#include "foundation/files/program_folder.h"
#include "foundation/settings/dtalker_module.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/item_form.h"
#include "foundation/tables/table_registry.h"
#include "maillib/companions/main_options.h"
#include "settings/held/meiwaku_list_cmd.h"
#include "settings/ui/mailchk_form.h"
#include "settings/ui/meiwaku_set_form.h"
#include "settings/ui/pet_set_form.h"
#include "settings/windows/settings_windows.h"
#include "settings/ui/server_set_form.h"
#include "store/requests/companion_asks.h"
#include "store/tree/tree_window.h"

#include <QApplication>
#include <QPointer>

namespace {

SettingsCalls g_calls;
std::function<MailchkAvailability()> g_available;
// These turn null by themselves when Qt deletes the form, so a closed window counts as not open
// and no stale pointer stays behind.
QPointer<MailchkForm> g_mailchk;
QPointer<ServerSetForm> g_serverSet;

// Shows a dialog that deletes itself when closed: modal or not.
void ShowDialog(QDialog* dialog, bool modal) {
    // For a modal dialog exec() deletes the form before it returns, so callers must not use their
    // pointer after ShowDialog().
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (modal) dialog->exec();
    else dialog->show();
}

}  // namespace

namespace SettingsDialogs {

void Install(SettingsCalls calls, std::function<MailchkAvailability()> available) {
    g_calls = std::move(calls);
    // Only openers left empty are filled; those the caller gave are kept. This one is modal and
    // covers both ports, while openServerSetFor below is modeless and takes the mode from its
    // caller.
    if (!g_calls.openServerSet) g_calls.openServerSet = [] { ServerSetFormShow(ServerSetDialog::kBoth, true); };
    if (!g_calls.openSpamLists) g_calls.openSpamLists = [] { MeiwakuSetFormShow(0, QString(), QString()); };
    if (!g_calls.openSpamListsFor)
        g_calls.openSpamListsFor = [](const QString& subject, const QString& sender) {
            MeiwakuSetFormShow(MeiwakuSetDialog::kFromMail, subject, sender);
        };
    if (!g_calls.openPetSet) g_calls.openPetSet = [] { PetSetFormShow(); };
    if (!g_calls.openServerSetFor) g_calls.openServerSetFor = [](int mode) { ServerSetFormShow(mode, false); };
    g_available = std::move(available);
}

const SettingsCalls& Calls() { return g_calls; }

void HeldListCommand(Table& list, int command) { TreeForm::MeiwakuListCmd(list, command, g_calls); }

void SpamListsFromMail(const Table& list) { TreeForm::MeiwakuSetFormOpen(list, false, g_calls); }

// The look-up runs at each call; with none installed the answer is a default-constructed
// MailchkAvailability.
MailchkAvailability Available() { return g_available ? g_available() : MailchkAvailability{}; }

QWidget* MailchkWindow() { return g_mailchk.data(); }

void MailchkFormShow(int tag) {
    // A window already open is only brought forward: the tag is not applied, so it keeps its
    // present page and modality.
    if (g_mailchk) {
        TreeModule::Window().releaseSettingsButton();
        QCoreApplication::processEvents();
        g_mailchk->raise();
        g_mailchk->activateWindow();
        return;
    }
    auto dialog = std::make_unique<MailchkDialog>(MainOptions::Current(), TableList(MailBoxes::kAcounts),
                                                  SharedWavList(), WavInfoFileName(), g_calls, Available());
    auto* form = new MailchkForm(std::move(dialog));
    // Set before the dialog is shown, because a modal exec() stays in ShowDialog() until the
    // close, and the other openers need this window as their parent meanwhile.
    g_mailchk = form;
    form->start(tag);
    ShowDialog(form, tag != 0);
}

void ServerSetFormShow(int mode, bool modal) {
    // A second request raises the open window and drops its own mode and modality.
    if (g_serverSet) {
        g_serverSet->raise();
        return;
    }
    // Child of the mail-check window if that is open, otherwise without a parent. Qt deletes a
    // child together with its parent.
    auto* form = new ServerSetForm(std::make_unique<ServerSetDialog>(MainOptions::Current(), g_calls),
                                   g_mailchk.data());
    g_serverSet = form;
    form->start(mode);
    ShowDialog(form, modal);
}

void MeiwakuSetFormShow(int mode, const QString& subject, const QString& sender) {
    auto dialog = std::make_unique<MeiwakuSetDialog>(MainOptions::Current(), g_calls);
    // Filled in before the move below, which leaves the local pointer null. List 0 takes the
    // subject and list 1 the sender.
    dialog->lists[0].text = subject;
    dialog->lists[1].text = sender;
    auto* form = new MeiwakuSetForm(std::move(dialog), g_mailchk.data());
    form->start(mode);
    ShowDialog(form, true);
}

void PetSetFormShow() {
    // Here a shared flag, not a pointer, tells that the dialog is open; any nonzero value counts,
    // -1 included.
    if (SettingsWindows::PetSetFormOpen != 0) {
        g_calls.Beep();
        return;
    }
    auto dialog = std::make_unique<PetSetDialog>(MainOptions::Current(), g_calls, Available().postPet);
    auto* form = new PetSetForm(std::move(dialog), g_mailchk.data());
    form->start();
    ShowDialog(form, true);
}

}  // namespace SettingsDialogs

namespace SettingsAvailability {

bool PostPetInstalled() { return TreeModule::PostPetExistChk() != 0; }

bool PluginFolder() { return BaseModule::FolderExists(ProgramFolder() + QStringLiteral("プラグインフォルダ")) != 0; }

MailchkAvailability Current() {
    MailchkAvailability a;
    a.speech = DTalkerModule::DTalkerChk() != 0;
    a.mailScan = DTalkerModule::MailScanChk() != 0;
    a.postPet = PostPetInstalled();
    a.pluginFolder = PluginFolder();
    return a;
}

}  // namespace SettingsAvailability
