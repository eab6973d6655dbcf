#include "proxy/startup/hand_over.h"

#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "maillib/companions/companion_launcher.h"

#include <QFileInfo>
#include <QUrl>

namespace HandOver {

namespace {
inline const QString kMailto = QStringLiteral("mailto:");
inline const QString kEml = QStringLiteral("/eml:");
}  // namespace

QString GetMailURL(const QString& commandLine) {
    const int at = commandLine.indexOf(kMailto, 0, Qt::CaseInsensitive);
    return at < 0 ? commandLine : commandLine.mid(at + kMailto.size());
}

bool IsMailFile(const QString& argument) { return argument.startsWith(kEml); }
QString MailFileOf(const QString& argument) { return argument.mid(kEml.size()); }

CompanionRecord MailtoRecord(const QString& mailtoText) {
    CompanionRecord r;
    r.Kind = ChannelWord::Send;
    const int q = mailtoText.indexOf(QLatin1Char('?'));
    r.ToText = QUrl::fromPercentEncoding(mailtoText.left(q < 0 ? mailtoText.size() : q).toUtf8());
    if (q >= 0) {
        for (const QString& pair : mailtoText.mid(q + 1).split(QLatin1Char('&'))) {
            const QString name = pair.section(QLatin1Char('='), 0, 0);
            const QString value = QUrl::fromPercentEncoding(pair.section(QLatin1Char('='), 1).toUtf8());
            if (name.compare(QLatin1String("subject"), Qt::CaseInsensitive) == 0) r.OptionText = value;
            else if (name.compare(QLatin1String("from"), Qt::CaseInsensitive) == 0) r.FromText = value;
        }
    }
    return r;
}

CompanionRecord MailFileRecord(const QString& path) {
    CompanionRecord r;
    r.Kind = ChannelWord::Mail;
    r.FilePath = path;
    r.BoxNo = 7;
    r.OptionText = ChannelWord::DefaultHtmlInfo;
    return r;
}

void MailURLSendReq(const QString& mailtoText) {
    const CompanionRecord r = MailtoRecord(mailtoText);
    ProxyModule::TaskDataSend(SlotMailS, QOR_Module::CompanionRecordMake(r.Kind, r));
}

bool MailFileViewReq(const QString& path) {
    if (!QFileInfo(path).isFile()) return false;
    const CompanionRecord r = MailFileRecord(path);
    ProxyModule::TaskDataSend(SlotMailH, QOR_Module::CompanionRecordMake(r.Kind, r));
    return true;
}

void Dispatch(const QString& argument) {
    if (IsMailFile(argument)) MailFileViewReq(MailFileOf(argument));
    else MailURLSendReq(argument);
}

}  // namespace HandOver
