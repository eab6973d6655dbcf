/*
 * Carries one composer process from its start to its end. start() fills the shared state_ and then
 * announces the process; from there the link's lines reach handleLine, which opens windows, has
 * the recipient list reloaded or quits. The windows end through DocumentWindows, whose ended
 * signal leads to finished. In the other direction, written mails and picker requests leave as
 * lines for SlotMain.
 */
#include "composer/shell/composer_shell.h"

#include "companion/companion_link.h"
#include "composer/rules/composer_tables.h"
#include "composer/shell/composer_texts.h"
#include "composer/writer/writer_texts.h"
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/channel/sock_protocol.h"
#include "foundation/files/program_folder.h"
#include "foundation/files/write_cause.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/image_list_file.h"
#include "foundation/tables/table_registry.h"
#include "foundation/text/base_mail_bytes.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"

#include <QDir>

// The lambda looks up factory_ each time a window is wanted, and an empty factory gives a null
// window instead of a failed call.
ComposerShell::ComposerShell(CompanionLink& link, ComposeWindowFactory factory, QObject* parent)
    : QObject(parent),
      factory_(std::move(factory)),
      windows_(link, [this]() -> DocumentWindowPort* { return factory_ ? factory_(*this) : nullptr; }) {
    connect(&link, &CompanionLink::lineArrived, this, &ComposerShell::handleLine);
    connect(&windows_, &DocumentWindows::ended, this, [this] {
        // The save comes before finished, since the program may leave its event loop on that
        // signal.
        if (!windows_.quitOrdered()) saveSettings();
        emit finished();
    });
}

ComposerShell::~ComposerShell() = default;

// Tables, pictures and state_ are filled before AnnounceActive, so a window opened by a later line
// finds them in place.
bool ComposerShell::start() {
    BaseModule::CharCodeTableSet();
    const QString folder = ProgramFolder();
    MailFolderSet(folder);
    ComposerTables::Load();
    // The mail pictures: a compose window shows the request's.
    AllDEF::MailImageLoad(folder);
    // The names are appended without a separator, so the folder has to end in a slash: "/a/" gives
    // "/a/sendlist.lst".
    state_.SendListFile = folder + ComposerTexts::kSendListFile;
    state_.MailingListFile = folder + ComposerTexts::kMailingListFile;
    using namespace ComposerTexts;
    // Linux has no shared stationery folder; the user's home stands in.
    state_.StationeryFolder =
        SettingsStore::GetSetting(kApp, kShellSection, kKeyStationeryFolder, QDir::homePath() + QLatin1Char('/'));
    state_.RegistFolder = SettingsStore::GetSetting(kApp, kShellSection, kKeyRegistFolder, folder);
    state_.HtmlComposeMode = int(SettingsStore::GetNumberSetting(kApp, kShellSection, kKeyHtmlComposeMode, 1));
    // On a refusal finished is emitted before start() returns, so a listener connected afterwards
    // misses it and has only the false result to go by.
    if (!windows_.AnnounceActive()) {
        // Another composer took the slot meanwhile: it is the one the main
        // program talks to, so no "Quit" goes in its name.
        emit finished();
        return false;
    }
    return true;
}

void ComposerShell::handleLine(const QString& line) {
    // After "Q" nothing more is taken, also while the windows still keep
    // their mail.
    if (!windows_.takesLines()) return;
    switch (CompanionLink::Selector(line, true).unicode()) {
    case ComposerTexts::kLetterSend: windows_.openWindow(line); break;
    // Only a picker that is loaded and not yet confirmed (state 1) reloads; in state 0 or 2, or
    // without a hook, the line does nothing.
    case ComposerTexts::kLetterAll:
        if (state_.SendListState == 1 && reFlesh_) reFlesh_();
        break;
    case ComposerTexts::kLetterQuit: windows_.quit(); break;
    default: break;
    }
}

// Writes back the three values start() reads, under the same keys; the two list paths are built
// anew at each start.
void ComposerShell::saveSettings() {
    using namespace ComposerTexts;
    SettingsStore::SaveSetting(kApp, kShellSection, kKeyStationeryFolder, state_.StationeryFolder);
    SettingsStore::SaveSetting(kApp, kShellSection, kKeyRegistFolder, state_.RegistFolder);
    SettingsStore::SaveNumberSetting(kApp, kShellSection, kKeyHtmlComposeMode, state_.HtmlComposeMode);
}

// BodyText has two meanings: without a MessageIdText it is already the path of the mail, with one
// it is the content, and the path becomes the box's folder plus the id.
QString ComposerShell::NotifyMailWritten(int ownSlot, const CompanionRecord& record) {
    QString path = record.BodyText;
    if (!record.MessageIdText.isEmpty()) {
        path = MailBoxPath(record.BoxNo) + record.MessageIdText;
        // Nothing is handed over: the window keeps the mail and tells why.
        const WriteResult written = AtomicFile::write(path, Cp932::encode(record.BodyText));
        if (!written) return WriteCause::Told(WriterTexts::kWriteFailed + path, written.error());
    }
    // The line goes out only after the write has succeeded, so the main program is not pointed at
    // a file that failed.
    const QString line = SockProtocol::Line({record.Kind, QString::number(record.BoxNo), path});
    QOR_Module::ChannelDataSet(ownSlot, line, SlotMain);
    return QString();
}

void ComposerShell::FaceExecReq(int ownSlot) {
    QOR_Module::ChannelDataSet(ownSlot, SockProtocol::Line({ChannelWord::Command, ComposerTexts::kFaceWord}),
                               SlotMain);
}
