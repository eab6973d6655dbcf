/*
 * Turns the raw header text of one mail into the cells of its index row, and builds the short text
 * that describes a mail in confirmations. MailHeaderInfoSet fetches the fields through the header
 * helpers, cleans parameter values with the small functions above it, and writes straight into the
 * table. LVModule::MailPetInfoSet reads the type, boundary and message id cells of a row, so they
 * have to be filled before it runs. MailSummaryGet touches no table and works only on the strings
 * it is given.
 */
#include "maillib/regist/mail_header_info.h"

#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/text/base_texts.h"
#include "foundation/text/md5.h"
#include "foundation/text/msg_string_text.h"
#include "foundation/text/version_text.h"
#include "foundation/truth.h"
#include "maillib/headers/header_fields.h"
#include "maillib/headers/header_texts.h"
#include "maillib/headers/mail_date.h"
#include "maillib/literal_text.h"
#include "maillib/regist/regist_lookups.h"
#include "maillib/regist/regist_texts.h"
#include "maillib/rows/row_addresses.h"

namespace MailModule {

namespace {

namespace Col = MailRow;


QString text(const char16_t* literal) { return LiteralText(literal); }

namespace HeaderNames = MailEasyOutModule::Texts;

// A parameter of the Content-Type up to its ";", quotes taken off.
QString rawParam(const QString& contentType, const char16_t* name) {
    const QString key = text(name);
    // Case does not matter and the first hit wins. With "number=" and the text message/partial;
    // id="abc"; number=2; total=3 the remainder is "2; total=3", which the next ";" cuts to "2".
    const qsizetype at = contentType.indexOf(key, 0, Qt::CaseInsensitive);
    if (at < 0) return {};
    QString value = contentType.mid(at + key.size());
    const qsizetype end = value.indexOf(u';');
    if (end >= 0) value.truncate(end);
    return value.remove(u'"').trimmed();
}

// A number cell: the value with one leading blank (" 2").
QString numberCell(const QString& value) {
    // Only leading digits count: "12abc" gives " 12", and an empty or non-numeric value gives "
    // 0", because an empty string converts to 0.
    qsizetype digits = 0;
    while (digits < value.size() && value[digits].isDigit()) ++digits;
    return u' ' + QString::number(value.left(digits).toLongLong());
}

}  // namespace

QString ParamValueText(const QString& value) {
    if (value.size() < 3) return {};
    QString inside = MsgString::QuotedTextGet(value);
    if (inside.isEmpty()) {
        const qsizetype end = value.indexOf(u';');
        inside = end < 0 ? value : value.left(end);
    }
    return BaseModule::TrimChars(inside, 0);
}

int MailHeaderInfoSet(int box, Table& table, int row, const QString& headerText, const QString& domain,
                      QString& msid) {
    using MailEasyOutModule::HeaderTextGet;
    using MailEasyOutModule::HeaderValueGet;
    // msid works both ways: the caller reads the digest back from it, and equal header texts give
    // equal ids. With "-" both msid and the cell stay as they are.
    if (msid != QStringLiteral("-")) {
        msid = MD5::MD5TextGet(headerText);
        table.setCell(row, Col::kMessageId, msid);
    }

    QString date = MsgString::QuoteCharDel(
        MailEasyOutModule::MailDateLocalGet(HeaderValueGet(headerText, text(HeaderNames::kDate), kTrue)));
    // A missing date leaves the cell untouched. A date later than now is replaced by now; the test
    // compares strings, so it follows time only while both texts share one layout with the year
    // first.
    if (!date.isEmpty()) {
        const QString now = MsgString::NowTextGet();
        table.setCell(row, Col::kDate, date > now ? now : date);
    }

    table.setCell(row, Col::kTitle, HeaderTextGet(headerText, text(HeaderNames::kSubject), kTrue, kTrue));
    const QString from = HeaderTextGet(headerText, text(HeaderNames::kFrom), kTrue, kFalse);
    // Unlike the title, which is overwritten even by an empty text, a missing sender keeps what
    // the cell held.
    if (!from.isEmpty()) table.setCell(row, Col::kFrom, from);

    QString to = HeaderTextGet(headerText, text(HeaderNames::kTo).toLower(), kFalse, kFalse);
    const QString delivered = HeaderTextGet(headerText, text(HeaderNames::kDeliveredTo), kTrue, kFalse);
    // The delivery address goes in front unless To already contains it: To "a@x" and delivered
    // "b@y" become "b@y,a@x".
    if (!delivered.isEmpty()) {
        if (to.isEmpty())
            to = delivered;
        else if (!to.contains(delivered))
            to = delivered + u',' + to;
    }
    // The master account of the domain is tried first, then the default sender. For other boxes an
    // empty To is stored as it is.
    if (to.isEmpty() && box >= 0 && box <= MailBoxes::kReceived) {
        to = RegistLookup::MasterAddressOfDomain(domain);
        if (to.isEmpty()) to = LVBaseModule::DefaultSenderAddress();
    }
    table.setCell(row, Col::kTo, to);

    table.setCell(row, Col::kCc, HeaderTextGet(headerText, text(HeaderNames::kCc).toLower(), kFalse, kFalse));
    table.setCell(row, Col::kRelayTo, HeaderTextGet(headerText, text(HeaderNames::kReplyTo), kTrue, kFalse));
    const QString mailer = MsgString::QuoteCharDel(HeaderValueGet(headerText, text(Texts::kXMailer), kTrue));
    table.setCell(row, Col::kType, mailer);
    table.setCell(row, Col::kBoundary, MsgString::QuoteCharDel(ParamValueText(
                                           HeaderValueGet(headerText, text(Texts::kBoundaryParam), kTrue))));

    const QString contentType = HeaderValueGet(headerText, text(HeaderNames::kContentType), kTrue);
    if (contentType.contains(text(HeaderNames::kMessagePartial), Qt::CaseInsensitive)) {
        table.setCell(row, Col::kPartId, rawParam(contentType, Texts::kIdParam));
        table.setCell(row, Col::kPartNumber, numberCell(rawParam(contentType, Texts::kNumberParam)));
        table.setCell(row, Col::kPartTotal, numberCell(rawParam(contentType, Texts::kTotalParam)));
    } else {
        // Emptied for a mail that is not a partial one, so that values from an earlier fill of the
        // row cannot remain.
        table.setCell(row, Col::kPartId, QString());
        table.setCell(row, Col::kPartNumber, QString());
        table.setCell(row, Col::kPartTotal, QString());
    }
    table.setCell(row, Col::kAttachments,
                  contentType.contains(text(Texts::kMultipart), Qt::CaseInsensitive) ? QStringLiteral("1")
                                                                                     : QString());
    table.setCell(row, Col::kOriginalBox, u' ' + QString::number(box));
    return AllDEF::PostPetChk(mailer) ? 1 : 0;
}

QString MailSummaryGet(const QString& subject, const QString& from, const QString& to, const QString& date,
                       bool pad) {
    const QString crLf = QStringLiteral("\r\n");
    const auto shown = [](const QString& value) { return value.isEmpty() ? text(Texts::kSummaryNone) : value; };
    const auto cut = [](const QString& value, int max) {
        return value.size() > max ? value.left(max) + text(Texts::kSummaryCut) : value;
    };
    // Cutting comes before the placeholder test, so an empty subject still shows the placeholder.
    // A subject of 51 characters shows its first 50 and the cut mark; one of 50 stays whole.
    QString summary = text(Texts::kSummaryTitle) + shown(cut(subject, Texts::kSummarySubjectMax)) +
                      text(Texts::kSummaryTitleClose) + crLf;
    summary += text(Texts::kSummaryDate) + shown(date) + crLf;
    summary += text(Texts::kSummaryFrom) + shown(from) + crLf;
    summary += text(Texts::kSummaryTo) + shown(cut(to, Texts::kSummaryToMax)) + crLf;
    if (pad) summary += QString(Texts::kSummaryPad, u' ');
    return summary;
}

}  // namespace MailModule
