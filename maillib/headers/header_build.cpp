#include "maillib/headers/header_build.h"

#include "foundation/files/base_files.h"
#include "foundation/text/mail_address.h"
#include "foundation/text/station_clock.h"
#include "foundation/text/time_module.h"
#include "foundation/truth.h"
#include "maillib/companions/main_options.h"
#include "maillib/headers/header_texts.h"
#include "maillib/msg_string.h"

#include <QDateTime>
#include <QLocale>
#include <QRandomGenerator>

#include <mutex>
#include <set>

namespace MailBaseModule {

namespace {

constexpr int kJapanBias = -540;
const QString kCrLf = QStringLiteral("\r\n");

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// The ids this program made in the present second: files are often written
// only after the next id has been asked for.
std::mutex idMutex;
QString idSecond;
std::set<QString> idsThisSecond;

QString newMessageId(const QString& folder) {
    std::lock_guard lock(idMutex);
    for (;;) {
        const QString second = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
        if (second != idSecond) {
            idSecond = second;
            idsThisSecond.clear();
        }
        if (idsThisSecond.size() >= 1000) continue;  // every id of this second is taken: wait for the next
        const QString id = second + QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(1000), 3, 10,
                                                            QLatin1Char('0'));
        if (idsThisSecond.count(id)) continue;
        idsThisSecond.insert(id);
        if (!folder.isEmpty() && BaseModule::FileExists(folder + id)) continue;
        return id;
    }
}

// A display name as it goes on the wire: ISO-2022-JP in an encoded word
// when it is not plain ASCII.
QString encodedName(const QString& name) { return name.isEmpty() ? name : MsgString::MimeWordEnc(name); }

// An encoded word stands alone: inside quotes it would be read as it is.
bool isEncodedWord(const QString& name, const QString& encoded) { return !name.isEmpty() && encoded != name; }

// "name" <address>, or =?...?= <address> for an encoded name.
QString shownAddress(const QString& name, const QString& address) {
    const QString encoded = encodedName(name);
    if (isEncodedWord(name, encoded)) return encoded + QStringLiteral(" <") + address + u'>';
    return AllDEF::MailAddressFormat(encoded, address, kTrue);
}

}  // namespace

QString MakeDateHeader() {
    const QDateTime now = StationClock::Now();
    // Bias of the same instant, so the zone always matches the clock time.
    const int bias = TimeModule::TimeZoneBiasGet(now);
    QString value = QLocale::c().toString(now, QStringLiteral("ddd, d MMM yyyy HH:mm:ss"));
    // "-0000" would say the zone is unknown (RFC 5322): UTC is "+0000".
    value += bias <= 0 ? QStringLiteral(" +") : QStringLiteral(" -");
    value += twoDigits(qAbs(bias) / 60) + twoDigits(qAbs(bias) % 60);
    if (bias == kJapanBias)
        value += QStringLiteral(" (") + QString::fromUtf16(Texts::kZoneJst) + u')';
    else if (bias == 0)
        value += QStringLiteral(" (") + QString::fromUtf16(Texts::kZoneGmt) + u')';
    return value;
}

QString MakeMessageId(QString& id, const QString& domain, const QString& folder) {
    if (id.isEmpty()) id = newMessageId(folder);
    const QString host = domain.isEmpty() ? AllDEF::DefaultDomainGet() : domain;
    return QString::fromUtf16(Texts::kMessageIdHead) + id + u'@' + host + u'>';
}

QString AngleTextGet(const QString& value) {
    const qsizetype open = value.indexOf(u'<');
    if (open < 0) return {};
    const qsizetype close = value.indexOf(u'>', open + 1);
    return close < 0 ? value.mid(open + 1) : value.mid(open + 1, close - open - 1);
}

QString MessageIdLocalGet(const QString& id) {
    const qsizetype at = id.indexOf(u'@');
    QString local = at >= 1 ? id.left(at) : id;
    for (QChar& c : local)
        if (!AllDEF::AddressCharChk(c, kTrue)) c = u'-';
    return local;
}

QString AddressHeaderMake(const QString& list, const QString& headerName, const QString& separator, int mode,
                          int noLineEnd) {
    QString lines;
    // Every element after the first continues the same field on a folded line.
    const auto append = [&](const QString& element) {
        lines += lines.isEmpty() ? headerName + u' ' + element : u',' + kCrLf + u' ' + element;
    };

    QString rest = list;
    while (!rest.isEmpty()) {
        QString element, members;
        rest = AllDEF::AddressListNext(std::move(rest), element, members, separator);
        if (element.isEmpty()) continue;
        if (members.isEmpty()) {
            append(shownAddress(AllDEF::AddressNameGet(element), AllDEF::MailAddressGet(element, kFalse)));
            continue;
        }

        const QString name = encodedName(element);
        const bool encoded = isEncodedWord(element, name);
        const QString inner = members.size() > 2 ? members.mid(1, members.size() - 2) : QString();
        const QString rendered = AddressHeaderMake(inner, QString(), separator, 0, kTrue);
        if (mode == kTrue && MainOptions::Current().groupExpand == 1) {
            // The members themselves, folded into this field.
            if (rendered.isEmpty()) continue;
            lines += lines.isEmpty() ? headerName + rendered : u',' + kCrLf + rendered;
        } else if (mode == kTrue) {
            // The group stays a group, ":;" when its members are hidden.
            append((encoded ? name : u'"' + name + u'"') + members.trimmed());
        } else {
            // The ";" closes the last member's line: a line of its own would
            // not continue the field.
            append((encoded ? name : AllDEF::MailAddressFormat(name, QString(), kTrue)) + u':' +
                   (rendered.isEmpty() ? QString() : kCrLf + rendered) + u';');
        }
    }
    if (!lines.isEmpty() && noLineEnd == 0) lines += kCrLf;
    return lines;
}

}  // namespace MailBaseModule
