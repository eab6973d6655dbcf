// The local SMTP server's side of the dialogue as pure logic: which answer a
// command gets in each state and what the envelope of the mail holds. The
// session feeds it the lines it reads and sends what it answers.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace SmtpServerDialogue {

// The recipients one mail takes (RFC 5321 4.5.3.1.8 asks for at least 100);
// each RCPT beyond is answered 452 and the client sends to the rest in
// another mail.
constexpr int kMaxRecipients = 100;

enum State : int {
    Greeted = 2,     // greeting sent, HELO awaited
    Ready = 6,       // ready for a mail; the next command clears the MAIL FROM mark
    Envelope = 8,    // inside a mail's envelope
    MailText = 14,   // DATA accepted, the mail text comes next
    Finished = 99,
};

struct Session {
    int state = Greeted;
    bool mailFromSeen = false;
    QString sender;          // from MAIL FROM
    QStringList recipients;  // from RCPT TO, handed over beside the mail
    // Asked at each MAIL FROM: whether this client may hand in mail now
    // (unset: it may). A refused MAIL gets a 550 naming `account`, sets
    // `senderRefused` and leaves the session ready for the next command.
    std::function<bool()> maySend;
    QString account;
    bool senderRefused = false;
};

// The answer to one command line as read (anything from its first CR or LF
// on is ignored); moves the session to its next state. peer is the client's
// dotted address, named in the greetings.
QString Answer(Session& session, const QByteArray& command, const QString& peer);

// The fields of the request that hands the stored mail at path to the main
// program.
QStringList ReceivedNote(int sockNo, const Session& session, const QString& path);

// The answer once the mail text is stored and the main program has (or has
// not) taken it; the next mail needs a new MAIL FROM.
QString MailTextAnswer(Session& session, bool taken);
// The answer to a mail text larger than maxBytes, neither stored nor filed.
QString MailTooLargeAnswer(Session& session, int maxBytes);

}  // namespace SmtpServerDialogue
