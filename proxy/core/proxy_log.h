// The main program's communication log: one list for the whole run, written
// by the main program's own lines and by the engine's log frames, shown by
// the log window.
#pragma once

#include "foundation/channel/comm_log_line.h"

#include <QString>

namespace ProxyLog {

// The decimal id that engine commands carry for the log list.
constexpr qint64 kLogListHandle = 1;

CommLogList& List();
// A main-program line.
void Add(const QString& text);
// A frame the engine sent: list id, TAB, item data, TAB, the whole item.
void AddEngineFrame(const QString& frame);

}  // namespace ProxyLog
