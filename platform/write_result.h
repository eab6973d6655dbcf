// What a file write came to: written, or the errno of the step that failed
// (ENOSPC a full disk, EACCES a folder the user may not write, EROFS a disk
// mounted read-only). It tests true when written, so a caller that needs no
// cause keeps testing it as the bool the writes used to give; one that tells
// the family why passes error() on to WriteCause.
#pragma once

#include <cerrno>

class [[nodiscard]] WriteResult {
public:
    // Written.
    constexpr WriteResult() = default;
    // Not written; a failure without an errno counts as an input/output error.
    static constexpr WriteResult Failed(int error) { return WriteResult(error != 0 ? error : EIO); }

    constexpr explicit operator bool() const { return error_ == 0; }
    // 0 when written.
    constexpr int error() const { return error_; }

private:
    constexpr explicit WriteResult(int error) : error_(error) {}
    int error_ = 0;
};
