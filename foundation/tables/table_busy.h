// The per-program busy flag that makes loads, saves, row copies and list-file
// reads and writes take turns. It does not nest: a holder that calls another
// operation which could take it tells that operation not to.
#pragma once

#include <cstdint>

// -1 while a holder works, else 0.
extern std::int16_t TableBusyFlag;

// Takes the flag for its lifetime: waits, letting window events run, while
// another holder has it, and releases it on every way out. With take false
// it does nothing (the caller already holds the flag).
class TableBusyGuard {
public:
    explicit TableBusyGuard(bool take = true);
    ~TableBusyGuard();
    TableBusyGuard(const TableBusyGuard&) = delete;
    TableBusyGuard& operator=(const TableBusyGuard&) = delete;

private:
    bool took_;
};
