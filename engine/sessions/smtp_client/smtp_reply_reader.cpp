#include "engine/sessions/smtp_client/smtp_reply_reader.h"

namespace {

// A line whose fourth character is "-" announces more lines; any other line
// (a blank there, or a line too short to have one) ends the reply.
bool continues(QByteArrayView line) { return line.size() > 3 && line[3] == '-'; }

}  // namespace

void SmtpReplyReader::append(QByteArrayView bytes) { buffer_.append(bytes); }

SmtpReplyReader::Status SmtpReplyReader::status() {
    // An LF CR line end ends its line at the LF; the CR is dropped here,
    // before the next reply, wherever the pieces were cut.
    if (scanned_ == 0) {
        qsizetype stray = 0;
        while (stray < buffer_.size() && (buffer_[stray] == '\r' || buffer_[stray] == '\n')) ++stray;
        buffer_.remove(0, stray);
    }
    while (replyEnd_ < 0) {
        const qsizetype lf = buffer_.indexOf('\n', scanned_);
        if (lf < 0) break;
        const qsizetype next = lf + 1;
        qsizetype start = scanned_;
        while (start < lf && buffer_[start] == '\r') ++start;  // the CR of an LF CR before it
        if (!continues(QByteArrayView(buffer_).sliced(start, lf - start))) replyEnd_ = next;
        scanned_ = next;
    }
    if (replyEnd_ >= 0 && replyEnd_ <= kMaxReply) return Status::Complete;
    if (replyEnd_ > kMaxReply || buffer_.size() > kMaxReply) return Status::TooLong;
    return Status::Partial;
}

QByteArray SmtpReplyReader::take() {
    if (status() != Status::Complete) return {};
    const QByteArray reply = buffer_.left(replyEnd_);
    buffer_.remove(0, replyEnd_);
    scanned_ = 0;
    replyEnd_ = -1;
    return reply;
}
