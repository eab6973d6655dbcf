// Large mail of the send box staged as message/partial parts (RFC 2046
// 5.2.2): each part is a mail of its own in the work folder with its own
// MSID, sent as any other mail.
#pragma once

#include <QString>

class Table;

namespace PartialSplit {

struct Settings {
    int mode = 0;        // "分割送信モード": 1 splits
    float sizeKB = 1024;  // "分割送信サイズ": the part size in kilobytes
};

// The number of parts of a mail of sizeKB kilobytes; 1 when it is not split.
int PartCount(float sizeKB, const Settings& settings);

// The part MSID: the mail's MSID, "-" and n as three digits.
QString PartMsid(const QString& msid, int n);

}  // namespace PartialSplit

namespace SendRun {

// Stages the row of the box in the staging list: a copy of the row (its
// index), or with splitting one row per part with its part file written
// (the staging list's row count). A split mail whose part cannot be written
// is not staged at all (told, as the send run tells a body not written).
int SMTPPartialMailChk(Table& stagingList, int box, int row, const QString& domain,
                       const PartialSplit::Settings& settings);

}  // namespace SendRun
