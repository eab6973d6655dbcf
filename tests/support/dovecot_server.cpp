/*
 * Runs a private Dovecot POP3 server on loopback, with its configuration, users, mails and log in
 * one temporary folder that lives as long as the object. The constructor makes the folder, addUser
 * and addMail fill it, and start writes the configuration and waits for the port. A user must be
 * added before mail is, since addUser makes the Maildir folders. stop ends only the process, so
 * users, mails and port carry over to another start; the destructor removes the folder. The
 * reading methods look straight at the files, not through POP3.
 */
#include "tests/support/dovecot_server.h"

#include "tests/support/loopback_port.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <csignal>

#include <grp.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kivotest {

namespace {

const char* kDovecot = "/usr/sbin/dovecot";

// The test runs as root while the configuration has mail handled as user dovecot, so whatever the
// test creates under mail/ must be handed over. Failure is silent: the path just keeps its owner.
void ownForDovecot(const QString& path) {
    const passwd* user = ::getpwnam("dovecot");
    if (!user) return;
    if (::chown(QFile::encodeName(path).constData(), user->pw_uid, user->pw_gid) != 0) return;
}

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

}  // namespace

QString DovecotServer::unavailableReason() {
    if (::geteuid() != 0) return QStringLiteral("Dovecot is started as root only");
    if (!QFile::exists(QString::fromLatin1(kDovecot))) return QStringLiteral("dovecot-pop3d is not installed");
    if (!::getpwnam("dovecot") || !::getpwnam("dovenull")) return QStringLiteral("Dovecot's users are missing");
    return {};
}

DovecotServer::DovecotServer() {
    // mkdtemp writes the chosen name over the X's in this buffer. If it fails, root_ stays empty,
    // which makes start refuse and the destructor remove nothing.
    QByteArray pattern = "/tmp/kivo-dovecot-XXXXXX";
    if (::mkdtemp(pattern.data())) {
        root_ = QString::fromLatin1(pattern) + QLatin1Char('/');
        ::chmod(pattern.constData(), 0755);
        QDir().mkpath(root_ + QStringLiteral("run"));
        QDir().mkpath(root_ + QStringLiteral("state"));
        QDir().mkpath(root_ + QStringLiteral("mail"));
        ownForDovecot(root_ + QStringLiteral("mail"));
    }
}

DovecotServer::~DovecotServer() {
    // The server must be gone before its folder is, as it keeps its log and run files there.
    stop();
    if (!root_.isEmpty()) QDir(root_).removeRecursively();
}

QString DovecotServer::maildir(const QString& user) const {
    return root_ + QStringLiteral("mail/") + user + QStringLiteral("/Maildir/");
}

void DovecotServer::addUser(const QString& name, const QString& password, bool hashed) {
    QString stored = QStringLiteral("{PLAIN}") + password;
    // doveadm prints the hash with its scheme in front, so it can take the place of
    // "{PLAIN}password" as it is. APOP needs the plain password on the server, so a hashed user
    // can log in only with USER and PASS.
    if (hashed) {
        QProcess pw;
        pw.start(QStringLiteral("doveadm"), {QStringLiteral("pw"), QStringLiteral("-s"), QStringLiteral("SHA512-CRYPT"),
                                             QStringLiteral("-p"), password});
        pw.waitForFinished(10000);
        stored = QString::fromUtf8(pw.readAllStandardOutput()).trimmed();
    }
    QFile f(root_ + QStringLiteral("passwd"));
    if (f.open(QIODevice::Append)) f.write((name + QLatin1Char(':') + stored + QLatin1Char('\n')).toUtf8());
    for (const char* sub : {"", "cur", "new", "tmp"}) {
        QDir().mkpath(maildir(name) + QLatin1String(sub));
    }
    // mkpath, run as root, leaves every level it makes owned by root, so the user's folder and
    // Maildir are handed over as well as the three subfolders.
    for (const QString& p : {root_ + QStringLiteral("mail/") + name, root_ + QStringLiteral("mail/") + name + QStringLiteral("/Maildir"),
                             maildir(name) + QStringLiteral("cur"), maildir(name) + QStringLiteral("new"),
                             maildir(name) + QStringLiteral("tmp")})
        ownForDovecot(p);
}

