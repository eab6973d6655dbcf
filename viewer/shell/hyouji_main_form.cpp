#include "viewer/shell/hyouji_main_form.h"

#include "companion/companion_link.h"
#include "foundation/files/family_folders.h"
#include "foundation/files/program_folder.h"
#include "foundation/settings/dtalker_module.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/image_list_file.h"
#include "foundation/text/base_mail_bytes.h"
#include "viewer/shell/viewer_texts.h"

#include <QDir>

namespace {

QString withSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

}  // namespace

HyoujiMainForm::HyoujiMainForm(CompanionLink& link, MailFormFactory factory, QObject* parent)
    : QObject(parent),
      link_(link),
      factory_(std::move(factory)),
      windows_(link, [this]() -> DocumentWindowPort* { return factory_ ? factory_(*this) : nullptr; }) {
    connect(&link_, &CompanionLink::lineArrived, this, &HyoujiMainForm::handleLine);
    // The settings are written whoever ordered the end.
    connect(&windows_, &DocumentWindows::ended, this, [this] {
        saveSettings();
        emit finished();
    });
}

HyoujiMainForm::~HyoujiMainForm() = default;

bool HyoujiMainForm::Load() {
    state_.SpeechAvailable = DTalkerModule::DTalkerChk() != 0;
    BaseModule::CharCodeTableSet();
    state_.WindowsTiled = false;
    state_.ProgramFolder = withSlash(ProgramFolder());
    AllDEF::MailImageLoad(state_.ProgramFolder);
    AllDEF::TreeImageLoad(state_.ProgramFolder);
    MailFolderSet(state_.ProgramFolder);
    state_.TemplateFile = state_.ProgramFolder + ViewerTexts::kTemplateFile;
    using namespace ViewerTexts;
    state_.HeaderPaneMode =
        int(SettingsStore::GetNumberSetting(kApp, kShellSection, kKeyHeaderPaneMode, 1));
    // Until the family chooses a folder, attachments and texts are saved in
    // theirs: the station's data folder (the old first folder) is hidden.
    QString programFolder = state_.ProgramFolder;
    programFolder.chop(1);
    state_.AttachFolder = SettingsStore::GetSetting(kApp, kShellSection, kKeyAttachFolder, QString());
    if (state_.AttachFolder.isEmpty() || QDir::cleanPath(state_.AttachFolder) == QDir::cleanPath(programFolder))
        state_.AttachFolder = FamilyFolders::SaveFolder();
    state_.AttachFolder = withSlash(state_.AttachFolder);
    if (!windows_.AnnounceActive()) {
        // Another viewer took the slot meanwhile: it is the one the main
        // program talks to, so no "Quit" goes in its name.
        emit finished();
        return false;
    }
    return true;
}

void HyoujiMainForm::handleLine(const QString& line) {
    // After "Q" nothing more is taken, also while the windows unload.
    if (!windows_.takesLines()) return;
    switch (CompanionLink::Selector(line, false).unicode()) {
    case ViewerTexts::kLetterMail: MailChk(line); break;
    case ViewerTexts::kLetterQuit: windows_.quit(); break;
    default: break;
    }
}

int HyoujiMainForm::MailChk(const QString& line) {
    windows_.openWindow(line);
    return 0;
}

std::vector<MailFormPort*> HyoujiMainForm::windows() const {
    // Every window the viewer loads is a mail window.
    std::vector<MailFormPort*> mailWindows;
    for (DocumentWindowPort* window : windows_.windows()) mailWindows.push_back(static_cast<MailFormPort*>(window));
    return mailWindows;
}

void HyoujiMainForm::saveSettings() {
    using namespace ViewerTexts;
    SettingsStore::SaveSetting(kApp, kShellSection, kKeyAttachFolder, state_.AttachFolder);
    SettingsStore::SaveNumberSetting(kApp, kShellSection, kKeyHeaderPaneMode, state_.HeaderPaneMode);
}

void HyoujiMainForm::sendToMain(const QString& line) { link_.sendToMain(line); }
