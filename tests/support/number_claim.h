// Numbers that parallel tests must not share (loopback ports, X displays):
// each is claimed with a lock file in a folder every test run on the machine
// shares, and stays ours until released or the process ends.
#pragma once

#include <QString>

namespace kivotest {

// The lock's descriptor (keep it to hold the claim), or -1 when another test
// holds the number.
int ClaimNumber(const QString& kind, int number);
void ReleaseNumber(int claim);

}  // namespace kivotest
