// Command lines of a local mail client, any bytes at all, through the local
// POP3 and SMTP servers' dialogues: every line the engine would send to the
// main program has exactly the fields of its kind, no line break, the
// session's own stamp in an "APOPChk" and the session's own file in a
// "RECVNote".
#include "engine/sessions/pop3_server/pop3_server_dialogue.h"
#include "engine/sessions/smtp_server/smtp_server_dialogue.h"
#include "foundation/channel/sock_protocol.h"

#include <QFile>

#include <cstddef>
#include <cstdint>

namespace {

using namespace SockProtocol;

const QByteArray kStamp = "<30.40@localhost>";
const QString kMailFile = QStringLiteral("/station/送信/SSM1.TMP");

qsizetype fieldsOf(const QString& kind) {
    if (kind == UserChk) return 4;
    if (kind == APOPChk) return 5;
    if (kind == DELENote) return 3;
    if (kind == RenewReq) return 2;
    if (kind == RECVNote) return 4;
    return 0;
}

void check(const QStringList& request) {
    const QString line = Line(request);
    const QStringList f = line.split(QLatin1Char('\t'));
    if (f.size() != fieldsOf(f[0])) __builtin_trap();
    if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')) || line.contains(QChar(0)))
        __builtin_trap();
    if (f[0] == APOPChk && f[3] != QLatin1String(kStamp)) __builtin_trap();
    if (f[0] == RECVNote && f[3] != kMailFile) __builtin_trap();
}

// Accepts every login with a maildrop of two mails; serves nothing.
class Port : public Pop3ServerDialogue::Port {
public:
    bool send(const QByteArray&, bool) override { return true; }
    bool sendFile(QFile&, int, const QByteArray&) override { return true; }
    Answer ask(const QStringList& request) override {
        check(request);
        return {true, true, 1, 0};
    }
    QVector<ListSnapshot::Item> maildrop(qint64) override {
        return {{QStringLiteral("M1"), 10}, {QStringLiteral("M2"), 20}};
    }
    void log(const QString&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    Port port;
    Pop3ServerDialogue::Dialogue pop3(port, 1, QStringLiteral("/nonexistent/"), kStamp);
    SmtpServerDialogue::Session smtp;
    for (const QByteArray& piece : input.split('\n')) {
        const QByteArray line = piece + '\n';
        if (pop3.state() != Pop3ServerDialogue::Finished) pop3.answer(line);
        if (smtp.state == SmtpServerDialogue::MailText) {
            check(SmtpServerDialogue::ReceivedNote(2, smtp, kMailFile));
            SmtpServerDialogue::MailTextAnswer(smtp, true);
        } else if (smtp.state != SmtpServerDialogue::Finished) {
            SmtpServerDialogue::Answer(smtp, line, QStringLiteral("127.0.0.1"));
        }
    }
    return 0;
}
