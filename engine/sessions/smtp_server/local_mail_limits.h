// The local SMTP server's bounds on one mail: its size, and how long it waits
// for the main program to file it. Tests shorten them for a run with
// KIVO_LOCAL_MAIL_MAX_BYTES and KIVO_LOCAL_FILING_WAIT_MS (read once), as the
// network time-outs are shortened.
#pragma once

namespace LocalMailLimits {

// 64 MB, the largest mail the station's own programs open: a larger one is
// refused while it comes in (552), never stored nor filed.
constexpr int kMaxBytes = 64 * 1024 * 1024;
int MaxBytes();

// The wait for the main program's answer to a handed-in mail; a filing that
// outlasts it is taken back. 0: the engine's request wait (15 s).
int FilingWaitMs();

}  // namespace LocalMailLimits
