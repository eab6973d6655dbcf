/*
 * Reads the compose window's settings from the settings store into a plain struct and writes them
 * back. Load() passes the stored attachment folder through AttachFolderOf(), so a later Save()
 * stores the folder that was really used. The reply prefix is kept as one string, which Load()
 * splits and Save() joins; both must agree on its form.
 */
#include "composer/window/compose_settings.h"

#include "composer/window/compose_texts.h"
#include "foundation/files/program_folder.h"
#include "foundation/settings/settings_store.h"

#include <QDir>
#include <QFileInfo>

namespace ComposeWindow {

namespace {

QString App() { return QString::fromUtf16(Texts::kApplication); }
QString Section() { return QString::fromUtf16(Texts::kWindowSection); }

int Number(const char16_t* key) {
    return int(SettingsStore::GetNumberSetting(App(), Section(), QString::fromUtf16(key), 0));
}

void SaveNumber(const char16_t* key, int value) {
    SettingsStore::SaveNumberSetting(App(), Section(), QString::fromUtf16(key), value);
}

}  // namespace

QString AttachFolderOf(const QString& stored) {
    // The station's own data (the accounts, the engine) is nothing to attach:
    // the dialog opens in the family member's home until they choose from
    // elsewhere.
    const QString program = QDir::cleanPath(ProgramFolder());
    // Cleaning drops a trailing slash and resolves "..", so both paths compare in the same form.
    // The stored text itself is returned uncleaned.
    const QString folder = QDir::cleanPath(stored);
    // The added slash keeps a neighbour apart: with /opt/post as the program folder,
    // /opt/post/data is inside it and /opt/post2 is not.
    const bool ours = folder == program || folder.startsWith(program + u'/');
    if (stored.isEmpty() || ours || !QFileInfo(folder).isDir()) return QDir::homePath() + u'/';
    return stored;
}

ComposeSettings ComposeSettings::Load() {
    ComposeSettings s;
    s.DetailMode = Number(Texts::kKeyDetailMode);
    s.ListMode = Number(Texts::kKeyListMode);
    s.AutoCheck = Number(Texts::kKeyAutoCheck);
    s.ForceAttachList = Number(Texts::kKeyForceAttachList);
    s.LastAcountMode = Number(Texts::kKeyLastAcountMode);
    s.LastSender = SettingsStore::GetSetting(App(), Section(), QString::fromUtf16(Texts::kKeyLastSender));
    s.AttachFolder = AttachFolderOf(
        SettingsStore::GetSetting(App(), Section(), QString::fromUtf16(Texts::kKeyAttachFolder), QString()));
    const QString prefix = SettingsStore::GetSetting(App(), Section(), QString::fromUtf16(Texts::kKeyReplyPrefix),
                                                     QString::fromUtf16(Texts::kDefaultReplyPrefix));
    // The first character is the kind, the rest the separator.
    s.PrefixKind = prefix.isEmpty() || !prefix.at(0).isDigit() ? 0 : prefix.at(0).digitValue();
    s.PrefixSeparator = prefix.mid(1);
    return s;
}

void ComposeSettings::Save() const {
    SaveNumber(Texts::kKeyDetailMode, DetailMode);
    SaveNumber(Texts::kKeyListMode, ListMode);
    SaveNumber(Texts::kKeyAutoCheck, AutoCheck);
    SaveNumber(Texts::kKeyForceAttachList, ForceAttachList);
    SaveNumber(Texts::kKeyLastAcountMode, LastAcountMode);
    // In the other modes the sender stored earlier stays as it is, and Load() still reads it.
    if (LastAcountMode == 1)
        SettingsStore::SaveSetting(App(), Section(), QString::fromUtf16(Texts::kKeyLastSender), LastSender);
    SettingsStore::SaveSetting(App(), Section(), QString::fromUtf16(Texts::kKeyAttachFolder), AttachFolder);
    // The kind must stay a single digit, as Load() takes just one character for it: 10 would come
    // back as kind 1 with a 0 before the separator.
    SettingsStore::SaveSetting(App(), Section(), QString::fromUtf16(Texts::kKeyReplyPrefix),
                               QString::number(PrefixKind) + PrefixSeparator);
}

}  // namespace ComposeWindow
