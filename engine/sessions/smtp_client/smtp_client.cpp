#include "engine/sessions/smtp_client/smtp_client.h"

#include "engine/session_context.h"
#include "engine/sessions/smtp_client/smtp_client_flow.h"
#include "engine/sessions/smtp_client/smtp_client_texts.h"
#include "engine/sessions/smtp_client/smtp_reply_reader.h"
#include "foundation/files/plain_file_name.h"
#include "engine/transport/command_text.h"
#include "engine/transport/net_client.h"
#include "engine/transport/net_connection.h"
#include "engine/transport/net_timeouts.h"
#include "engine/transport/traffic_text.h"
#include "engine/transport/transport_texts.h"
#include "foundation/channel/list_snapshot.h"
#include "foundation/channel/sent_marks.h"
#include "foundation/files/write_cause.h"
#include "foundation/channel/sock_protocol.h"
#include "platform/cp932.h"

#include <QFile>

namespace SmtpClient {

using namespace SmtpClientTexts;

namespace {

QStringList scriptOf(const SessionRecord& r) {
    QStringList items;
    for (const ListSnapshot::Item& item : ListSnapshot::Read(ListSnapshot::FilePath(r.workFolder, r.listBox)))
        items << item.text;
    return items;
}

// One whole reply, however many lines and pieces it comes in.
bool readReply(NetConnection& net, SmtpReplyReader& reader, const QByteArray& lineEnd, QByteArray& reply,
               QString& failure) {
    for (;;) {
        switch (reader.status()) {
        case SmtpReplyReader::Status::Complete: reply = reader.take(); return true;
        case SmtpReplyReader::Status::TooLong: failure = TransportTexts::ReplyTooLong; return false;
        case SmtpReplyReader::Status::Partial: break;
        }
        QByteArray line;
        if (!net.readLine(line, lineEnd)) {
            failure = net.failure();
            return false;
        }
        reader.append(line);
    }
}

// The body file of a mail, opened; only a plain name in the work folder counts.
bool openBody(const SessionRecord& r, const QString& msid, QFile& file) {
    if (!PlainFileName::IsPlain(msid)) return false;
    file.setFileName(r.workFolder + msid + BodyFileSuffix);
    return file.open(QIODevice::ReadOnly);
}

QStringList sentNote(const SessionRecord& r, const QString& msid) {
    return {SockProtocol::SENDNote, QString::number(r.sockNo), r.accountId, msid};
}

// Whether a main program lives that can file the mail, asked right before
// its end line with the outcome of its mark made ready (an errno, 0 when
// ready), which the main program tells the family: silence within the
// bound counts as none, and a mark not ready holds the end line too.
bool mainCanFile(SessionContext& c, const QString& msid, int markError) {
    const SessionRecord& r = c.record();
    return !c.stopping() &&
           c.confirmedWithin({SockProtocol::EndLineChk, QString::number(r.sockNo), r.accountId, msid,
                              QString::number(markError)},
                             SockProtocol::kEndLineCheckWaitMs) &&
           markError == 0;
}

// The ready mark of the mail whose end line went out: put in place by the
// provider's "250", removed on any other outcome (a refusal, a connection
// lost before the reply), since only a mark put counts.
class ReadyMark {
public:
    explicit ReadyMark(SessionContext& c) : c_(c) {}
    ~ReadyMark() { drop(); }
    ReadyMark(const ReadyMark&) = delete;
    ReadyMark& operator=(const ReadyMark&) = delete;

