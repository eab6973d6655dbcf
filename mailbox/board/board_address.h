// Whether the message board's address names a board the family can open:
// a new station is given a placeholder, and a family that never set its own
// is told where it goes instead of being shown the browser's error page.
#pragma once

#include <QString>

namespace BoardAddress {

// What the family is told instead of opening the board; empty when the
// address is a web address (http or https) of a real board. file: where the
// address is kept ("dengon.ini").
QString Refusal(const QString& address, const QString& file);

}  // namespace BoardAddress
