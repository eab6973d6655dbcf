// Truth values as the station passes them between modules: -1 true, 0 false.
#pragma once

constexpr int kTrue = -1;
constexpr int kFalse = 0;

constexpr int Truth(bool b) { return b ? kTrue : kFalse; }
