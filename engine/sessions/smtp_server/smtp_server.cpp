#include "engine/sessions/smtp_server/smtp_server.h"

#include "engine/session_context.h"
#include "engine/sessions/smtp_server/local_mail_limits.h"
#include "engine/sessions/smtp_server/sending_holds.h"
#include "engine/sessions/smtp_server/smtp_server_dialogue.h"
#include "engine/sessions/smtp_server/smtp_server_texts.h"
#include "engine/transport/command_text.h"
#include "engine/transport/net_connection.h"
#include "engine/transport/net_listener.h"
#include "engine/transport/peer_account.h"
#include "engine/transport/temp_work_file.h"
#include "engine/transport/traffic_text.h"
#include "engine/transport/transport_texts.h"
#include "platform/cp932.h"

#include <QFile>

namespace SmtpServer {

using namespace SmtpServerTexts;

namespace {

// The envelope recipients beside the mail, one a CR LF line, so that blind
// copies reach the main program although the mail text does not name them.
bool writeRecipients(const QString& mailPath, const QStringList& recipients) {
    QByteArray bytes;
    for (const QString& address : recipients) bytes += Cp932::encode(address) + "\r\n";
    QFile file(mailPath + RecipientFileSuffix);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    if (!written) file.remove();
    return written;
}

// What became of a mail text.
enum class MailOutcome { Taken, Refused, TooLarge };

// Stores the mail text and asks the main program to take it. False when the
// text could not be stored (nothing is left behind then).
bool receiveMail(SessionContext& c, NetConnection& net, const SmtpServerDialogue::Session& s,
                 const QByteArray& lineEnd, MailOutcome& received, QString& failure) {
    SessionRecord& r = c.record();
    const QString path = TempWorkFile::Create(r.workFolder, TempPrefix);
    if (path.isEmpty()) {
        failure = TransportTexts::FileWriteError;
        return false;
    }
    QByteArray status;
    qint64 size = 0;
    if (!net.readBodyToFile(path, false, lineEnd, status, size, LocalMailLimits::MaxBytes())) {
        failure = net.failure();
        return false;
    }
    if (net.overLimit()) {
        c.log(MailTooLarge.arg(LocalMailLimits::MaxBytes()));
        received = MailOutcome::TooLarge;
        return true;
    }
    const QString recipientFile = path + RecipientFileSuffix;
    if (!writeRecipients(path, s.recipients)) {
        QFile::remove(path);
        failure = RecipientFileError;
        return false;
    }
    r.accountName = s.sender;
    // Whoever removes the mail file first decides: the main program when it
    // files the mail, the session when it gives up waiting. A mail refused
    // to the client is thus never filed, nor ever sent.
    const SessionContext::Filing filing = c.requestFiling(
        SmtpServerDialogue::ReceivedNote(r.sockNo, s, path), LocalMailLimits::FilingWaitMs(),
        [&path] { return QFile::remove(path); });
    const bool taken = filing == SessionContext::Filing::KeptByMain ||
                       (filing == SessionContext::Filing::Answered && r.answerResult == 1);
    received = taken ? MailOutcome::Taken : MailOutcome::Refused;
    if (filing == SessionContext::Filing::TakenBack) c.log(FilingTakenBack);
    // A refused mail's files are left to us; a filed one's are the main program's.
    if (!taken) {
        QFile::remove(path);
        QFile::remove(recipientFile);
    }
    return true;
}

}  // namespace

SessionOutcome Run(SessionContext& c) {
    return NetListener::Serve(c, "smtp", 25, 'S', Cp932::encode(NoPlace), Serve);
}

SessionOutcome Serve(SessionContext& c, NetConnection& net) {
    const SessionRecord& r = c.record();
    c.log(Started);
    SmtpServerDialogue::Session s;
    // Mail is taken only from the station's own local account and from one
    // whose POP-before-SMTP login still holds.
    s.account = PeerAccount::Name(r.peerAccount);
    s.maySend = [&c, account = r.peerAccount] {
        return c.sendingHolds().maySend(account, SendingHolds::Clock::now());
    };
    if (!net.send(Cp932::encode(Greeting))) return {true, net.failure()};
    QByteArray lineEnd;
    for (;;) {
        // Until its HELO the client has what is left of its greeting time.
        const bool greeted = s.state != SmtpServerDialogue::Greeted;
        if (!NetListener::LimitToLoginTime(net, r, greeted)) return {true, GreetingTimedOut};
        switch (net.waitForData()) {
        case NetConnection::Event::Failed: return {true, net.timedOut() && !greeted ? GreetingTimedOut : net.failure()};
        case NetConnection::Event::PeerClosed: c.log(TransportTexts::CloseOk); return {};
        case NetConnection::Event::Data: break;
        }
        QString answer;
        if (s.state == SmtpServerDialogue::MailText) {
            MailOutcome received = MailOutcome::Refused;
            QString failure;
            if (!receiveMail(c, net, s, lineEnd, received, failure)) return {true, failure};
            answer = received == MailOutcome::TooLarge
                         ? SmtpServerDialogue::MailTooLargeAnswer(s, LocalMailLimits::MaxBytes())
                         : SmtpServerDialogue::MailTextAnswer(s, received == MailOutcome::Taken);
        } else {
            QByteArray line;
            if (!net.readLine(line, lineEnd)) return {true, net.failure()};
            if (s.state == SmtpServerDialogue::Greeted) lineEnd = CommandText::LineEndOf(line);
            c.log(TrafficText::Of('R', line));
            answer = SmtpServerDialogue::Answer(s, line, r.host);
            if (s.senderRefused) {
                s.senderRefused = false;
                c.log(SenderRefused.arg(s.account));
            }
        }
        if (!net.send(Cp932::encode(answer))) return {true, net.failure()};
        if (s.state == SmtpServerDialogue::Finished) {
            c.log(Done);
            return {};
        }
    }
}

}  // namespace SmtpServer
