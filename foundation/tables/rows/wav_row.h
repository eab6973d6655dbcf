// The cells of an event sound row (kind 15, "wavinfo.ini").
#pragma once

namespace WavRow {
constexpr int kName = 0;      // "名称"
constexpr int kFileName = 1;  // "ﾌｧｲﾙ名"
constexpr int kWavId = 2;     // "WAVIDﾞ": the event, "0001" .. "0123"
constexpr int kMode = 3;      // "ﾓｰﾄﾞ": plays when above 0
constexpr int kColumns = 4;
}  // namespace WavRow
