/*
 * Guards take turns by polling and setting one global flag.
 */
#include "foundation/tables/table_busy.h"

#include "platform/event_wait.h"

std::int16_t TableBusyFlag = 0;

TableBusyGuard::TableBusyGuard(bool take) : took_(take) {
    if (!took_) return;
    if (TableBusyFlag == -1) EventWait::until([] { return TableBusyFlag != -1; }, -1);
    TableBusyFlag = -1;
}

TableBusyGuard::~TableBusyGuard() {
    // A guard that took nothing leaves the outer holder's -1 standing.
    if (took_) TableBusyFlag = 0;
}
