/*
 * Reads a file's state, following links, and judges whether its times are old enough to rely on.
 */
#include "platform/file_state.h"

#include <QFile>

#include <time.h>

std::optional<FileState> FileState::Of(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return FileState(st);
}

bool FileState::settled() const {
    constexpr qint64 kTickMarginNs = 100'000'000;
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const auto ns = [](const struct timespec& t) { return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
    // Changed 40 ms ago gives 40,000,000 ns, under the margin: not settled. Nor is a time in the
    // future.
    const qint64 latest = qMax(ns(modified), ns(changed));
    return ns(now) - latest > kTickMarginNs;
}
