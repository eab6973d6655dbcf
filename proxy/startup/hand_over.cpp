/*
 * Sorts an argument by its form: Dispatch sends an "/eml:" path to the viewer request and anything
 * else to the mailto request, without cutting "mailto:" off itself.
 */
#include "proxy/startup/hand_over.h"

#include "store/requests/companion_asks.h"

namespace HandOver {

namespace {
inline const QString kMailto = QStringLiteral("mailto:");
inline const QString kEml = QStringLiteral("/eml:");
}  // namespace

QString GetMailURL(const QString& commandLine) {
    const int at = commandLine.indexOf(kMailto, 0, Qt::CaseInsensitive);
    // "x MAILTO:a@b" is found at 2, and the text from 2 + 7 on is "a@b".
    return at < 0 ? commandLine : commandLine.mid(at + kMailto.size());
}

bool IsMailFile(const QString& argument) { return argument.startsWith(kEml); }
QString MailFileOf(const QString& argument) { return argument.mid(kEml.size()); }

void MailURLSendReq(const QString& mailtoText) { TreeModule::MailURLSendReq(mailtoText); }

void Dispatch(const QString& argument) {
    if (IsMailFile(argument)) TreeModule::MailFileViewReq(MailFileOf(argument));
    else MailURLSendReq(argument);
}

}  // namespace HandOver
