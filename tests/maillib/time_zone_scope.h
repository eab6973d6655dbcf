// Runs a test under another time zone (a POSIX TZ text) and restores the
// previous one at the end.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* tz) : saved_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", tz);
        tzset();
    }
    ~TimeZoneScope() {
        if (had_)
            qputenv("TZ", saved_);
        else
            qunsetenv("TZ");
        tzset();
    }
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    QByteArray saved_;
    bool had_;
};
