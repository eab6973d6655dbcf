/*
 * Turns a flat script and the server's replies into the next SMTP step. The script holds the
 * greeting line, then for each mail the sender, the recipients, an empty item, the data command
 * and the mail's id. The caller tests a reply with accepts() before calling next(), and reports a
 * sent body before the following call.
 */
#include "engine/sessions/smtp_client/smtp_client_flow.h"

#include "engine/sessions/smtp_client/smtp_client_texts.h"
#include "platform/cp932.h"

// The reply to the data command must be a 3xx such as 354; in other states only 2xx counts.
bool SmtpClientFlow::accepts(const QByteArray& reply) const {
    return reply.startsWith(state_ == AfterData ? '3' : '2');
}

// A script that has run out reads like an empty item, so a short script leads to QUIT or Finished.
QString SmtpClientFlow::take() { return itemsLeft() ? script_.at(position_++) : QString(); }

SmtpClientFlow::Step SmtpClientFlow::line(const QByteArray& command, int state) {
    state_ = state;
    Step step;
    step.kind = Step::SendLine;
    step.line = command;
    return step;
}

SmtpClientFlow::Step SmtpClientFlow::next() {
    const auto scriptLine = [](const QString& item) { return Cp932::encode(item) + "\r\n"; };
    switch (state_) {
    case Greeting: {
        const QString helo = take();
        if (helo.isEmpty()) {
            state_ = Finished;  // nothing to send: no QUIT either
            return {};
        }
        return line(scriptLine(helo), AfterHelo);
    }
    case AfterRset:
    case AfterHelo: {
        const QString mailFrom = take();
        if (mailFrom.isEmpty()) return line(SmtpClientTexts::Quit, AfterQuit);
        return line(scriptLine(mailFrom), Envelope);
    }
    case Envelope: {
        // One recipient per reply, staying in Envelope until the empty item.
        const QString recipient = take();
        if (!recipient.isEmpty()) return line(scriptLine(recipient), Envelope);
        state_ = RecipientsEnded;
        const QString data = take();
        if (data.isEmpty()) return line(SmtpClientTexts::Quit, AfterQuit);
        return line(scriptLine(data), AfterData);
    }
    case AfterData: {
        msid_ = take();
        // Cleared so that the previous mail's success cannot count for this one.
        bodySent_ = false;
        state_ = AfterMailText;
        Step step;
        step.kind = Step::SendBody;
        step.msid = msid_;
        return step;
    }
    case AfterMailText: {
        if (!bodySent_) return line(SmtpClientTexts::Quit, AfterQuit);
        Step step = itemsLeft() ? line(SmtpClientTexts::Rset, AfterRset)
                                : line(SmtpClientTexts::Quit, AfterQuit);
        step.msid = msid_;
        step.reportSent = true;
        return step;
    }
    case AfterQuit:
        state_ = Finished;
        return {};
    default: return line(SmtpClientTexts::Quit, AfterQuit);
    }
}
