/*
 * Turns the slots of a filled companion record into a few lines of display text. The summary
 * writes subject, sender and date itself, then hands the To and Cc lists to the list formatter,
 * which takes one address after another off its list and wraps the quoted names. Both work from
 * their arguments alone and keep no state.
 */
#include "maillib/headers/header_summary.h"

#include "foundation/channel/companion_record.h"
#include "foundation/text/mail_address.h"
#include "maillib/headers/header_texts.h"
#include "maillib/literal_text.h"

namespace MailEasyOutModule {

namespace {

QString text(const char16_t* literal) { return LiteralText(literal); }
QString quoted(const QString& s) { return u'"' + s + u'"'; }

}  // namespace

QString AddressListDispGet(int perLine, const QString& label, const QString& list) {
    const QString separator = QStringLiteral(",");
    // A full-width character takes two columns and the label's closing blank one: the five
    // characters of the To label give 2 * 5 - 1 = 9 blanks. The lower bound keeps an empty label
    // from giving -1.
    const QString indent(qMax<qsizetype>(2 * label.size() - 1, 0), u' ');
    QString shown;
    QString rest = list;
    int onLine = 0;
    while (!rest.isEmpty()) {
        QString element, members;
        rest = AllDEF::AddressListNext(std::move(rest), element, members, separator);
        if (element.isEmpty()) break;
        QString name = AllDEF::AddressNameGet(element);
        if (name.isEmpty()) name = AllDEF::AddressLocalGet(element);
        if (shown.isEmpty()) {
            // With perLine 5 the sixth name opens a new line, and no separator is left at the end
            // of the line before. A perLine of 0 or less keeps all names on one line.
            shown = label;
        } else if (perLine > 0 && onLine >= perLine) {
            shown += QStringLiteral("\r\n") + indent;
            onLine = 0;
        } else {
            shown += text(Texts::kSummaryNameSeparator);
        }
        shown += quoted(name);
        ++onLine;
    }
    return shown;
}

QString HeaderSummaryText(const CompanionRecord& record) {
    const QString crLf = QStringLiteral("\r\n");
    QString sender = AllDEF::AddressNameGet(record.FromText);
    if (sender.isEmpty()) sender = record.FromText;

    QString summary = text(Texts::kSummaryTitle) + record.SubjectText + crLf;
    summary += text(Texts::kSummaryFrom) + quoted(sender) + QStringLiteral("    ") + text(Texts::kSummaryReceived) +
               record.DateText + crLf;
    if (record.ToText.isEmpty())
        summary += text(Texts::kSummaryTo) + quoted(text(Texts::kSummaryNoTo));
    else
        summary += AddressListDispGet(Texts::kSummaryNamesPerLine, text(Texts::kSummaryTo), record.ToText);
    const QString cc = AddressListDispGet(Texts::kSummaryNamesPerLine, text(Texts::kSummaryCc), record.CcText);
    // The break goes before the Cc list, so without Cc the summary ends right after the To names.
    if (!cc.isEmpty()) summary += crLf + cc;
    return summary;
}

}  // namespace MailEasyOutModule
