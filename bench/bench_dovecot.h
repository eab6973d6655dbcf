// Dovecot as the benchmarks' peer: the same mails in a maildir of a private
// configuration (no service runs), searched, resynced and moved by doveadm.
// Run as root, the folder tree is handed to Dovecot's mail user.
#pragma once

#include "bench/bench_regist_floor.h"
#include "foundation/files/base_file_data.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace BenchDovecot {

// Dovecot drops root for this user when the bench runs as root.
constexpr uid_t kMailUser = 65534;

// The process's output lines, or -1 when it failed.
inline int LinesOf(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment = {}) {
    QProcess run;
    if (!environment.isEmpty()) run.setProcessEnvironment(environment);
    run.start(program, arguments);
    if (!run.waitForFinished(1800000) || run.exitStatus() != QProcess::NormalExit) return -1;
    // grep ends 1 when nothing is found.
    if (run.exitCode() > 1) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(program), run.readAllStandardError().constData());
        return -1;
    }
    return int(run.readAllStandardOutput().count('\n'));
}

inline bool Available() { return !QStandardPaths::findExecutable(QStringLiteral("doveadm")).isEmpty(); }

// A maildir of the mails: INBOX and further mail boxes beside it.
class Maildir {
public:
    // folder ends in "/".
    explicit Maildir(const QString& folder) : folder_(folder) { boxFolder(QStringLiteral("INBOX")); }

    // Mail n into the box (INBOX or another name), as read mail.
    void add(const QString& box, int n, const QByteArray& mail) {
        BenchRegist::PlainWrite(boxFolder(box) + QStringLiteral("cur/%1.M%1P1.bench:2,S").arg(n), mail);
    }
    // Mail n into the box as a hard link of a file of the same file system
    // (no second copy of the bytes); false when it cannot be linked.
    bool link(const QString& box, int n, const QString& file) {
        const QString to = boxFolder(box) + QStringLiteral("cur/%1.M%1P1.bench:2,S").arg(n);
        return ::link(QFile::encodeName(file).constData(), QFile::encodeName(to).constData()) == 0;
    }
    // The box's maildir folder (with cur/, new/ and tmp/).
    QString folderOf(const QString& box) { return boxFolder(box); }
    // The configuration written and Dovecot's index of every box built.
    bool ready() {
        const bool root = ::geteuid() == 0;
        QByteArray conf = "mail_location = maildir:" + folder_.toUtf8() + "Maildir\nssl = no\nlog_path = /dev/stderr\n";
        if (root) {
            conf += "mail_uid = " + QByteArray::number(kMailUser) + "\nmail_gid = " + QByteArray::number(kMailUser) + "\n";
            // Dovecot's mail user passes through the bench's folder to the maildir.
            QDir up(folder_);
            up.cdUp();
            ::chmod(QFile::encodeName(up.absolutePath()).constData(), 0711);
            ::chmod(QFile::encodeName(folder_).constData(), 0755);
            QProcess chown;
            chown.start(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("%1:%1").arg(kMailUser),
                                                  folder_ + QStringLiteral("Maildir")});
            if (!chown.waitForFinished(1800000) || chown.exitCode() != 0) return false;
        }
        if (!BaseModule::MyFileWrite(folder_ + QStringLiteral("dovecot.conf"), conf)) return false;
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert(QStringLiteral("USER"), root ? QStringLiteral("nobody") : environment_.value("USER", "bench"));
        environment_.insert(QStringLiteral("HOME"), folder_);
        // The first search of each box builds its index, kept for the timed runs.
        for (const QString& box : boxes_)
            if (search(box, QString()) < 0) return false;
        return true;
    }
    // The mails of the box whose body holds the word (all of them for ""), -1 on failure.
    int search(const QString& box, const QString& word) const {
        QStringList arguments{QStringLiteral("search"), QStringLiteral("mailbox"), box};
        if (!word.isEmpty()) arguments << QStringLiteral("body") << word;
        else arguments << QStringLiteral("all");
        return doveadm(arguments);
    }
    // Any other doveadm command: true when it ran and ended 0.
    bool run(const QStringList& arguments) const { return doveadm(arguments) >= 0; }

private:
    int doveadm(const QStringList& arguments) const {
        return LinesOf(QStandardPaths::findExecutable(QStringLiteral("doveadm")),
                       QStringList{QStringLiteral("-c"), folder_ + QStringLiteral("dovecot.conf")} + arguments,
                       environment_);
    }
    // The box's folder (Maildir++: other boxes are dot folders in the maildir), made when new.
    QString boxFolder(const QString& box) {
        const QString path = folder_ + QStringLiteral("Maildir/") +
                             (box == QStringLiteral("INBOX") ? QString() : QLatin1Char('.') + box + QLatin1Char('/'));
        if (!boxes_.contains(box)) {
            boxes_ << box;
            for (const char* sub : {"cur", "new", "tmp"}) QDir().mkpath(path + QLatin1String(sub));
            if (box != QStringLiteral("INBOX")) BenchRegist::PlainWrite(path + QStringLiteral("maildirfolder"), {});
        }
        return path;
    }

    QString folder_;
    QStringList boxes_;
    QProcessEnvironment environment_;
};

}  // namespace BenchDovecot
