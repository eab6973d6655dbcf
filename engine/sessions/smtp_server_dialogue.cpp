/*
 * Runs the server side of an SMTP dialogue without touching the network: a command line goes in,
 * the answer text comes out, and the session's state moves on. Answer strips the line end and
 * hands the command to greeted or inMail by state. Once DATA has set MailText, commands get a
 * syntax error until MailTextAnswer puts the session back to Ready. The small parsers at the end
 * split a command into verb, argument and bracketed address.
 */
#include "engine/sessions/smtp_server_dialogue.h"

#include "engine/sessions/smtp_texts.h"
#include "platform/cp932.h"

using namespace SmtpTexts;

namespace SmtpServerDialogue {

namespace {

// Verbs are told by their first four letters, case ignored.
bool is(const QByteArray& verb, const char* name) {
    // The size check keeps a short word such as "MAI" from matching; letters past the fourth are
    // ignored, so "MAILX" passes as MAIL.
    return verb.size() >= 4 && qstrnicmp(verb.constData(), name, 4) == 0;
}

QString text(const QByteArray& bytes) { return Cp932::decode(bytes); }

QString greeted(Session& s, const QByteArray& command, const QString& peer) {
    const QByteArray verb = VerbOf(command);
    if (is(verb, "HELO")) {
        s.state = Ready;
        return AnswerHello.arg(peer);
    }
    // No state change: the client may still send HELO.
    if (is(verb, "EHLO")) return AnswerEhlo;
    s.state = Finished;
    return AnswerClosing.arg(peer);
}

QString inMail(Session& s, const QByteArray& command, const QString& peer) {
    // The envelope of the previous mail or of a reset ends at the first command after Ready, so a
    // new MAIL is needed before RCPT or DATA.
    if (s.state == Ready) s.mailFromSeen = false;
    const QByteArray verb = VerbOf(command);
    if (is(verb, "RSET")) {
        s.state = Ready;
        return AnswerOk;
    }
    if (is(verb, "QUIT")) {
        s.state = Finished;
        return AnswerClosing.arg(peer);
    }
    if (is(verb, "NOOP")) {
        s.state = Envelope;
        return AnswerOk;
    }
    if (!s.mailFromSeen) {
        if (!is(verb, "MAIL")) {
            s.state = Finished;
            return AnswerClosing.arg(peer);
        }
        s.sender = text(AddressOf(RestOf(command)));
        // Recipients are emptied only here, so they outlast the mail they belonged to until the
        // next MAIL.
        s.recipients.clear();
        s.mailFromSeen = true;
        s.state = Envelope;
        return AnswerSender.arg(s.sender);
    }
    if (is(verb, "RCPT")) {
        const QString recipient = text(AddressOf(RestOf(command)));
        s.recipients << recipient;
        s.state = Envelope;
        return AnswerRecipient.arg(recipient);
    }
    if (is(verb, "DATA")) {
        s.state = MailText;
        return AnswerData;
    }
    if (is(verb, "VRFY")) {
        s.state = Envelope;
        return AnswerVrfy;
    }
    if (is(verb, "EXPN")) {
        s.state = Envelope;
        return AnswerExpn;
    }
    s.state = Finished;
    return AnswerUnknown.arg(text(verb));
}

}  // namespace

QString Answer(Session& session, const QByteArray& command, const QString& peer) {
    const QByteArray cut = CommandCut(command);
    switch (session.state) {
    case Greeted: return greeted(session, cut, peer);
    case Ready:
    case Envelope: return inMail(session, cut, peer);
    default: return AnswerSyntax;
    }
}

// Taken or not, the session returns to Ready, and the client can go on with another mail.
QString MailTextAnswer(Session& session, bool taken) {
    session.state = Ready;
    return taken ? AnswerReceived : AnswerRegistNg;
}

QByteArray CommandCut(const QByteArray& line) {
    qsizetype end = 0;
    while (end < line.size() && line[end] != '\r' && line[end] != '\n') ++end;
    return line.left(end);
}

QByteArray VerbOf(const QByteArray& command) {
    const qsizetype blank = command.indexOf(' ');
    return blank < 0 ? command : command.left(blank);
}

// Splits at the first blank, as VerbOf does: "MAIL FROM:<a@b>" gives "FROM:<a@b>"; without a blank
// the argument is empty.
QByteArray RestOf(const QByteArray& command) {
    const qsizetype blank = command.indexOf(' ');
    return blank < 0 ? QByteArray() : command.mid(blank + 1);
}

// In "FROM:<a@b>" the brackets stand at 5 and 9, so three bytes from 6 are taken. A missing
// bracket gives an empty result, just as "<>" does.
QByteArray AddressOf(const QByteArray& text) {
    const qsizetype open = text.indexOf('<');
    if (open < 0) return {};
    const qsizetype close = text.indexOf('>', open + 1);
    return close < 0 ? QByteArray() : text.mid(open + 1, close - open - 1);
}

}  // namespace SmtpServerDialogue
