#include "proxy/default_mailer/default_mailer.h"

#include "foundation/settings/settings_store.h"
#include "proxy/core/proxy_settings_names.h"
#include "proxy/default_mailer/mailer_registry.h"

namespace DefaultMailer {

namespace {

MailerRegistry* current = nullptr;

QString Set(MailerKey key, const QString& command, int mode) {
    const std::optional<QString> present = Registry().read(key);
    if (!present) return QString();
    if (mode == 2) return *present;
    if (!present->contains(command, Qt::CaseInsensitive)) Registry().write(key, command);
    return *present;
}

QString TakeOver(MailerKey key, const QString& ours, const QString& settingKey, int kivoMailerMode,
                 int defaultMailerMode, int previousRunState) {
    QString previous = Set(key, QString(), 2);
    if (previous == ours || previousRunState == 1)
        previous = SettingsStore::GetSetting(ProxySettings::kApp, ProxySettings::kSection, settingKey);
    SettingsStore::SaveSetting(ProxySettings::kApp, ProxySettings::kSection, settingKey, previous);
    if (ours != previous && (defaultMailerMode == 1 || kivoMailerMode == 1)) Set(key, ours, 0);
    return previous;
}

// Writes the previous handler back; with none, takes ours away, so that
// nothing is left pointing at a station that no longer handles the type.
void GiveBack(MailerKey key, const QString& ours, const QString& previous) {
    if (!previous.isEmpty()) {
        Set(key, previous, 0);
        return;
    }
    const std::optional<QString> present = Registry().read(key);
    if (present && present->contains(ours, Qt::CaseInsensitive)) Registry().remove(key);
}

}  // namespace

void RegistrySet(MailerRegistry* registry) { current = registry; }

MailerRegistry& Registry() {
    static XdgMailerRegistry desktop;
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
    if (defaultMailerMode != 0 || kivoMailerMode != 1) return;
    GiveBack(MailerKey::Mailto, kOwnMailto, previous.mailto);
    GiveBack(MailerKey::MailMessage, kOwnMailMessage, previous.mailMessage);
}

void AtSettingsConfirmed(int kivoMailerMode, int defaultMailerMode, const Previous& previous) {
    if (kivoMailerMode == 1 || defaultMailerMode == 1) {
        DefaultMailerSet(kOwnMailto, 0);
        DefaultEMLSet(kOwnMailMessage, 0);
        return;
    }
    GiveBack(MailerKey::Mailto, kOwnMailto, previous.mailto);
    GiveBack(MailerKey::MailMessage, kOwnMailMessage, previous.mailMessage);
}


QString DefaultMailerSet(const QString& command, int mode) {
    return Set(MailerKey::Mailto, command, mode);
}

QString DefaultEMLSet(const QString& command, int mode) {
    return Set(MailerKey::MailMessage, command, mode);
}

}  // namespace DefaultMailer
