// The send session's course through its script as pure logic: which script
// line, body or sign-off follows each positive reply. The script is the
// main program's: "Helo ..." first, then per mail "MAIL FROM:<...>", a
// "RCPT TO:<...>" per recipient, an empty item, "DATA" and the mail's MSID.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class SmtpClientFlow {
public:
    enum State : int {
        Connecting = 0,
        Greeting = 1,
        AfterRset = 10,
        AfterHelo = 12,
        Envelope = 14,      // reply to MAIL FROM or a RCPT TO
        RecipientsEnded = 16,
        AfterData = 18,
        AfterMailText = 20,
        AfterQuit = 24,
        Finished = 99,
        Refused = 100,
    };

    struct Step {
        enum Kind { SendLine, SendBody, Finish } kind = Finish;
        QByteArray line;        // SendLine: the command with CR LF
        QString msid;           // SendBody: the mail; SendLine: the mail to report first
        bool reportSent = false;  // SendLine: the server took the mail named by msid
    };

    explicit SmtpClientFlow(QStringList script) : script_(std::move(script)) {}

    int state() const { return state_; }
    void connected() { state_ = Greeting; }
    // "3" is the positive answer to DATA, "2" to everything else.
    bool accepts(const QByteArray& reply) const;
    void refused() { state_ = Refused; }
    // What follows a positive reply.
    Step next();
    // Whether the body named by the last SendBody went out whole.
    void bodyDone(bool sent) { bodySent_ = sent; }
    // The reply is the server's taking of the mail whose end line went out.
    bool takesMail(const QByteArray& reply) const { return state_ == AfterMailText && bodySent_ && accepts(reply); }
    // The mail of the last SendBody.
    const QString& mailInHand() const { return msid_; }

private:
    // The next script item; empty when the item is empty or the script ended.
    QString take();
    bool itemsLeft() const { return position_ < script_.size(); }
    Step line(const QByteArray& command, int state);

    QStringList script_;
    qsizetype position_ = 0;
    int state_ = Connecting;
    QString msid_;
    bool bodySent_ = false;
};
