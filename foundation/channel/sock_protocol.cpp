/*
 * Builds, splits and classifies the TAB-joined lines, without any state of its own. Outgoing
 * reports go through Line, which keeps each value inside its field. An incoming line is cut by
 * SplitLine, then ControlOf sorts it by field 0, and the answer's word goes to ResAccepts or one
 * of the two verb readers. Words are matched as prefixes, so where one word begins another the
 * longer must be tested first.
 */
#include "foundation/channel/sock_protocol.h"

#include "foundation/channel/qor_module.h"

#include <algorithm>

namespace SockProtocol {

namespace {

const QString kTab = QStringLiteral("\t");

bool hasPrefix(const QString& text, const QString& word) {
    return text.startsWith(word, Qt::CaseInsensitive);
}

}  // namespace

QStringList SplitLine(const QString& line) { return QOR_Module::SplitKeepingRest(line, kMaxFields); }

bool IsFieldBreak(QChar c) {
    return c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0);
}

bool HoldsFieldBreak(QStringView text) { return std::any_of(text.begin(), text.end(), IsFieldBreak); }

QString Line(const QStringList& fields) {
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0) line += QLatin1Char('\t');
        const qsizetype start = line.size();
        line += fields[i];
        // The scan begins at the field just added, so the TAB put before it stays. The fields "a
        // TAB b" and "c" thus give two fields, "a b" and "c".
        for (qsizetype at = start; at < line.size(); ++at)
            if (IsFieldBreak(line[at])) line[at] = QLatin1Char(' ');
    }
    return line;
}

EngineControl ControlOf(const QString& field0) {
    if (hasPrefix(field0, WordQuit)) return EngineControl::Quit;
    if (hasPrefix(field0, WordClose)) return EngineControl::Close;
    if (hasPrefix(field0, WordActive)) return EngineControl::Active;
    if (hasPrefix(field0, WordRes)) return EngineControl::Res;
    if (hasPrefix(field0, WordUidlChkAnswer)) return EngineControl::UidlChkAnswer;
    if (hasPrefix(field0, WordMailChkAnswer)) return EngineControl::MailChkAnswer;
    // Anything unknown lands here, even an empty field; IsSessionWord tells whether it names a
    // session kind.
    return EngineControl::SessionCommand;
}

int Number(const QString& field) { return QOR_Module::LeadingNumber(field); }

FetchVerb UidlChkVerb(const QString& word) {
    // GETandDEL and GETTop both begin with GET, so they must come before it; otherwise both would
    // be read as GET.
    if (hasPrefix(word, QStringLiteral("GETandDEL"))) return GETandDEL;
    if (hasPrefix(word, QStringLiteral("GETTop"))) return GETTop;
    if (hasPrefix(word, QStringLiteral("HORYU"))) return HORYU;
    if (hasPrefix(word, QStringLiteral("GET"))) return GET;
    if (hasPrefix(word, QStringLiteral("DEL"))) return DEL;
    return GETTop;
}

FetchVerb MailChkVerb(const QString& word) {
    if (hasPrefix(word, QStringLiteral("GETandDEL"))) return GETandDEL;
    if (hasPrefix(word, QStringLiteral("GET"))) return GET;
    if (hasPrefix(word, QStringLiteral("DEL"))) return DEL;
    return HORYU;
}

bool IsSessionWord(const QString& field0) {
    for (const QString& kind : {CPOP3, SPOP3, CSMTP, SSMTP})
        if (hasPrefix(field0, kind)) return true;
    return false;
}

bool ResAccepts(const QString& field2) { return hasPrefix(field2, Ok); }

QString EngineActiveLine() { return Line({ChannelWord::Active, QString::number(kEngineSlot)}); }

QString StartReport(const QString& kindText, bool ok, int sockNo, const QString& accountId) {
    // A failed start carries -1 in place of the socket number and kStatusError as its status.
    return Line({kindText, ok ? Ok : Ng, QString::number(ok ? sockNo : -1), accountId,
                 QString::number(ok ? 0 : kStatusError)});
}

QString EndReport(const QString& kindText, int sockNo, const QString& accountId, int status, const QString& refusal) {
    QStringList fields{kindText, SingleEnd, QString::number(sockNo), accountId, QString::number(status)};
    // simplified() turns line breaks and runs of blanks into single blanks before the cut, so the
    // limit counts what remains. Without a refusal the line has five fields, not an empty sixth.
    if (!refusal.isEmpty()) fields << refusal.simplified().left(kRefusalMaxChars);
    return Line(fields);
}

QString ReRiseLine(const QString& kindText, int sockNo, int port, const QString& holder, const QString& addresses) {
    QStringList fields{ReRise, kindText, QString::number(sockNo), QString::number(port)};
    // An unknown holder is still added, as an empty field, when addresses follow, so that these
    // stay at field 5.
    if (!holder.isEmpty() || !addresses.isEmpty()) fields << holder;
    if (!addresses.isEmpty()) fields << addresses;
    return Line(fields);
}

QString PasswordMasked(const QString& line) {
    if (hasPrefix(line, QStringLiteral("PASS ")))
        return line.left(5) + PasswordMask;
    // "APOP name digest": the digest goes, the name stays.
    if (hasPrefix(line, QStringLiteral("APOP "))) {
        // The search starts behind "APOP ". In "APOP joe 1f2e" the blank is at 8, so the first
        // nine characters stay and the mask follows; without a second blank there is no digest to
        // hide.
        const qsizetype name = line.indexOf(QLatin1Char(' '), 5);
        return name < 0 ? line : line.left(name + 1) + PasswordMask;
    }
    QStringList fields = line.split(kTab);
    const QString first = fields.value(0).trimmed();
    // The index of the field holding the secret, -1 when the line has none. The two requests are
    // compared as whole words, session commands by prefix.
    int at = -1;
    if (first.compare(UserChk, Qt::CaseInsensitive) == 0) at = 3;
    else if (first.compare(APOPChk, Qt::CaseInsensitive) == 0) at = 4;
    else if (IsSessionWord(first)) at = FieldPassword;
    // A line too short to hold the secret, or with an empty one, stays as it is, so a log still
    // shows that no password was given.
    if (at < 0 || at >= fields.size() || fields[at].isEmpty()) return line;
    fields[at] = PasswordMask;
    return fields.join(kTab);
}

}  // namespace SockProtocol
