// A real POP3 server for tests: Debian's Dovecot started on a loopback port
// of its own with a configuration, a passwd-file and maildirs in a temporary
// folder, APOP enabled. Stopped when the object ends. Dovecot runs as root
// only (it switches to its own users), so tests skip without root.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace kivotest {

class DovecotServer {
public:
    DovecotServer();
    ~DovecotServer();
    DovecotServer(const DovecotServer&) = delete;
    DovecotServer& operator=(const DovecotServer&) = delete;

    // Why the server cannot run here (not root, not installed); empty when it can.
    static QString unavailableReason();

    // Before start(): a user and its password (stored plain, so APOP works,
    // or hashed, so only USER and PASS do), and mails in its maildir
    // (delivered as new mail, in the order added).
    void addUser(const QString& name, const QString& password, bool hashed = false);
    void addMail(const QString& user, const QByteArray& mail);

    bool start();
    void stop();
    int port() const { return port_; }
    // The mails still in the user's maildir (new and cur), as the files hold them.
    QList<QByteArray> mailsOf(const QString& user) const;
    // How many mails are still there, without reading them: for waits that
    // ask again and again while a large mail is on the server.
    int mailCountOf(const QString& user) const;
    QString log() const;

private:
    QString maildir(const QString& user) const;

    QString root_;  // readable by Dovecot's own users, unlike the test's folder
    int port_ = 0;
    int mails_ = 0;
    QProcess process_;
};

}  // namespace kivotest
