/*
 * Takes over the two mail handlers at start-up and hands them back later. AtStartup returns the
 * handlers found before ours, and the caller must keep that result for AtShutdown and
 * AtSettingsConfirmed, which restore from it. Changes run through Set or GiveBack to the registry
 * in use, and their results through Outcome, which tells or logs a failure.
 */
#include "proxy/default_mailer/default_mailer.h"

#include "foundation/files/file_notice_hook.h"
#include "foundation/files/write_cause.h"
#include "foundation/settings/settings_store.h"
#include "proxy/core/proxy_settings_names.h"
#include "proxy/default_mailer/mailer_registry.h"

namespace DefaultMailer {

namespace {

MailerRegistry* current = nullptr;

// How a change that failed reaches the family: told with its cause while
// the station runs (the choice they made is not taken); only logged at the
// end, when nobody is left to act on it.
enum class Failure { Told, Logged };

const QString kNotRegistered = QStringLiteral("既定のメールソフトとして登録できませんでした：");
const QString kNotGivenBack = QStringLiteral("既定のメールソフトを元に戻せませんでした：");

void Outcome(const MailerChange& change, const QString& message, Failure how) {
    // The telling path is called after a success too, with that result's error value; the logging
    // path acts on failures alone.
    if (how == Failure::Told) {
        TellSaveOutcome(change.path, message, change.result.error());
        return;
    }
    if (!change.result) LogFileFailure(WriteCause::Told(message + change.path, change.result.error()));
}

QString Set(MailerKey key, const QString& command, int mode, Failure how = Failure::Told) {
    const std::optional<QString> present = Registry().read(key);
    // An unreadable registry is left untouched: without knowing the present handler, nothing is
    // written over it.
    if (!present) return QString();
    if (mode == 2) return *present;
    if (!present->contains(command, Qt::CaseInsensitive)) Outcome(Registry().write(key, command), kNotRegistered, how);
    // This is still the value from before the write, which lets a caller learn what was replaced.
    return *present;
}

QString TakeOver(MailerKey key, const QString& ours, const QString& settingKey, int kivoMailerMode,
                 int defaultMailerMode, int previousRunState) {
    QString previous = Set(key, QString(), 2);
    // Our own id must not be remembered as the previous handler. If a run replaced other.desktop
    // with kivomail.desktop and ended uncleanly, this start finds kivomail.desktop and takes
    // other.desktop from the settings instead.
    if (previous == ours || previousRunState == 1)
        previous = SettingsStore::GetSetting(ProxySettings::kApp, ProxySettings::kSection, settingKey);
    // Saved before the registry changes, so the previous handler can still be found if this run
    // never reaches its shut-down.
    SettingsStore::SaveSetting(ProxySettings::kApp, ProxySettings::kSection, settingKey, previous);
    if (ours != previous && (defaultMailerMode == 1 || kivoMailerMode == 1)) Set(key, ours, 0);
    return previous;
}

// Writes the previous handler back; with none, takes ours away, so that
// nothing is left pointing at a station that no longer handles the type.
void GiveBack(MailerKey key, const QString& ours, const QString& previous, Failure how) {
    if (!previous.isEmpty()) {
        Set(key, previous, 0, how);
        return;
    }
    const std::optional<QString> present = Registry().read(key);
    // Removes the entry only while it is still ours; a handler chosen by someone else in the
    // meantime stays.
    if (present && present->contains(ours, Qt::CaseInsensitive)) Outcome(Registry().remove(key), kNotGivenBack, how);
}

}  // namespace

void RegistrySet(MailerRegistry* registry) { current = registry; }

MailerRegistry& Registry() {
    static XdgMailerRegistry desktop;
    // The pointer is not owned, so a registry set here must outlive its use; setting nullptr
    // brings the desktop's back.
    return current ? *current : desktop;
}

Previous AtStartup(int kivoMailerMode, int defaultMailerMode, int previousRunState) {
    Previous p;
    p.mailto = TakeOver(MailerKey::Mailto, kOwnMailto, ProxySettings::kDefaultWinMailer,
                        kivoMailerMode, defaultMailerMode, previousRunState);
    p.mailMessage = TakeOver(MailerKey::MailMessage, kOwnMailMessage, ProxySettings::kDefaultWinEml,
                             kivoMailerMode, defaultMailerMode, previousRunState);
    return p;
}

void AtShutdown(int kivoMailerMode, int defaultMailerMode, const Previous& previous) {
    // Only the modes kivo 1 and default 0 give back here: default 1 keeps the handlers for good,
    // and with both 0 start-up took nothing.
    if (defaultMailerMode != 0 || kivoMailerMode != 1) return;
    GiveBack(MailerKey::Mailto, kOwnMailto, previous.mailto, Failure::Logged);
    GiveBack(MailerKey::MailMessage, kOwnMailMessage, previous.mailMessage, Failure::Logged);
}

void AtSettingsConfirmed(int kivoMailerMode, int defaultMailerMode, const Previous& previous) {
    // Unlike shut-down, either mode at 1 registers our handlers at once; otherwise they are given
    // back now, without waiting for the end.
    if (kivoMailerMode == 1 || defaultMailerMode == 1) {
        DefaultMailerSet(kOwnMailto, 0);
        DefaultEMLSet(kOwnMailMessage, 0);
        return;
    }
    GiveBack(MailerKey::Mailto, kOwnMailto, previous.mailto, Failure::Told);
    GiveBack(MailerKey::MailMessage, kOwnMailMessage, previous.mailMessage, Failure::Told);
}


QString DefaultMailerSet(const QString& command, int mode) {
    return Set(MailerKey::Mailto, command, mode);
}

QString DefaultEMLSet(const QString& command, int mode) {
    return Set(MailerKey::MailMessage, command, mode);
}

}  // namespace DefaultMailer
