#include "proxy/send/smtp_body_writer.h"

#include "entities/accounts/master_address.h"
#include "foundation/text/address_list_decode.h"
#include "foundation/text/base_texts.h"
#include "foundation/text/mail_address.h"
#include "maillib/headers/header_build.h"
#include "maillib/rows/recipient_lists.h"
#include "platform/cp932.h"
#include "platform/jconv/jconv.h"
#include "proxy/send/mail_lines.h"

namespace SmtpBodyWriter {

namespace {

const QString kComma = QStringLiteral(",");
const QByteArray kCrLf = QByteArrayLiteral("\r\n");

enum class Field { None, To, Cc, From, Bcc };

struct AddressField {
    Field field = Field::None;
    QString name;
};

// The address fields in the order they are tested.
const AddressField kFields[] = {
    {Field::To, QStringLiteral("To:")},
    {Field::Cc, QStringLiteral("Cc:")},
    {Field::From, QStringLiteral("From:")},
    {Field::Bcc, QStringLiteral("Bcc:")},
};
const QString kReplyTo = QStringLiteral("Reply-To:");

// A header line as text: raw JIS, which old mailers write, read as such;
// its encoded words are left for the address reader.
QString HeaderText(QByteArrayView raw) {
    const QByteArray bytes = raw.toByteArray();
    return Cp932::decode(JConv::WhichEncode(bytes) == JConv::kJis ? JConv::JisToSjis(bytes) : bytes);
}

bool StartsField(const QString& line, const QString& name) {
    return line.startsWith(name, Qt::CaseInsensitive);
}

// The rest of the text with every line ended by CR LF.
void AppendWithCrLf(QByteArray& out, QByteArrayView rest) {
    qsizetype pos = 0;
    while (pos < rest.size()) {
        qsizetype end = rest.indexOf('\n', pos);
        if (end < 0) {
            out += rest.sliced(pos);
            out += kCrLf;
            return;
        }
        if (end > pos && rest[end - 1] == '\r') out += rest.sliced(pos, end + 1 - pos);
        else {
            out += rest.sliced(pos, end - pos);
            out += kCrLf;
        }
        pos = end + 1;
    }
}

class Composer {
public:
    QByteArray body;
    QString recipients;

    // An address field is complete: write what it becomes.
    void finish() {
        if (open_ != Field::None) value_ = AllDEF::AddressListDecode(value_);
        switch (open_) {
        case Field::None: return;
        case Field::From: {
            const QString sender = MailModule::MasterAddressGet(value_, kComma);
            write(MailBaseModule::AddressHeaderMake(AllDEF::MailAddressGet(sender, 0), kReplyTo, kComma, 0, 0));
            write(MailBaseModule::AddressHeaderMake(sender, QStringLiteral("From:"), kComma, -1, 0));
            break;
        }
        case Field::To:
        case Field::Cc: {
            QString added;
            const QString expanded = LVModule::RecipientExpand(value_, kComma, added, 0);
            addRecipients(added);
            write(MailBaseModule::AddressHeaderMake(expanded, open_ == Field::To ? QStringLiteral("To:")
                                                                                  : QStringLiteral("Cc:"),
                                                    kComma, -1, 0));
            break;
        }
        case Field::Bcc: {
            // Blind copies travel in the envelope only.
            QString added;
            LVModule::RecipientExpand(value_, kComma, added, 0);
            addRecipients(added);
            break;
        }
        }
        open_ = Field::None;
        value_.clear();
    }

    // One header line; false when it is the empty line that ends the header.
    void headerLine(QByteArrayView raw) {
        const bool continuation = !raw.isEmpty() && quint8(raw[0]) <= 32;
        if (continuation && (open_ != Field::None || droppingReplyTo_)) {
            if (open_ == Field::None) return;  // a line of the dropped Reply-To
            // Unfolded: the list is read whole, as written.
            const QString piece = BaseModule::TrimChars(HeaderText(raw), 0);
            if (!value_.isEmpty() && !piece.isEmpty()) value_ += u' ';
            value_ += piece;
            return;
        }
        finish();
        droppingReplyTo_ = false;
        if (!continuation) {
            // The names of an address list are decoded only once the list is
            // read (at finish): a decoded comma or colon is no mark of it.
            const QString line = HeaderText(raw);
            for (const AddressField& f : kFields) {
                if (!StartsField(line, f.name)) continue;
                open_ = f.field;
                value_ = BaseModule::TrimChars(line.mid(f.name.size()), 0);
                return;
            }
            if (StartsField(line, kReplyTo) && !replyToMet_) {
                replyToMet_ = true;
                droppingReplyTo_ = true;
                return;
            }
        }
        body += raw;
        body += kCrLf;
    }

private:
    void write(const QString& lines) { body += Cp932::encode(lines); }
    void addRecipients(const QString& added) {
        if (added.isEmpty()) return;
        if (!recipients.isEmpty()) recipients += u',';
        recipients += added;
    }

    Field open_ = Field::None;
    QString value_;
    bool replyToMet_ = false;
    bool droppingReplyTo_ = false;
};

}  // namespace

Composed Compose(const QByteArray& mail, const std::function<void()>& eachLine) {
    Composer c;
    c.body.reserve(mail.size() + 256);
    qsizetype pos = 0;
    QByteArrayView line;
    bool headerEnded = false;
    while (MailLines::Next(mail, pos, line)) {
        if (eachLine) eachLine();
        if (line.isEmpty()) {
            c.finish();
            c.body += kCrLf;
            headerEnded = true;
            break;
        }
        c.headerLine(line);
    }
    c.finish();
    if (headerEnded) AppendWithCrLf(c.body, QByteArrayView(mail).sliced(qMin(pos, mail.size())));
    return {std::move(c.body), std::move(c.recipients)};
}

}  // namespace SmtpBodyWriter
