// The cells of a face mark row (kind 14).
#pragma once

namespace FaceRow {
constexpr int kFaceMark = 0;  // "顔文字"
constexpr int kReading = 1;   // "呼び名"
constexpr int kColumns = 2;
}  // namespace FaceRow
