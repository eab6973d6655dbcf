/*
 * Builds the text that says why a mail is held and stores it behind the header text in one file.
 */
#include "proxy/screening/spam_notice.h"

#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "proxy/screening/screening_texts.h"

namespace SpamNotice {

namespace T = ScreeningTexts;

QString NoticeText(const QString& ruleWord, const QString& value, const QString& boundary) {
    const QString crLf = QStringLiteral("\r\n");
    QString notice;
    if (ruleWord.isEmpty())
        notice = crLf + T::kHeadersOnly + crLf + T::kChooseFetchOrDelete;
    else
        notice = crLf + ruleWord + T::kRuleOpen + value + T::kRuleClose + crLf + T::kRegistered + crLf;
    if (boundary.isEmpty()) return notice;
    const QString dashes = QStringLiteral("--");
    // The blank line after the opening delimiter ends an empty part header; the closing "--" makes
    // this the last part, so boundary "b" gives --b, the notice, --b--.
    return crLf + dashes + boundary + crLf + crLf + notice + crLf + dashes + boundary + dashes + crLf + crLf;
}

WriteResult Write(const QString& path, const QString& headerText, const QString& notice) {
    return AtomicFile::write(path, Cp932::encode(headerText + notice));
}

}  // namespace SpamNotice
