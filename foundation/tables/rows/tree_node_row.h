// The cells of a user folder row of the mail and user trees (kind 12).
#pragma once

namespace TreeNodeRow {
constexpr int kDisplayName = 0;  // "表示名"
constexpr int kMyKey = 1;        // "MyKey"
constexpr int kPrevKey = 2;      // "PrevKey": the parent's key
constexpr int kTmpPosition = 3;  // "TmpPosittion"
constexpr int kColumns = 4;
}  // namespace TreeNodeRow
