// Where the desktop keeps the handler of "mailto:" links and of mail message
// files. A value is the desktop-entry id that handles the type; reading it
// may fail (no desktop tools). Removing takes our own handler away, so that
// the type has none of ours.
#pragma once

#include "platform/write_result.h"

#include <QString>

#include <optional>

enum class MailerKey { Mailto, MailMessage };

// What a change of the registry came to: made, or why not (an errno, for
// WriteCause) and the file it could not write.
struct MailerChange {
    WriteResult result;
    QString path;
};

class MailerRegistry {
public:
    virtual ~MailerRegistry() = default;
    virtual std::optional<QString> read(MailerKey key) = 0;
    [[nodiscard]] virtual MailerChange write(MailerKey key, const QString& value) = 0;
    [[nodiscard]] virtual MailerChange remove(MailerKey key) = 0;
};

// The freedesktop form: KivoMail's desktop entries in the user's
// applications folder and the defaults in mimeapps.list, through xdg-mime.
class XdgMailerRegistry : public MailerRegistry {
public:
    std::optional<QString> read(MailerKey key) override;
    MailerChange write(MailerKey key, const QString& value) override;
    // Drops our entry from the user's mimeapps.list and our desktop entry,
    // which alone would keep us the type's handler.
    MailerChange remove(MailerKey key) override;

    static QString MimeType(MailerKey key);
    // The desktop entry of our own handler (Exec quoted for the desktop).
    static QString DesktopEntryText(MailerKey key, const QString& program);
    // Writes our own handler's desktop entry for the program. A program
    // whose path needs quoting is named through the launcher in the data
    // folder, which the generic xdg-open can start.
    static WriteResult OwnEntryWrite(MailerKey key, const QString& program);
    static inline const QString kLauncherName = QStringLiteral("kivomail-launcher");
    // $XDG_DATA_HOME/applications/ (default ~/.local/share/applications/).
    static QString ApplicationsFolder();
};
