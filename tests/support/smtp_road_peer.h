// The provider's SMTP server for the roads out: aiosmtpd on a loopback port
// of its own (tests/proxy/send/peers/smtp_road_peer.py), which keeps every
// mail and its envelope in a folder; in mode "gate" the test holds its
// answers to the mails' ends.
#pragma once

#include "platform/event_wait.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

namespace kivotest {

inline const QString kDebianPython3 = QStringLiteral("/usr/bin/python3");

// The provider's SMTP server (tests/proxy/send/peers/smtp_road_peer.py).
class SmtpPeer {
public:
    explicit SmtpPeer(const QString& mode) {
        process_.start(kDebianPython3, {QStringLiteral(KIVO_SOURCE_DIR "/tests/proxy/send/peers/smtp_road_peer.py"),
                                        dir_.path(), mode});
        if (!process_.waitForStarted(5000)) return;
        EventWait::until([&] { return process_.canReadLine() || process_.state() == QProcess::NotRunning; }, 60000);
        const QByteArray line = process_.readLine().trimmed();
        if (line.startsWith("PORT ")) port_ = line.mid(5).toInt();
    }
    ~SmtpPeer() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000)) process_.kill();
    }
    int port() const { return port_; }
    int received() const { return QDir(dir_.path()).entryList({QStringLiteral("*.eml")}, QDir::Files).size(); }
    QByteArray mail(int n) const { return file(QStringLiteral("mail-%1.eml").arg(n)); }
    // The sender and the recipients, one a line.
    QStringList envelope(int n) const {
        return QString::fromUtf8(file(QStringLiteral("mail-%1.env").arg(n))).split(u'\n', Qt::SkipEmptyParts);
    }
    QString folder() const { return dir_.path(); }
    // The MAIL FROM commands taken so far.
    int begun() const { return int(file(QStringLiteral("begun")).count('\n')); }
    // How many taken mails carry each Message-ID header.
    QMap<QByteArray, int> messageIds() const {
        QMap<QByteArray, int> ids;
        static const QRegularExpression id(QStringLiteral("^Message-ID: *(<[^>]*>)"),
                                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
        for (const QString& name : files(QStringLiteral("*.eml"))) {
            const QByteArray text = file(name);
            const QRegularExpressionMatch m = id.match(QString::fromLatin1(text.left(text.indexOf("\r\n\r\n"))));
            if (m.hasMatch()) ++ids[m.captured(1).toLatin1()];
        }
        return ids;
    }

    // Mode "gate": from now on no mail's end is answered but for the next
    // `passing` ones, until release().
    void hold(int passing = 0) const {
        QFile f(dir_.path() + QStringLiteral("/hold"));
        if (f.open(QIODevice::WriteOnly)) f.write(QByteArray::number(passing));
    }
    void release() const { QFile::remove(dir_.path() + QStringLiteral("/hold")); }
    // The next mail whose data holds these bytes is refused after its data,
    // once.
    void refuseOnce(const QByteArray& bytes) const {
        QFile f(dir_.path() + QStringLiteral("/refuse"));
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    }
    // A session waits at a held mail's end.
    bool holding() const { return !files(QStringLiteral("holding-*")).isEmpty(); }
    // A session is answering a mail's end now (it passed the hold).
    bool answering() const { return !files(QStringLiteral("answering-*")).isEmpty(); }
    // The subjects of the mails answered "250", in their order.
    QStringList taken() const {
        return QString::fromUtf8(file(QStringLiteral("taken"))).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    QStringList files(const QString& pattern) const { return QDir(dir_.path()).entryList({pattern}, QDir::Files); }
    QByteArray file(const QString& name) const {
        QFile f(dir_.path() + u'/' + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
};

}  // namespace kivotest
