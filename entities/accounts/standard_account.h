// The main program's settings that name accounts: the standard account and
// the accounts polled at start-up. They live in the main window's section.
#pragma once

#include <QString>

namespace StandardAccount {

inline const QString kSection = QStringLiteral("ProxyForm");
inline const QString kStandardKey = QStringLiteral("標準アカウント名");
inline const QString kPolledKey = QStringLiteral("起動アカウントナンバー");

// The first account of an empty table becomes the standard and the only
// polled account: ids are never reused, so the settings' old ids would name
// no account and the start-up would end.
bool AdoptFirst(const QString& id);

}  // namespace StandardAccount
