#include "maillib/line_end_cuts.h"

#include <cstring>

namespace MsgString {

namespace {

constexpr unsigned char kEscape = 0x1B;
constexpr unsigned char kShiftOut = 0x0E;
constexpr unsigned char kShiftIn = 0x0F;

bool isBase64Letter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Just after the first line end at or after at; the text's end when none.
qsizetype afterLineEnd(const unsigned char* s, qsizetype n, qsizetype at) {
    const void* found = at < n ? std::memchr(s + at, '\n', size_t(n - at)) : nullptr;
    return found ? static_cast<const unsigned char*>(found) - s + 1 : n;
}

bool byteOrderMarkAt(const unsigned char* s, qsizetype n, qsizetype at) {
    return at + 3 <= n && s[at] == 0xEF && s[at + 1] == 0xBB && s[at + 2] == 0xBF;
}

// The unit of a wide text at `at` is the character c (ASCII or the mark).
bool wideUnitIs(const unsigned char* s, qsizetype at, int size, bool big, char16_t c) {
    for (int k = 0; k < size; ++k) {
        const int shift = 8 * (big ? size - 1 - k : k);
        if (s[at + k] != ((c >> shift) & 0xFF)) return false;
    }
    return true;
}

// Just after the first whole line-end unit at or after at, the next unit
// not a byte-order mark; the text's end when none.
qsizetype afterWideLineEnd(const unsigned char* s, qsizetype n, qsizetype from, qsizetype at, int size, bool big) {
    for (qsizetype i = from + (at - from + size - 1) / size * size; i + size <= n; i += size) {
        if (!wideUnitIs(s, i, size, big, u'\n')) continue;
        const qsizetype next = i + size;
        if (next + size <= n && wideUnitIs(s, next, size, big, u'\xFEFF')) continue;
        return next;
    }
    return n;
}

}  // namespace

qsizetype PieceEnd(QByteArrayView text, qsizetype from, qsizetype least, PieceCut cut) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const qsizetype n = text.size();
    // The line end closes the piece from here on.
    const qsizetype last = from + qMax<qsizetype>(least, 1) - 1;
    if (last >= n - 1) return n;
    switch (cut) {
    case PieceCut::AnyLine: return afterLineEnd(s, n, last);
    case PieceCut::Utf8: {
        qsizetype end = afterLineEnd(s, n, last);
        while (end < n && byteOrderMarkAt(s, n, end)) end = afterLineEnd(s, n, end);
        return end;
    }
    case PieceCut::Utf16Le: return afterWideLineEnd(s, n, from, last, 2, false);
    case PieceCut::Utf16Be: return afterWideLineEnd(s, n, from, last, 2, true);
    case PieceCut::Utf32Le: return afterWideLineEnd(s, n, from, last, 4, false);
    case PieceCut::Utf32Be: return afterWideLineEnd(s, n, from, last, 4, true);
    case PieceCut::Base64Quantum: {
        // Letters since the last padding, four to a quantum; the piece starts
        // on a quantum's start.
        int letters = 0;
        for (qsizetype i = from; i < n; ++i) {
            if (s[i] == '=')
                letters = 0;
            else if (isBase64Letter(s[i]))
                letters = (letters + 1) & 3;
            else if (s[i] == '\n' && i >= last && letters == 0)
                return i + 1;
        }
        return n;
    }
    case PieceCut::JisAscii: {
        // Only a designation of ASCII is taken for one: an escape the reader
        // does not know leaves its state as it was, which is then not cut.
        bool ascii = true;
        bool shiftedOut = false;
        for (qsizetype i = from; i < n; ++i) {
            switch (s[i]) {
            case kEscape:
                ascii = i + 2 < n && s[i + 1] == '(' && (s[i + 2] == 'B' || s[i + 2] == 'J' || s[i + 2] == 'H');
                break;
            case kShiftOut: shiftedOut = true; break;
            case kShiftIn: shiftedOut = false; break;
            case '\n':
                if (i >= last && ascii && !shiftedOut) return i + 1;
                break;
            default: break;
            }
        }
        return n;
    }
    }
    return n;
}

}  // namespace MsgString
