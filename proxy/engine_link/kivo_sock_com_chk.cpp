/*
 * Splits a tab-separated engine line and passes its fields to the handler picked by the first one.
 * The field numbers in the chain are positions in the line, and some are skipped on purpose of the
 * format: UIDLSET hands on fields 1, 2 and 4. A new word needs both a branch here and a handler in
 * EngineLineHandlers.
 */
#include "proxy/engine_link/kivo_sock_com_chk.h"

#include "foundation/channel/qor_module.h"

#include <QStringList>

namespace ProxyEngineLines {

void KivoSockComChk(const QString& line, EngineLineHandlers& h) {
    const QStringList f = line.split(QLatin1Char('\t'));
    // value() gives an empty string past the end, so a short line is never read out of range.
    const auto s = [&](int i) { return f.value(i); };
    const auto n = [&](int i) { return QOR_Module::LeadingNumber(f.value(i)); };
    // Keeps "unknown" apart from an empty message: "1024" gives 1024 and "0" gives 0, while a
    // blank, "abc" or "-5" gives -1.
    const auto size = [&](int i) {
        bool ok = false;
        const qint64 v = f.value(i).trimmed().toLongLong(&ok);
        return ok && v >= 0 ? v : qint64(-1);
    };
    // The line's word may come in mixed case, so the literals below must be all upper case to
    // match.
    const QString word = s(0).toUpper();
    if (word == QLatin1String("UIDLSET")) h.CPOP3UidlSet(s(1), s(2), s(4));
    else if (word == QLatin1String("UIDLCHK")) h.CPOP3UidlChk(s(1), s(2), n(3), size(4));
    else if (word == QLatin1String("MAILCHK")) h.CPOP3Meiwaku(s(1), s(2), n(3), s(4), n(5), 0);
    else if (word == QLatin1String("MAILNOTE")) h.CPOP3MailNote(s(1), s(2), s(4), n(5), n(6));
    else if (word == QLatin1String("CPOP3")) h.CPOP3ActiveSet(s(1), s(2), s(3), n(4));
    else if (word == QLatin1String("SENDNOTE")) h.CSMTPSendNote(s(1), s(2), s(3));
    else if (word == QLatin1String("ENDLINECHK")) h.CSMTPEndLineChk(s(1), s(2), s(3), n(4));
    else if (word == QLatin1String("CSMTP")) h.CSMTPActiveSet(s(1), s(3), n(4), s(5));
    else if (word == QLatin1String("RERISE")) h.ServerRizeChk(s(1), n(3), s(4), s(5));
    else if (word == QLatin1String("SPOP3")) h.SPOP3ActiveSet(s(1), s(2));
    else if (word == QLatin1String("USERCHK")) h.SPOP3UserChk(s(1), s(2), s(3));
    else if (word == QLatin1String("APOPCHK")) h.SPOP3APOPChk(s(1), s(2), s(3), s(4));
    else if (word == QLatin1String("DELENOTE")) h.SPOP3DeleNote(s(1), s(2));
    else if (word == QLatin1String("RENEWREQ")) h.SPOP3RenewReq(s(1));
    else if (word == QLatin1String("LOGINREFUSED")) h.SPOP3LoginRefused(s(1), s(2), s(3));
    else if (word == QLatin1String("SSMTP")) h.SSMTPActiveSet(s(1), s(2));
    else if (word == QLatin1String("RECVNOTE")) h.SSMTPRecvNote(s(1), s(2), s(3));
    else if (word == QLatin1String("RECVEND")) h.SSMTPRecvEnd(s(1), s(2));
}

}  // namespace ProxyEngineLines
