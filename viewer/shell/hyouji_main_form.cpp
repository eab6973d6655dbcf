#include "viewer/shell/hyouji_main_form.h"

#include "companion/companion_link.h"
#include "foundation/channel/companion_record.h"
#include "foundation/channel/qor_module.h"
#include "foundation/files/family_folders.h"
#include "foundation/files/program_folder.h"
#include "foundation/settings/dtalker_module.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/image_list_file.h"
#include "foundation/text/base_mail_bytes.h"
#include "foundation/text/mail_address.h"
#include "platform/event_wait.h"
#include "viewer/shell/viewer_texts.h"

#include <QDir>

#include <algorithm>

namespace {

// How long the end waits for the mail windows to unload.
constexpr int kUnloadWaitMs = 10000;

QString withSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

}  // namespace

HyoujiMainForm::HyoujiMainForm(CompanionLink& link, MailFormFactory factory, QObject* parent)
    : QObject(parent), link_(link), factory_(std::move(factory)) {
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, &HyoujiMainForm::tick);
    connect(&link_, &CompanionLink::lineArrived, this, &HyoujiMainForm::handleLine);
}

HyoujiMainForm::~HyoujiMainForm() = default;

bool HyoujiMainForm::Load() {
    state_.SpeechAvailable = DTalkerModule::DTalkerChk() != 0;
    BaseModule::CharCodeTableSet();
    state_.MailWindowCount = 0;
    state_.Unloading = false;
    state_.QuitOrdered = false;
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
    if (!link_.announceActive()) {
        // Another viewer took the slot meanwhile: it is the one the main
        // program talks to, so no "Quit" goes in its name.
        state_.Unloading = true;
        emit finished();
        return false;
    }
    return true;
}

void HyoujiMainForm::handleLine(const QString& line) {
    if (state_.Unloading) return;
    switch (CompanionLink::Selector(line, false).unicode()) {
    case ViewerTexts::kLetterMail: MailChk(line); break;
    case ViewerTexts::kLetterQuit:
        state_.QuitOrdered = true;
        Unload();
        break;
    default: break;
    }
}

int HyoujiMainForm::MailChk(const QString& line) {
    CompanionRecord record;
    QOR_Module::CompanionRecordRead(line, record, -1);
    link_.ack();
    AllDEF::DefaultDomain = AllDEF::AddressDomainGet(record.SenderAddress, -1);
    if (factory_)
        if (MailFormPort* window = factory_(*this)) window->startCom(line);
    timer_.start();
    return 0;
}

void HyoujiMainForm::windowLoaded(MailFormPort* window) {
    if (std::find(windows_.begin(), windows_.end(), window) == windows_.end()) windows_.push_back(window);
    state_.MailWindowCount = int(windows_.size());
}

void HyoujiMainForm::windowUnloaded(MailFormPort* window) {
    windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
    state_.MailWindowCount = int(windows_.size());
}

void HyoujiMainForm::tick() {
    if (state_.MailWindowCount == 0 && !state_.Unloading) {
        timer_.stop();
        Unload();
    }
}

void HyoujiMainForm::Unload() {
    timer_.stop();
    if (state_.Unloading) return;
    const std::vector<MailFormPort*> open = windows_;
    for (MailFormPort* window : open)
        if (std::find(windows_.begin(), windows_.end(), window) != windows_.end()) window->unload();
    EventWait::until([this] { return state_.MailWindowCount <= 0; }, kUnloadWaitMs);
    if (state_.Unloading) return;
    state_.Unloading = true;
    if (state_.QuitOrdered)
        link_.release();
    else
        link_.announceQuit();
    using namespace ViewerTexts;
    SettingsStore::SaveSetting(kApp, kShellSection, kKeyAttachFolder, state_.AttachFolder);
    SettingsStore::SaveNumberSetting(kApp, kShellSection, kKeyHeaderPaneMode, state_.HeaderPaneMode);
    emit finished();
}

void HyoujiMainForm::sendToMain(const QString& line) { link_.sendToMain(line); }
