#include "composer/shell/composer_shell.h"

#include "companion/companion_link.h"
#include "composer/rules/composer_tables.h"
#include "composer/shell/composer_texts.h"
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/channel/sock_protocol.h"
#include "foundation/files/program_folder.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table_registry.h"
#include "foundation/text/base_mail_bytes.h"
#include "foundation/text/mail_address.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/event_wait.h"

#include <QDir>

#include <algorithm>

namespace {

// How long "Q" waits for the windows to keep their mail and close.
constexpr int kQuitWaitMs = 10000;

}  // namespace

ComposerShell::ComposerShell(CompanionLink& link, ComposeWindowFactory factory, QObject* parent)
    : QObject(parent), link_(link), factory_(std::move(factory)) {
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, &ComposerShell::tick);
    connect(&link_, &CompanionLink::lineArrived, this, &ComposerShell::handleLine);
}

ComposerShell::~ComposerShell() = default;

bool ComposerShell::start() {
    BaseModule::CharCodeTableSet();
    const QString folder = ProgramFolder();
    MailFolderSet(folder);
    ComposerTables::Load();
    state_.SendListFile = folder + ComposerTexts::kSendListFile;
    state_.MailingListFile = folder + ComposerTexts::kMailingListFile;
    using namespace ComposerTexts;
    // Linux has no shared stationery folder; the user's home stands in.
    state_.StationeryFolder =
        SettingsStore::GetSetting(kApp, kShellSection, kKeyStationeryFolder, QDir::homePath() + QLatin1Char('/'));
    state_.RegistFolder = SettingsStore::GetSetting(kApp, kShellSection, kKeyRegistFolder, folder);
    state_.HtmlComposeMode = int(SettingsStore::GetNumberSetting(kApp, kShellSection, kKeyHtmlComposeMode, 1));
    if (!link_.announceActive()) {
        // Another composer took the slot meanwhile: it is the one the main
        // program talks to, so no "Quit" goes in its name.
        finished_ = true;
        emit finished();
        return false;
    }
    return true;
}

void ComposerShell::windowLoaded(ComposeWindowPort* window) {
    if (std::find(windows_.begin(), windows_.end(), window) == windows_.end()) windows_.push_back(window);
}

void ComposerShell::windowUnloaded(ComposeWindowPort* window) {
    windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
    if (ending_ && windows_.empty()) finish();
}

void ComposerShell::handleLine(const QString& line) {
    // After "Q" nothing more is taken, also while the windows still keep
    // their mail.
    if (finished_ || state_.QuitOrdered) return;
    switch (CompanionLink::Selector(line, true).unicode()) {
    case ComposerTexts::kLetterSend: sendRecord(line); break;
    case ComposerTexts::kLetterAll:
        if (state_.SendListState == 1 && reFlesh_) reFlesh_();
        break;
    case ComposerTexts::kLetterQuit: quit(); break;
    default: break;
    }
}

void ComposerShell::sendRecord(const QString& line) {
    CompanionRecord record;
    QOR_Module::CompanionRecordRead(line, record, -1);
    link_.ack();
    AllDEF::DefaultDomain = AllDEF::AddressDomainGet(record.SenderAddress, -1);
    timer_.start();
    if (!factory_) return;
    if (ComposeWindowPort* window = factory_(*this)) window->startCom(line);
}

void ComposerShell::quit() {
    state_.QuitOrdered = true;
    timer_.stop();
    // Each window keeps what the user typed as a memo before it goes.
    const std::vector<ComposeWindowPort*> open = windows_;
    for (ComposeWindowPort* window : open)
        if (std::find(windows_.begin(), windows_.end(), window) != windows_.end()) window->closeForQuit();
    EventWait::until([this] { return windows_.empty(); }, kQuitWaitMs);
    finish();
}

void ComposerShell::tick() {
    if (!windows_.empty() || ending_) return;
    end();
}

void ComposerShell::end() {
    timer_.stop();
    ending_ = true;
    const std::vector<ComposeWindowPort*> open = windows_;
    for (ComposeWindowPort* window : open)
        if (std::find(windows_.begin(), windows_.end(), window) != windows_.end()) window->closeAsking();
    // A window whose user declined to close keeps the shell waiting.
    if (windows_.empty()) finish();
}

void ComposerShell::finish() {
    if (finished_) return;
    finished_ = true;
    timer_.stop();
    state_.ShellClosing = true;
    if (state_.QuitOrdered) {
        link_.release();
    } else {
        link_.announceQuit();
        using namespace ComposerTexts;
        SettingsStore::SaveSetting(kApp, kShellSection, kKeyStationeryFolder, state_.StationeryFolder);
        SettingsStore::SaveSetting(kApp, kShellSection, kKeyRegistFolder, state_.RegistFolder);
        SettingsStore::SaveNumberSetting(kApp, kShellSection, kKeyHtmlComposeMode, state_.HtmlComposeMode);
    }
    emit finished();
}

void ComposerShell::NotifyMailWritten(int ownSlot, const CompanionRecord& record) {
    QString path = record.BodyText;
    if (!record.MessageIdText.isEmpty()) {
        path = MailBoxPath(record.BoxNo) + record.MessageIdText;
        if (!AtomicFile::write(path, Cp932::encode(record.BodyText))) return;
    }
    const QString line = SockProtocol::Line({record.Kind, QString::number(record.BoxNo), path});
    QOR_Module::ChannelDataSet(ownSlot, line, SlotMain);
}

void ComposerShell::FaceExecReq(int ownSlot) {
    QOR_Module::ChannelDataSet(ownSlot, SockProtocol::Line({ChannelWord::Command, ComposerTexts::kFaceWord}),
                               SlotMain);
}
