#include "version/frm_file_ver_info.h"

#include "foundation/files/base_files.h"
#include "foundation/files/program_folder.h"
#include "foundation/settings/settings_store.h"
#include "platform/cp932.h"
#include "platform/my_file_data.h"
#include "version/file_version.h"
#include "version/version_texts.h"

namespace {

QString setting(const QString& key) {
    return SettingsStore::GetSetting(VersionTexts::kSettingsApp, VersionTexts::kSettingsSection, key).trimmed();
}

// A listed name is looked up only inside the folder: an absolute path or
// one that climbs out of it counts as a file we do not have.
QString localPath(const QString& folder, QString name) {
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.isEmpty() || name.startsWith(QLatin1Char('/'))) return {};
    for (const QString& part : name.split(QLatin1Char('/')))
        if (part == QLatin1String("..")) return {};
    return folder + name;
}

}  // namespace

FrmFileVerInfo::FrmFileVerInfo(const QString& folder, Ports ports, QObject* parent)
    : QObject(parent), folder_(folder), ports_(std::move(ports)), caption_(VersionTexts::kGetNewVer) {
    connect(&download_, &FileDownloader::downloadEnd, this, &FrmFileVerInfo::onDownloadEnd);
}

QString FrmFileVerInfo::ListFilePath() { return ProgramFolder() + VersionTexts::kListFile; }

void FrmFileVerInfo::load() {
    downloadRunning_ = false;
    cmdDoClick();
}

void FrmFileVerInfo::cmdDoClick() {
    verList_ = FileVersion::VersionListAdd(folder_);
    emit changed();
}

void FrmFileVerInfo::getNewVerComClick() {
    if (downloadRunning_) {
        downloadRunning_ = false;
        download_.downloadCancel();
        setCaption(VersionTexts::kGetNewVer);
        return;
    }
    setCaption(VersionTexts::kCancel);
    downloadRunning_ = true;
    download_.setUserName(QString());
    download_.setPassword(QString());
    download_.setUrl(setting(VersionTexts::kListUrlKey));
    download_.setFileName(ListFilePath());
    download_.setMaxBytes(VersionTexts::kMaxListBytes);
    download_.setTimeLimit(VersionTexts::kListTimeLimitMs);
    // The list of the last good download stays until a new one is whole:
    // the download replaces it only when it has all arrived.
    download_.download();
}

void FrmFileVerInfo::onDownloadEnd(int code, const QString&) {
    // A download cut short by the closing window tells nobody.
    if (unloaded_) return;
    if (code == 0) {
        if (versionListCompare()) {
            if (ports_.ask(VersionTexts::kInfoTitle, VersionTexts::kNewsQuestion)) {
                const QString home = setting(VersionTexts::kHomePageKey);
                if (!home.isEmpty()) ports_.openBrowser(home);
            }
        } else {
            ports_.tell(VersionTexts::kInfoTitle, VersionTexts::kUpToDate);
        }
    } else {
        ports_.tell(VersionTexts::kInfoTitle, VersionTexts::kFailed);
    }
    downloadRunning_ = false;
    setCaption(VersionTexts::kGetNewVer);
}

bool FrmFileVerInfo::versionListCompare() {
    // Read only when it is a regular file of a list's size.
    QByteArray bytes;
    ReadMyFileUpTo(download_.fileName(), bytes, VersionTexts::kMaxListBytes);
    const QString text = Cp932::decode(bytes);
    const QString separator = text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    verList_.clear();
    bool news = false;
    for (const QString& line : text.split(separator)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() < 2) continue;
        const QString& name = fields[0];
        const QString& listed = fields[1];
        const QString path = localPath(folder_, name);
        QString mark;
        if (path.isEmpty() || !BaseModule::FileExists(path)) {
            mark = VersionTexts::kMarkNew;
            news = true;
        } else {
            // A file without a stamp compares as "": changed unless the list
            // names no version either.
            QString local;
            FileVersion::FileVersionGet(local, path);
            if (local != listed) {
                mark = VersionTexts::kMarkChanged;
                news = true;
            } else {
                mark = VersionTexts::kMarkLatest;
            }
        }
        verList_ << name + QLatin1Char('\t') + listed + mark;
    }
    emit changed();
    return news;
}

void FrmFileVerInfo::unload() {
    unloaded_ = true;
    downloadRunning_ = false;
    download_.downloadCancel();
}

void FrmFileVerInfo::setCaption(const QString& caption) {
    caption_ = caption;
    emit changed();
}
