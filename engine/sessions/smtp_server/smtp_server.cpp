#include "engine/sessions/smtp_server/smtp_server.h"

#include "engine/session_context.h"
#include "engine/sessions/smtp_server/smtp_server_dialogue.h"
#include "engine/sessions/smtp_server/smtp_server_texts.h"
#include "engine/transport/command_text.h"
#include "engine/transport/net_connection.h"
#include "engine/transport/net_listener.h"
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

// Stores the mail text and asks the main program to take it. False when the
// text could not be stored (nothing is left behind then).
bool receiveMail(SessionContext& c, NetConnection& net, const SmtpServerDialogue::Session& s,
                 const QByteArray& lineEnd, bool& taken, QString& failure) {
    SessionRecord& r = c.record();
    const QString path = TempWorkFile::Create(r.workFolder, TempPrefix);
    if (path.isEmpty()) {
        failure = TransportTexts::FileWriteError;
        return false;
    }
    QByteArray status;
    qint64 size = 0;
    if (!net.readBodyToFile(path, false, lineEnd, status, size)) {
        failure = net.failure();
        return false;
    }
    if (!writeRecipients(path, s.recipients)) {
        QFile::remove(path);
        failure = RecipientFileError;
        return false;
    }
    r.accountName = s.sender;
    const bool answered = c.request(SmtpServerDialogue::ReceivedNote(r.sockNo, s, path));
    taken = answered && r.answerResult == 1;
    // Unanswered, the mail is refused and the main program never learns of
    // its files: they go here. An answered one is the main program's.
    if (!answered) {
        QFile::remove(path);
        QFile::remove(path + RecipientFileSuffix);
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
            bool taken = false;
            QString failure;
            if (!receiveMail(c, net, s, lineEnd, taken, failure)) return {true, failure};
            answer = SmtpServerDialogue::MailTextAnswer(s, taken);
        } else {
            QByteArray line;
            if (!net.readLine(line, lineEnd)) return {true, net.failure()};
            if (s.state == SmtpServerDialogue::Greeted) lineEnd = CommandText::LineEndOf(line);
            c.log(TrafficText::Of('R', line));
            answer = SmtpServerDialogue::Answer(s, line, r.host);
        }
        if (!net.send(Cp932::encode(answer))) return {true, net.failure()};
        if (s.state == SmtpServerDialogue::Finished) {
            c.log(Done);
            return {};
        }
    }
}

}  // namespace SmtpServer
