/*
 * Gives the time from a replaceable source; an empty std::function tests false, which makes Now
 * use the system clock.
 */
#include "proxy/core/proxy_clock.h"

namespace ProxyClock {

namespace {
std::function<QDateTime()>& Source() {
    static std::function<QDateTime()> source;
    return source;
}
}  // namespace

QDateTime Now() { return Source() ? Source()() : QDateTime::currentDateTime(); }

QString NowText() { return Now().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")); }

void SetSource(std::function<QDateTime()> source) { Source() = std::move(source); }

}  // namespace ProxyClock
