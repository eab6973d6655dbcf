#include "foundation/files/program_folder.h"
#include "platform/atomic_file.h"
#include "proxy/default_mailer/default_mailer.h"
#include "proxy/default_mailer/mailer_registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// xdg-mime is a shell script that reads every desktop entry: many seconds
// on a busy machine (6 s seen). Only one that hangs is given up, since a
// read given up leaves the station unregistered and forgets the family's
// previous mail program.
constexpr int kToolWaitMs = 60000;

const QString kXdgMime = QStringLiteral("xdg-mime");

// Runs xdg-mime; nullopt when it is missing or fails. missing, when given,
// tells which of the two it was.
std::optional<QString> XdgMime(const QStringList& arguments, bool* missing = nullptr) {
    const QString tool = QStandardPaths::findExecutable(kXdgMime);
    if (missing) *missing = tool.isEmpty();
    if (tool.isEmpty()) return std::nullopt;
    QProcess p;
    p.start(tool, arguments);
    if (!p.waitForFinished(kToolWaitMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Why the list of defaults could not be written when xdg-mime failed: its
// folder or the list itself closed to us (or a file where the folder should
// be); an input/output error when nothing we can see stood in the way.
int ListFailureCause(const QString& list) {
    const QByteArray file = QFile::encodeName(list);
    const QByteArray folder = QFile::encodeName(QFileInfo(list).absolutePath());
    struct stat st {};
    if (::stat(folder.constData(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    if (::access(folder.constData(), W_OK) != 0) return errno;
    if (::stat(file.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return EISDIR;
        if (::access(file.constData(), W_OK) != 0) return errno;
    }
    return EIO;
}

bool NeedsQuoting(const QString& path) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`%=");
    return std::any_of(path.cbegin(), path.cend(), [](QChar c) { return reserved.contains(c) || c.unicode() < 0x20; });
}

// A desktop-entry Exec argument: bare when it needs no quoting, else quoted
// with the reserved characters escaped, so a folder with blanks or quotes
// stays one argument where the desktop reads the entry itself.
QString ExecArgument(const QString& path) {
    if (!NeedsQuoting(path)) return path;
    QString q;
    for (const QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            q += QLatin1Char('\\');
        q += c;
    }
    return QLatin1Char('"') + q.replace(QLatin1String("%"), QLatin1String("%%")) + QLatin1Char('"');
}

// The program as the desktop entry's Exec names it. xdg-open's generic mode
// (a desktop without a launcher of its own) takes the Exec line's first word
// as it stands, quotes included, and cannot start a quoted program: a
// program whose path needs quoting is started through a small launcher in
// the data folder, whose own path needs none. Where the data folder's path
// needs quoting too, or the launcher cannot be written, the program is
// named quoted: the desktops' own launchers still start it.
QString ExecProgram(const QString& program) {
    if (!NeedsQuoting(program)) return program;
    const QString launcher = ProgramFolder() + XdgMailerRegistry::kLauncherName;
    if (NeedsQuoting(launcher)) return program;
    QString quoted = program;
    quoted.replace(QLatin1String("'"), QLatin1String("'\\''"));
    const QByteArray text = "#!/bin/sh\n# Starts Kivo Mail for a mail link or a mail file.\nexec '" + quoted.toUtf8() +
                            "' \"$@\"\n";
    if (!AtomicFile::write(launcher, text)) return program;
    if (!QFile::setPermissions(launcher, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return program;
    return launcher;
}

QString OwnId(MailerKey key) {
    return key == MailerKey::Mailto ? DefaultMailer::kOwnMailto : DefaultMailer::kOwnMailMessage;
}

// $XDG_CONFIG_HOME/mimeapps.list, where xdg-mime keeps the user's defaults.
QString MimeAppsList() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/mimeapps.list");
}

// The list's text without the id among the type's handlers, in every
// section; a line left without handlers goes.
QString WithoutHandler(const QString& text, const QString& mimeType, const QString& id) {
    QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QString& line = lines[i];
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0 || line.left(equals).trimmed() != mimeType) continue;
        QStringList ids = line.mid(equals + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        ids.removeAll(id);
        if (ids.isEmpty()) lines.removeAt(i);
        else lines[i] = mimeType + QLatin1Char('=') + ids.join(QLatin1Char(';')) + QLatin1Char(';');
    }
    return lines.join(QLatin1Char('\n'));
}

// The type's default in the list's [Default Applications] section: the
// first id its line names, "" when none.
QString DefaultIn(const QString& listPath, const QString& mimeType) {
    QFile list(listPath);
    if (!list.open(QIODevice::ReadOnly)) return {};
    bool defaults = false;
    for (const QString& raw : QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            defaults = line == QLatin1String("[Default Applications]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!defaults || equals < 0 || line.left(equals).trimmed() != mimeType) continue;
        return line.mid(equals + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts).value(0).trimmed();
    }
    return {};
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
        .arg(ExecArgument(program), mailto ? QStringLiteral("%u") : QStringLiteral("/eml:%f"),
             MimeType(key));
}

WriteResult XdgMailerRegistry::OwnEntryWrite(MailerKey key, const QString& program) {
    // A folder that cannot be made fails the write below with its cause.
    QDir().mkpath(ApplicationsFolder());
    const QString text = DesktopEntryText(key, ExecProgram(program));
    return AtomicFile::write(ApplicationsFolder() + OwnId(key), text.toUtf8());
}

std::optional<QString> XdgMailerRegistry::read(MailerKey key) {
    return XdgMime({QStringLiteral("query"), QStringLiteral("default"), MimeType(key)});
}

MailerChange XdgMailerRegistry::write(MailerKey key, const QString& value) {
    if (value.isEmpty()) return {WriteResult::Failed(EINVAL), MimeAppsList()};
    if (value == OwnId(key)) {
        const QString entry = ApplicationsFolder() + OwnId(key);
        const WriteResult written = OwnEntryWrite(key, BinaryFolder() + QStringLiteral("KivoMail"));
        if (!written) return {written, entry};
    }
    bool missing = false;
    XdgMime({QStringLiteral("default"), value, MimeType(key)}, &missing);
    // Without the desktop's tool nothing can be registered: the tool is named.
    if (missing) return {WriteResult::Failed(ENOPKG), kXdgMime};
    // xdg-mime ends well even when it could not write the list (and its
    // answer may name a handler the list does not): the list itself tells
    // whether the handler was taken.
    if (DefaultIn(MimeAppsList(), MimeType(key)) == value) return {{}, MimeAppsList()};
    return {WriteResult::Failed(ListFailureCause(MimeAppsList())), MimeAppsList()};
}

MailerChange XdgMailerRegistry::remove(MailerKey key) {
    const QString id = OwnId(key);
    QFile list(MimeAppsList());
    if (list.open(QIODevice::ReadOnly)) {
        const QString text = QString::fromUtf8(list.readAll());
        list.close();
        const QString kept = WithoutHandler(text, MimeType(key), id);
        if (kept != text) {
            const WriteResult written = AtomicFile::write(MimeAppsList(), kept.toUtf8());
            if (!written) return {written, MimeAppsList()};
        }
    }
    const QString entry = ApplicationsFolder() + id;
    if (::unlink(QFile::encodeName(entry).constData()) != 0 && errno != ENOENT)
        return {WriteResult::Failed(errno), entry};
    return {{}, MimeAppsList()};
}
