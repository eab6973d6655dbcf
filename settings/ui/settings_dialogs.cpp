#include "settings/ui/settings_dialogs.h"

#include "foundation/files/base_files.h"
#include "foundation/files/program_folder.h"
#include "foundation/settings/dtalker_module.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/item_form.h"
#include "foundation/tables/table_registry.h"
#include "maillib/companions/main_options.h"
#include "maillib/mailers/mailer_find.h"
#include "settings/ui/mailchk_form.h"
#include "store/tree/tree_window.h"

#include <QApplication>
#include <QPointer>

namespace {

SettingsCalls g_calls;
std::function<MailchkAvailability()> g_available;
QPointer<MailchkForm> g_mailchk;

}  // namespace

namespace SettingsDialogs {

void Install(SettingsCalls calls, std::function<MailchkAvailability()> available) {
    g_calls = std::move(calls);
    g_available = std::move(available);
}

const SettingsCalls& Calls() { return g_calls; }

MailchkAvailability Available() { return g_available ? g_available() : MailchkAvailability{}; }

QWidget* MailchkWindow() { return g_mailchk.data(); }

void MailchkFormShow(int tag) {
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
    form->setAttribute(Qt::WA_DeleteOnClose);
    g_mailchk = form;
    form->start(tag);
    if (tag == 0) {
        form->show();
        return;
    }
    form->exec();
}

}  // namespace SettingsDialogs

namespace SettingsAvailability {

bool PostPetInstalled() {
    return !MailModule::AppPathGet(QStringLiteral("PostPet20.exe")).isEmpty() ||
           !MailModule::AppPathGet(QStringLiteral("PostPet.exe")).isEmpty();
}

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
