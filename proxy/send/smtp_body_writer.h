// The text of one mail as it goes to the provider after DATA: the sender
// headers rebuilt for the account that may send it, the recipient headers
// expanded, and every recipient collected for the RCPT lines.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace SmtpBodyWriter {

struct Composed {
    QByteArray body;     // every line ended by CR LF
    QString recipients;  // display forms joined by ","
};

// An address field is read as written, unfolded, and its names decoded
// after (AllDEF::AddressListDecode); "From:" becomes "Reply-To:" and "From:"
// of the sender the accounts allow, "To:" and "Cc:" are expanded, the first
// "Reply-To:" of the mail is dropped, "Bcc:" is left out and only adds its
// addresses. Every other line keeps its bytes. A bare LF ends a line as CR
// LF does; a last line without a line end gets one. eachLine runs before
// every header line (the caller lets window events run).
Composed Compose(const QByteArray& mail, const std::function<void()>& eachLine = {});

}  // namespace SmtpBodyWriter
