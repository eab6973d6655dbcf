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
#include "foundation/channel/engine_file_path.h"
#include "foundation/channel/sock_protocol.h"
#include "foundation/files/plain_file_name.h"
#include "platform/cp932.h"
#include "platform/no_replace_file.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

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

struct HandedIn {
    MailOutcome outcome = MailOutcome::Refused;
    QString path;  // the stored mail text; empty when too large
};

// The mail is kept: the main program's copy becomes the stored mail of the
// id it answered, right before the client hears 250. Moved, it can no
// longer be taken back; taken back first, it cannot be moved. Its envelope
// goes into place first, so a mail in place always has it. No id: the same
// mail waits to be sent already.
bool keep(const QString& path, const QString& msid) {
    if (msid.isEmpty()) return true;
    if (!PlainFileName::IsMailId(msid) || msid.startsWith(u'.')) return false;
    const QString copy = EngineFilePath::FilingCopyOf(path);
    const QString target = QFileInfo(path).path() + u'/' + msid;
    const QByteArray envelope = QFile::encodeName(copy + RecipientFileSuffix);
    if (::access(envelope.constData(), F_OK) == 0 &&
        ::rename(envelope.constData(), QFile::encodeName(target + RecipientFileSuffix).constData()) != 0)
        return false;
    return NoReplaceFile::move(copy, target) == 0;
}

// Stores the mail text and has the main program file it. False when the
// text could not be stored (nothing is left behind then).
bool receiveMail(SessionContext& c, NetConnection& net, const SmtpServerDialogue::Session& s,
                 const QByteArray& lineEnd, HandedIn& mail, QString& failure) {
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
        mail.outcome = MailOutcome::TooLarge;
        return true;
    }
    if (!writeRecipients(path, s.recipients)) {
        QFile::remove(path);
        failure = RecipientFileError;
        return false;
    }
    mail.path = path;
    r.accountName = s.sender;
    const bool answered =
        c.requestFiling(SmtpServerDialogue::ReceivedNote(r.sockNo, s, path), LocalMailLimits::FilingWaitMs());
    if (!answered) {
        c.log(FilingUnanswered);
    } else if (r.answerResult == 1) {
        if (keep(path, r.msid)) mail.outcome = MailOutcome::Taken;
        else c.log(FilingNotPlaced);
    }
    return true;
}

// Once the client has its answer: the engine's files of the mail go, and
// the main program hears the hand-in ended, so it settles its filing.
void handInDone(SessionContext& c, const HandedIn& mail) {
    if (mail.path.isEmpty()) return;
    QFile::remove(mail.path + RecipientFileSuffix);
    QFile::remove(mail.path);
    const bool taken = mail.outcome == MailOutcome::Taken;
    c.send(SockProtocol::Line({SockProtocol::RECVEnd, QString::number(c.record().sockNo), mail.path,
                               taken ? SockProtocol::Ok : SockProtocol::Ng}));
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
        if (s.state == SmtpServerDialogue::MailText) {
            HandedIn mail;
            QString failure;
            if (!receiveMail(c, net, s, lineEnd, mail, failure)) return {true, failure};
            const QString answer = mail.outcome == MailOutcome::TooLarge
                                       ? SmtpServerDialogue::MailTooLargeAnswer(s, LocalMailLimits::MaxBytes())
                                       : SmtpServerDialogue::MailTextAnswer(s, mail.outcome == MailOutcome::Taken);
            const bool sent = net.send(Cp932::encode(answer));
            handInDone(c, mail);
            if (!sent) return {true, net.failure()};
            continue;
        }
        QByteArray line;
        if (!net.readLine(line, lineEnd)) return {true, net.failure()};
        if (s.state == SmtpServerDialogue::Greeted) lineEnd = CommandText::LineEndOf(line);
        c.log(TrafficText::Of('R', line));
        const QString answer = SmtpServerDialogue::Answer(s, line, r.host);
        if (s.senderRefused) {
            s.senderRefused = false;
            c.log(SenderRefused.arg(s.account));
        }
        if (!net.send(Cp932::encode(answer))) return {true, net.failure()};
        if (s.state == SmtpServerDialogue::Finished) {
            c.log(Done);
            return {};
        }
    }
}

}  // namespace SmtpServer
