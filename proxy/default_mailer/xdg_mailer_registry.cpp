#include "foundation/files/program_folder.h"
#include "platform/atomic_file.h"
#include "proxy/default_mailer/default_mailer.h"
#include "proxy/default_mailer/mailer_registry.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace {

constexpr int kToolWaitMs = 10000;

// Runs xdg-mime; nullopt when it is missing or fails.
std::optional<QString> XdgMime(const QStringList& arguments) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty()) return std::nullopt;
    QProcess p;
    p.start(tool, arguments);
    if (!p.waitForFinished(kToolWaitMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// A desktop-entry Exec argument: always quoted, with the reserved characters
// escaped, so a folder with blanks or quotes stays one argument.
QString ExecQuoted(const QString& path) {
    QString q;
    for (const QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            q += QLatin1Char('\\');
        q += c;
    }
    return QLatin1Char('"') + q.replace(QLatin1String("%"), QLatin1String("%%")) + QLatin1Char('"');
}

QString OwnId(MailerKey key) {
    return key == MailerKey::Mailto ? DefaultMailer::kOwnMailto : DefaultMailer::kOwnMailMessage;
}

}  // namespace

QString XdgMailerRegistry::MimeType(MailerKey key) {
    return key == MailerKey::Mailto ? QStringLiteral("x-scheme-handler/mailto")
                                    : QStringLiteral("message/rfc822");
}

QString XdgMailerRegistry::ApplicationsFolder() {
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty()) home = QDir::homePath() + QStringLiteral("/.local/share");
    return home + QStringLiteral("/applications/");
}

QString XdgMailerRegistry::DesktopEntryText(MailerKey key, const QString& program) {
    const bool mailto = key == MailerKey::Mailto;
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=Kivo Mail\n"
                          "Exec=%1 %2\nMimeType=%3;\nNoDisplay=true\nTerminal=false\n")
        .arg(ExecQuoted(program), mailto ? QStringLiteral("%u") : QStringLiteral("/eml:%f"),
             MimeType(key));
}

std::optional<QString> XdgMailerRegistry::read(MailerKey key) {
    return XdgMime({QStringLiteral("query"), QStringLiteral("default"), MimeType(key)});
}

bool XdgMailerRegistry::write(MailerKey key, const QString& value) {
    if (value.isEmpty()) return false;
    if (value == OwnId(key)) {
        QDir().mkpath(ApplicationsFolder());
        const QString text = DesktopEntryText(key, BinaryFolder() + QStringLiteral("KivoMail"));
        if (!AtomicFile::write(ApplicationsFolder() + value, text.toUtf8())) return false;
    }
    return XdgMime({QStringLiteral("default"), value, MimeType(key)}).has_value();
}