void DovecotServer::addMail(const QString& user, const QByteArray& mail) {
    // Maildir names sort by their time part: the count keeps the order added.
    // The sizes in the name (the file's, and the one with every line ending
    // in CR LF that POP3 reports) spare Dovecot reading the whole mail at
    // login and STAT: for a large mail on a loaded machine that read alone
    // came near the client's network time-out.
    qint64 bareLineFeeds = 0;
    // Counts the line feeds that POP3 will send with an added CR. "a\nb\r\n" has 5 bytes and one
    // bare line feed, so its name ends in "S=5,W=6". The test for i == 0 keeps a leading line feed
    // from looking before the start.
    for (qsizetype i = mail.indexOf('\n'); i >= 0; i = mail.indexOf('\n', i + 1))
        if (i == 0 || mail[i - 1] != '\r') ++bareLineFeeds;
    const QString name = QStringLiteral("%1.M%2P1.kivo,S=%3,W=%4")
                             .arg(1700000000 + mails_)
                             .arg(mails_)
                             .arg(mail.size())
                             .arg(mail.size() + bareLineFeeds);
    // One count serves all users, so no two mails of this server share a name.
    ++mails_;
    const QString path = maildir(user) + QStringLiteral("new/") + name;
    write(path, mail);
    ownForDovecot(path);
}

bool DovecotServer::start() {
    if (root_.isEmpty() || !unavailableReason().isEmpty()) return false;
    // A restart keeps its port, so clients set up for it find it again.
    if (port_ == 0) port_ = FreeLoopbackPort();
    // root_ ends in a slash, so "%1run" is a folder inside it. arg() replaces only numbered places
    // and leaves %u for Dovecot to fill with the login name; mail_location must match what
    // maildir() builds. Port 0 switches the pop3s listener off.
    const QString conf = QStringLiteral(R"(protocols = pop3
listen = 127.0.0.1
base_dir = %1run
state_dir = %1state
log_path = %1dovecot.log
ssl = no
disable_plaintext_auth = no
auth_mechanisms = plain apop
default_login_user = dovenull
default_internal_user = dovecot
first_valid_uid = 100
mail_location = maildir:%1mail/%u/Maildir
passdb {
  driver = passwd-file
  args = %1passwd
}
userdb {
  driver = static
  args = uid=dovecot gid=dovecot home=%1mail/%u
}
service pop3-login {
  inet_listener pop3 {
    address = 127.0.0.1
    port = %2
  }
  inet_listener pop3s {
    port = 0
  }
}
service anvil {
  chroot =
}
)").arg(root_).arg(port_);
    write(root_ + QStringLiteral("dovecot.conf"), conf.toUtf8());
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    process_.setChildProcessModifier([] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The death signal covers only a parent that dies after prctl. If the test was gone
        // already, the child has been passed to process 1 and would never be told, so it leaves
        // here.
        if (::getppid() == 1) ::_exit(127);
    });
    // -F keeps Dovecot in the foreground, so process_ is the server itself, and its process id,
    // terminate and the death signal all reach the right process.
    process_.start(QString::fromLatin1(kDovecot),
                   {QStringLiteral("-F"), QStringLiteral("-c"), root_ + QStringLiteral("dovecot.conf")});
    if (!process_.waitForStarted(10000)) return false;
    // Ready once Dovecot itself listens on the port.
    for (int i = 0; i < 200; ++i) {
        if (process_.state() == QProcess::NotRunning) return false;
        // Asking for the listener's process keeps another program on the same port from passing as
        // ready. 200 rounds of 50 ms give it about 10 seconds.
        if (LoopbackPortListenedBy(port_, process_.processId())) return true;
        QThread::msleep(50);
    }
    return false;
}

void DovecotServer::stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QList<QByteArray> DovecotServer::mailsOf(const QString& user) const {
    QList<QByteArray> mails;
    // Dovecot moves mails from new to cur once a session has seen them, so both are read. Names
    // sort only within each folder: all of cur comes before new, whatever the order added.
    for (const char* sub : {"cur", "new"}) {
        QDir dir(maildir(user) + QLatin1String(sub));
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
            QFile f(dir.filePath(name));
            if (f.open(QIODevice::ReadOnly)) mails << f.readAll();
        }
    }
    return mails;
}

int DovecotServer::mailCountOf(const QString& user) const {
    int count = 0;
    for (const char* sub : {"cur", "new"})
        count += int(QDir(maildir(user) + QLatin1String(sub)).entryList(QDir::Files).size());
    return count;
}

QString DovecotServer::log() const {
    QFile f(root_ + QStringLiteral("dovecot.log"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace kivotest
