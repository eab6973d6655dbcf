// The main program as the default mail program: it takes the handler of
// "mailto:" links and of mail message files while it runs (or for good) and
// gives the one it found back at the end; where it found none, it takes its
// own away.
#pragma once

#include <QString>

class MailerRegistry;

namespace DefaultMailer {

// Mode 2 only reads; mode 0 writes the command when the present value does
// not hold it (letter case ignored; an empty command counts as held).
// Returns the value read before any change, "" when it cannot be read.
// A write that fails is told with its cause (TellSaveOutcome), as at the
// start and when the settings are confirmed; at the end it is only logged.
QString DefaultMailerSet(const QString& command, int mode);
QString DefaultEMLSet(const QString& command, int mode);


// Our own handlers' desktop-entry ids.
inline const QString kOwnMailto = QStringLiteral("kivomail.desktop");
inline const QString kOwnMailMessage = QStringLiteral("kivomail-eml.desktop");

// The registry the operations use (the desktop's by default).
void RegistrySet(MailerRegistry* registry);
MailerRegistry& Registry();

struct Previous {
    QString mailto;
    QString mailMessage;
};

// Start-up: finds the handlers registered before us, keeps them in
// "DefaultWinMailer"/"DefaultWinEML" and takes over when a mode asks.
Previous AtStartup(int kivoMailerMode, int defaultMailerMode, int previousRunState);
// Shut-down: gives the previous handlers back (or removes ours where there
// were none) unless we stay for good.
void AtShutdown(int kivoMailerMode, int defaultMailerMode, const Previous& previous);
// The mail-check settings were confirmed.
void AtSettingsConfirmed(int kivoMailerMode, int defaultMailerMode, const Previous& previous);

}  // namespace DefaultMailer
