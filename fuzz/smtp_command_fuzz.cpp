// Command lines of a local mail client, of any shape, through the local SMTP
// server's dialogue: every line gets an answer and the state stays one the
// server knows.
#include "engine/sessions/smtp_server/smtp_server_dialogue.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    SmtpServerDialogue::Session session;
    for (const QByteArray& line : input.split('\n')) {
        if (session.state == SmtpServerDialogue::MailText) SmtpServerDialogue::MailTextAnswer(session, line.size() % 2);
        const QString answer = SmtpServerDialogue::Answer(session, line, QStringLiteral("127.0.0.1"));
        if (answer.isEmpty() || !answer.endsWith(QLatin1String("\r\n"))) __builtin_trap();
        switch (session.state) {
        case SmtpServerDialogue::Greeted:
        case SmtpServerDialogue::Ready:
        case SmtpServerDialogue::Envelope:
        case SmtpServerDialogue::MailText:
        case SmtpServerDialogue::Finished: break;
        default: __builtin_trap();
        }
    }
    return 0;
}
