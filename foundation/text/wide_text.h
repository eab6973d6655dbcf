// The double-byte forms of the single-byte characters of Shift-JIS: ASCII
// signs, letters and digits, the space and the half-width katakana (with
// their voicing marks joined), and the way back.
#pragma once

#include <QString>

namespace AllDEF {

// Every single-byte character in its double-byte form; others unchanged.
QString WideText(const QString& text);
// Every half-width katakana in its double-byte form (a voiced or semi-voiced
// mark joined to its letter where a double-byte letter has it: ｶﾞ ガ, ﾊﾟ パ,
// ｳﾞ ヴ); everything else unchanged. ISO-2022-JP has no half-width katakana.
QString WideKana(const QString& text);
// Every double-byte form of a single-byte character back in its single-byte
// form (voiced katakana as the letter and its mark); others unchanged.
QString NarrowText(const QString& text);

}  // namespace AllDEF
