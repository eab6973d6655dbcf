/*
 * Answers an SMTP client one command line at a time, carrying everything between calls in the
 * caller's session. Answer cuts the line, then the state picks the handler: greeted until HELO
 * arrives, inMail from then on. After DATA the caller has to collect the mail text itself and
 * report through MailTextAnswer or MailTooLargeAnswer, which open the session for the next mail.
 */
#include "engine/sessions/smtp_server/smtp_server_dialogue.h"

#include "engine/sessions/smtp_server/smtp_server_texts.h"
#include "engine/transport/command_text.h"
#include "foundation/channel/sock_protocol.h"
#include "platform/cp932.h"

using namespace SmtpServerTexts;

namespace SmtpServerDialogue {

namespace {

// Verbs are told by their first four letters, case ignored.
bool is(const QByteArray& verb, const char* name) { return CommandText::HasVerb(verb, name); }

QString text(const QByteArray& bytes) { return Cp932::decode(bytes); }

QString greeted(Session& s, const QByteArray& command, const QString& peer) {
    const QByteArray verb = CommandText::SplitVerb(command).verb;
    if (is(verb, "HELO")) {
        s.state = Ready;
        return Hello.arg(peer);
    }
    // The state stays Greeted, so a client refused here can fall back to HELO on the same
    // connection.
    if (is(verb, "EHLO")) return EhloRefused;
    s.state = Finished;
    return Closing.arg(peer);
}

QString inMail(Session& s, const QByteArray& command, const QString& peer) {
    // RSET and a finished mail only set Ready; the old envelope is dropped here, by whichever
    // command comes next.
    if (s.state == Ready) s.mailFromSeen = false;
    const QByteArray verb = CommandText::SplitVerb(command).verb;
    if (is(verb, "RSET")) {
        s.state = Ready;
        return Ok;
    }
    if (is(verb, "QUIT")) {
        s.state = Finished;
        return Closing.arg(peer);
    }
    if (is(verb, "NOOP")) {
        s.state = Envelope;
        return Ok;
    }
    // The client's words go into channel lines: an argument that could
    // pass for a field or line of its own is refused.
    const QString argument = text(CommandText::SplitVerb(command).rest);
    const bool badArgument = SockProtocol::HoldsFieldBreak(argument);
    // RSET, QUIT and NOOP are handled above, so they work without a sender; RCPT or DATA before
    // MAIL ends the session.
    if (!s.mailFromSeen) {
        if (!is(verb, "MAIL")) {
            s.state = Finished;
            return Closing.arg(peer);
        }
        if (badArgument) return BadArgument;
        // Asked before the sender is stored, so a refusal leaves mailFromSeen false and the client
        // may try MAIL again.
        if (s.maySend && !s.maySend()) {
            s.senderRefused = true;
            return NotAllowed.arg(s.account);
        }
        s.sender = text(CommandText::AddressIn(CommandText::SplitVerb(command).rest));
        s.recipients.clear();
        s.mailFromSeen = true;
        s.state = Envelope;
        return SenderOk.arg(s.sender);
    }
    if (is(verb, "RCPT")) {
        if (badArgument) return BadArgument;
        s.state = Envelope;
        // The hundredth recipient is stored; the next gets 452, and the envelope stays usable with
        // those already taken.
        if (s.recipients.size() >= kMaxRecipients) return TooManyRecipients;
        const QString recipient = text(CommandText::AddressIn(CommandText::SplitVerb(command).rest));
        s.recipients << recipient;
        return RecipientOk.arg(recipient);
    }
    if (is(verb, "DATA")) {
        s.state = MailText;
        return DataGo;
    }
    if (is(verb, "VRFY")) {
        s.state = Envelope;
        return Vrfy;
    }
    if (is(verb, "EXPN")) {
        s.state = Envelope;
        return Expn;
    }
    // A second MAIL in an open envelope also ends here, as MAIL is matched only while mailFromSeen
    // is false.
    s.state = Finished;
    return Unknown.arg(text(verb));
}

}  // namespace

QString Answer(Session& session, const QByteArray& command, const QString& peer) {
    const QByteArray cut = CommandText::CutAtLineEnd(command);
    switch (session.state) {
    case Greeted: return greeted(session, cut, peer);
    case Ready:
    case Envelope: return inMail(session, cut, peer);
    // MailText lands here too: while it is set, the next bytes are mail text and not a command.
    default: return Syntax;
    }
}

QStringList ReceivedNote(int sockNo, const Session& session, const QString& path) {
    return {SockProtocol::RECVNote, QString::number(sockNo), session.sender, path};
}

QString MailTextAnswer(Session& session, bool taken) {
    session.state = Ready;
    return taken ? Received : RegistNg;
}

QString MailTooLargeAnswer(Session& session, int maxBytes) {
    session.state = Ready;
    return TooLarge.arg(maxBytes);
}

}  // namespace SmtpServerDialogue