    // Made ready for msid; the errno of a failure, 0 when ready.
    int make(const QString& msid) {
        drop();
        const WriteResult made = SentMarks::Prepare(c_.sentMarksFolder(), msid, c_.record().accountId);
        if (made) msid_ = msid;
        return made.error();
    }
    // The provider took the mail: its mark put in place.
    void put() {
        const WriteResult marked = SentMarks::Put(c_.sentMarksFolder(), msid_, c_.record().accountId);
        if (!marked) c_.log(MarkNotWritten.arg(WriteCause::Words(marked.error())));
        msid_.clear();
    }
    void drop() {
        if (!msid_.isEmpty()) SentMarks::Unprepare(c_.sentMarksFolder(), msid_);
        msid_.clear();
    }

private:
    SessionContext& c_;
    QString msid_;
};

// Counts the session among those the engine's end waits for while it owes
// the provider's reply to a mail's end line.
class EndReplyOwed {
public:
    explicit EndReplyOwed(SessionContext& c) : c_(c) {}
    ~EndReplyOwed() { set(false); }
    EndReplyOwed(const EndReplyOwed&) = delete;
    EndReplyOwed& operator=(const EndReplyOwed&) = delete;
    void set(bool owed) {
        if (owed != owed_) c_.awaitEndReply(owed);
        owed_ = owed;
    }
    bool owed() const { return owed_; }

private:
    SessionContext& c_;
    bool owed_ = false;
};

}  // namespace

SessionOutcome Run(SessionContext& c) {
    SessionRecord& r = c.record();
    HostLookup::Entry entry;
    QString failure;
    if (!NetClient::LookUp(c, entry, failure)) return {true, failure};
    const int fd = NetClient::Connect(c, entry, NetClient::PortOf(r.port, "smtp", 25), failure);
    if (fd < 0) return {true, failure};
    NetConnection net(fd, c.stopFd(), NetTimeouts::NetworkMs(), [&c](const QString& text) { c.log(text); });
    return Dialogue(c, net);
}

SessionOutcome Dialogue(SessionContext& c, NetConnection& net) {
    SessionRecord& r = c.record();
    SmtpClientFlow flow(scriptOf(r));
    if (!net.waitConnected()) return {true, net.failure()};
    flow.connected();
    c.log(TransportTexts::ConnectOk);
    SmtpReplyReader reader;
    QByteArray lineEnd;
    EndReplyOwed endReply(c);
    ReadyMark readyMark(c);
    const int replyMs = net.timeoutMs();
    for (;;) {
        // The answer to a mail's end line may take the server minutes; the
        // mail must not be given up (and sent again) before that.
        net.setTimeoutMs(flow.state() == SmtpClientFlow::AfterMailText ? NetTimeouts::DataEndMs() : replyMs);
        if (!reader.holdsBytes()) {
            switch (net.waitForData()) {
            case NetConnection::Event::Failed: return {true, net.failure()};
            case NetConnection::Event::PeerClosed:
                // Only a sign-off may end by the server closing; anywhere
                // else the mails in hand were not all taken.
                if (flow.state() != SmtpClientFlow::AfterQuit) return {true, TransportTexts::PeerClosedMidReply};
                c.log(TransportTexts::CloseOk);
                return {};
            case NetConnection::Event::Data: break;
            }
        }
        QByteArray reply;
        QString failure;
        if (!readReply(net, reader, lineEnd, reply, failure)) return {true, failure};
        // Put where the provider's word was heard, before anything else:
        // whichever program dies next, the mail is filed as sent at the
        // next start and never sent again.
        if (flow.takesMail(reply)) readyMark.put();
        else readyMark.drop();
        endReply.set(false);
        net.setStopHeard(true);
        if (flow.state() == SmtpClientFlow::Greeting) lineEnd = CommandText::LineEndOf(reply);
        c.log(TrafficText::Of('R', reply));
        if (!flow.accepts(reply)) {
            flow.refused();
            // The family is told the provider's own words.
            r.refusal = Cp932::decode(reply);
            return {true, ErrorReply.arg(r.refusal)};
        }
        const SmtpClientFlow::Step step = flow.next();
        switch (step.kind) {
        case SmtpClientFlow::Step::Finish: c.log(Done); return {};
        case SmtpClientFlow::Step::SendBody: {
            // A body we cannot read is never sent as an empty mail: the
            // connection is dropped before the end line.
            QFile body;
            if (!openBody(r, step.msid, body)) return {true, TransportTexts::FileOpenError};
            // The end line goes out only while its mark is ready and a main
            // program can file the mail; from then on the engine's end
            // waits for its reply.
            int markError = 0;
            const bool sent = net.sendMailText(body, [&] {
                markError = readyMark.make(step.msid);
                endReply.set(mainCanFile(c, step.msid, markError));
                if (!endReply.owed()) readyMark.drop();
                return endReply.owed();
            });
            if (!sent && markError != 0) return {true, MarkNotReady.arg(WriteCause::Words(markError))};
            if (!sent) return {true, net.failure()};
            flow.bodyDone(true);
            // The provider may keep the mail now: its reply is heard even
            // when the engine is told to end meanwhile.
            net.setStopHeard(false);
            break;
        }
        case SmtpClientFlow::Step::SendLine:
            if (step.reportSent) c.request(sentNote(r, step.msid));
            if (!net.send(step.line)) return {true, net.failure()};
            break;
        }
    }
}

}  // namespace SmtpClient
