// scripts/run.sh started through sudo, in a checkout of the test's own whose
// install and build steps do nothing and whose staged programs report who
// runs them: the engine that may bind low ports is the caller's alone, and
// the station starts as the caller, not as root.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void Put(const QString& path, const QByteArray& bytes, QFile::Permissions permissions) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    file.setPermissions(permissions);
}

TEST(RunScript, ThroughSudoTheStationIsTheCallersAndItsPortRightTheCallersAlone) {
    if (::getuid() != 0) GTEST_SKIP() << "the run script gives the port right as root only";
    for (const char* tool : {"setcap", "getcap", "runuser"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) GTEST_SKIP() << tool << " is not installed";
    const QString caller = QStringLiteral("nobody");
    const passwd* callerEntry = ::getpwnam("nobody");
    if (!callerEntry) GTEST_SKIP() << "no user nobody";
    const uid_t callerId = callerEntry->pw_uid;

    QTemporaryDir checkout;
    ASSERT_TRUE(checkout.isValid());
    const QString top = checkout.path();
    const auto shared = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                        QFile::ReadOther | QFile::ExeOther;
    QFile::setPermissions(top, shared);
    QFile script(QStringLiteral(KIVO_SOURCE_DIR "/scripts/run.sh"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    Put(top + "/scripts/run.sh", script.readAll(), shared);
    Put(top + "/scripts/install-deps.sh", "exit 0\n", shared);
    Put(top + "/scripts/build.sh", "exit 0\n", shared);
    // A staged engine (a real binary, as the port right wants one) and a main
    // program that writes down who runs it.
    QDir().mkpath(top + "/build/station");
    ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("true")), top + "/build/station/KivoSock"));
    QFile::setPermissions(top + "/build/station/KivoSock", shared);
    const QString report = top + "/report";
    Put(report, "", QFile::Permissions(0x6666));
    Put(top + "/build/station/KivoMail",
        ("#!/bin/sh\nprintf '%s %s\\n' \"$(id -un)\" \"$HOME\" > " + report + "\n").toUtf8(), shared);

    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SUDO_USER"), caller);
    env.remove(QStringLiteral("KIVO_PROGRAM_FOLDER"));
    run.setProcessEnvironment(env);
    run.start(QStringLiteral("bash"), {top + "/scripts/run.sh"});
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();

    QFile written(report);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString who = QString::fromUtf8(written.readAll()).trimmed();
    EXPECT_TRUE(who.startsWith(caller + QLatin1Char(' '))) << "the station ran as " << who.toStdString();
    EXPECT_FALSE(who.endsWith(QStringLiteral(" /root"))) << "with root's home";

    const QByteArray engine = QFile::encodeName(top + "/build/station/KivoSock");
    struct stat st {};
    ASSERT_EQ(::stat(engine.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "others may run the engine that binds low ports";
    EXPECT_EQ(st.st_uid, callerId) << "the engine is not the caller's";
    QProcess getcap;
    getcap.start(QStringLiteral("getcap"), {QString::fromLocal8Bit(engine)});
    ASSERT_TRUE(getcap.waitForFinished(10000));
    EXPECT_TRUE(getcap.readAllStandardOutput().contains("cap_net_bind_service")) << "the engine lost its port right";
}

}  // namespace
