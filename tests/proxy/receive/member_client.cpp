#include "tests/proxy/receive/member_client.h"

#include "platform/event_wait.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace kivotest {

namespace {

const QString kClients = QStringLiteral(KIVO_SOURCE_DIR "/tests/proxy/local_servers/fixtures/local_clients.py");
constexpr int kClientMs = 120000;

// Looks in /usr/bin only, whatever PATH holds, and gives an empty string when the tool is missing.
QString DebianTool(const QString& name) {
    return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/bin")});
}

}  // namespace

MemberClient::MemberClient(Kind kind, int pop3Port, const QString& user, const QString& password)
    : kind_(kind), port_(pop3Port), user_(user), password_(password) {
    python_ = DebianTool(QStringLiteral("python3"));
    if (kind_ == Kind::Fetchmail) fetchmail_ = DebianTool(QStringLiteral("fetchmail"));
    // The client finds its tools; the station's programs do not.
    environment_ = QProcessEnvironment::systemEnvironment();
    environment_.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
}

QString MemberClient::unavailableReason() const {
    if (!out_.isValid() || !work_.isValid()) return QStringLiteral("no temporary folder for the client");
    const bool fetchmail = kind_ == Kind::Fetchmail;
    // Only the tool of the chosen kind matters: a fetchmail client is usable without python3.
    if ((fetchmail ? fetchmail_ : python_).isEmpty())
        return fetchmail ? QStringLiteral("fetchmail is not installed") : QStringLiteral("python3 is not installed");
    return QString();
}

// True means that at least one mail was taken. The checks are EXPECTs because an ASSERT cannot be
// used in a function that returns a value.
bool MemberClient::take() {
    QProcess client;
    client.setProcessEnvironment(environment_);
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (kind_ == Kind::Fetchmail) {
        const QString rc = work_.filePath(QStringLiteral("fetchmailrc"));
        QFile rcFile(rc);
        EXPECT_TRUE(rcFile.open(QIODevice::WriteOnly));
        // User and password go in through one arg() call, so a "%3" inside the user name is not
        // replaced by the password.
        rcFile.write(QStringLiteral("poll 127.0.0.1 protocol pop3 port %1 user %2 password %3 sslproto ''\n")
                         .arg(port_)
                         .arg(user_, password_)
                         .toUtf8());
        rcFile.close();
        // fetchmail refuses a control file that other users can access.
        rcFile.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        // The pid and id files sit in the work folder, apart from any other fetchmail of this
        // user. Each delivered mail is appended to one mbox file, so later runs add to it.
        client.start(fetchmail_, {"-f", rc, "--nosyslog", "--invisible", "--pidfile", work_.filePath("pid"),
                                  "--idfile", work_.filePath("ids"), "--mda",
                                  QStringLiteral("/bin/sh -c 'cat >> %1'").arg(out_.filePath("mbox"))});
    } else {
        client.start(python_, {kClients, "take", QString::number(port_), user_, password_, out_.path()});
    }
    EXPECT_TRUE(EventWait::until([&] { return client.state() == QProcess::NotRunning; }, kClientMs));
    const QString said = QString::fromUtf8(client.readAllStandardOutput()).trimmed();
    // fetchmail: 0 when it took mail, 1 when there was none.
    if (kind_ == Kind::Fetchmail) {
        EXPECT_LE(client.exitCode(), 1) << said.toStdString();
        return client.exitCode() == 0;
    }
    EXPECT_EQ(client.exitCode(), 0) << said.toStdString();
    // The script's output is read as a number; text that is no number counts as 0 and gives false.
    return said.toInt() > 0;
}

QMap<QString, int> MemberClient::held() const {
    QByteArray all;
    for (const QString& name : QDir(out_.path()).entryList(QDir::Files)) {
        QFile file(out_.filePath(name));
        // The added newline lets a header at the start of the next file still match at a line
        // start.
        if (file.open(QIODevice::ReadOnly)) all += file.readAll() + "\n";
    }
    QMap<QString, int> held;
    static const QRegularExpression id(QStringLiteral("^Message-ID: <([^>]*)>"), QRegularExpression::MultilineOption);
    // A mail received twice shows as 2 under its id, which is how duplicates can be seen.
    for (auto it = id.globalMatch(QString::fromLatin1(all)); it.hasNext();) ++held[it.next().captured(1)];
    return held;
}

}  // namespace kivotest
