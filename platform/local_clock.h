// Local date and time texts ("yyyy/MM/dd HH:mm:ss") straight from the C
// library, as Qt's local time gives them for the instants it converts with
// the C library itself (1970 to 2038), without Qt's check of the zone file
// before each conversion. A ZoneChecked scope checks the zone once for all
// the conversions inside it; outside one, each conversion checks it as Qt
// would.
#pragma once

#include <QString>

#include <optional>

namespace LocalClock {

// The local text of an instant in seconds since 1970; nullopt outside the
// range above (Qt's own conversion then stands).
std::optional<QString> Text(qint64 secondsSinceEpoch);

// The local text of the present second.
QString NowText();

class ZoneChecked {
public:
    ZoneChecked();
    ~ZoneChecked();
    ZoneChecked(const ZoneChecked&) = delete;
    ZoneChecked& operator=(const ZoneChecked&) = delete;
};

}  // namespace LocalClock
