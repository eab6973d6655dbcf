// Why a file could not be written, in the family's words: a failed write's
// errno (WriteResult::error, the error a file call gives) named so that the
// family knows what to do: make room, ask for the right to write, take the
// disk out of read-only use.
#pragma once

#include <QString>

namespace WriteCause {

// The cause alone ("ディスクがいっぱいです"); an errno without words of its
// own is named by its number and symbol ("エラー番号 18 EXDEV").
QString Words(int error);

// The station's own message with the cause after it in full-width
// brackets: "…：<path>（ディスクがいっぱいです）". The message alone when
// error is 0.
QString Told(const QString& message, int error);

}  // namespace WriteCause
