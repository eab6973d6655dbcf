/*
 * Formats instants as local time with localtime_r, which need not look at the zone settings
 * itself, so format calls tzset first unless a ZoneChecked scope is open on the same thread.
 */
#include "platform/local_clock.h"

#include <cstdint>
#include <cstdio>
#include <ctime>

namespace LocalClock {

namespace {

thread_local int checkedScopes = 0;

QString format(time_t at) {
    if (checkedScopes == 0) tzset();
    struct tm local {};
    if (!localtime_r(&at, &local)) return {};
    char text[80];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return QString::fromLatin1(text);
}

}  // namespace

std::optional<QString> Text(qint64 secondsSinceEpoch) {
    // INT32_MAX is 2038-01-19 03:14:07 UTC, the last second taken.
    if (secondsSinceEpoch < 0 || secondsSinceEpoch > INT32_MAX) return std::nullopt;
    return format(static_cast<time_t>(secondsSinceEpoch));
}

QString NowText() {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return format(now.tv_sec);
}

ZoneChecked::ZoneChecked() {
    // Nested scopes only count; the outermost one checks.
    if (checkedScopes++ == 0) tzset();
}

ZoneChecked::~ZoneChecked() { --checkedScopes; }

}  // namespace LocalClock
