/*
 * Converts between JIS text, where escape sequences choose how the next bytes are read, and
 * Shift-JIS. In the JIS direction one loop carries a mode, changed by readEscape, plus a separate
 * SO/SI flag, and unreadable characters become "?". The other direction writes an escape just when
 * the kind of character changes and ends back in ASCII. Shift-JIS codes with lead bytes from 0xFA
 * are first swapped for an equal character through a lookup table built on first use, because the
 * row arithmetic cannot express them.
 */
#include "platform/cp932.h"
#include "platform/jconv/jconv.h"
#include "platform/jconv/jconv_detail.h"

#include <QHash>

#include <array>

namespace JConv {
using namespace detail;

namespace {

constexpr char kEsc = 0x1B;

// Kanji and OtherDoubleByte both take two bytes per character; the latter is tracked so that its
// pairs are consumed whole, though they come out as "?".
enum class JisMode { Ascii, Kana, Kanji, OtherDoubleByte };

// Reads the escape sequence at src[i] (an ESC); returns its length, 0 when it
// is none we know.
int readEscape(QByteArrayView src, qsizetype i, JisMode* mode) {
    const qsizetype left = src.size() - i;
    // Past the end this yields NUL, which matches no case, so an escape cut off by the end of
    // input returns 0 and leaves *mode untouched.
    auto at = [&](qsizetype k) { return left > k ? src[i + k] : '\0'; };
    if (at(1) == '(') {
        switch (at(2)) {
        case 'B': case 'J': case 'H': *mode = JisMode::Ascii; return 3;
        case 'I': *mode = JisMode::Kana; return 3;
        default: return 0;
        }
    }
    if (at(1) == '$') {
        switch (at(2)) {
        case 'B': case '@': *mode = JisMode::Kanji; return 3;
        case 'A': *mode = JisMode::OtherDoubleByte; return 3;  // GB 2312 of ISO-2022-JP-2
        case '(':
            switch (at(3)) {
            case 'B': case 'O': case 'Q': *mode = JisMode::Kanji; return 4;  // JIS X 0208 / 0213 plane 1
            case 'D': case 'C': case 'P': *mode = JisMode::OtherDoubleByte; return 4;
            default: return 0;
            }
        default: return 0;
        }
    }
    return 0;
}

}  // namespace

QByteArray JisToSjis(QByteArrayView src) {
    // The source size is enough: an escape writes nothing, and the other branches write no more
    // bytes than they consume.
    QByteArray out(src.size(), Qt::Uninitialized);
    char* o = out.data();
    JisMode mode = JisMode::Ascii;
    bool shiftedOut = false;  // SO ... SI kana
    const qsizetype n = src.size();
    const auto* s = reinterpret_cast<const unsigned char*>(src.data());
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = s[i];
        if (b == kEsc) {
            // A length of 0 is false, so an unknown escape is not skipped: its ESC goes on to the
            // tests below like another byte.
            if (int len = readEscape(src, i, &mode)) {
                i += len;
                continue;
            }
        } else if (b == 0x0E) {
            shiftedOut = true;
            ++i;
            continue;
        } else if (b == 0x0F) {
            shiftedOut = false;
            ++i;
            continue;
        }
        if (!isJisByte(b)) {  // controls, blanks and 8-bit bytes pass as they are
            *o++ = static_cast<char>(b);
            ++i;
            continue;
        }
        // SO outranks the mode without changing it, so SI returns to whatever the last escape
        // chose. Kana are the same codes 0x80 higher: 0x31 becomes 0xB1, and 0x5F becomes 0xDF,
        // the last one.
        if (shiftedOut || mode == JisMode::Kana) {
            *o++ = b <= 0x5F ? static_cast<char>(b + 0x80) : '?';
            ++i;
            continue;
        }
        if (mode == JisMode::Ascii) {
            *o++ = static_cast<char>(b);
            ++i;
            continue;
        }
        // The second byte is not consumed here, so an ESC or line break that cuts a pair short
        // still has its own effect.
        if (i + 1 >= n || !isJisByte(s[i + 1])) {  // half a pair
            *o++ = '?';
            ++i;
            continue;
        }
        if (mode == JisMode::Kanji) {
            jisPairToSjis(b, s[i + 1], o);
            o += 2;
        } else {
            *o++ = '?';
        }
        i += 2;
    }
    out.truncate(o - out.data());
    return out;
}

namespace {

// IBM extensions (0xFA40-0xFC4B) have no JIS form of their own; each has an
// equal among the NEC characters (rows 2, 13 and the NEC-selected rows 89-92).
class IbmToNecTable {
public:
    IbmToNecTable() {
        QHash<char16_t, uint16_t> necOf;
        auto add = [&](int from, int to) {
            for (int code = from; code <= to; ++code) {
                const char pair[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
                const QString text = Cp932::decode(QByteArrayView(pair, 2));
                // The first code found for a character wins, so the order of the add calls below
                // sets the preference. U+FFFD must stay out, or undecodable IBM codes would find a
                // match.
                if (text.size() == 1 && text[0] != QChar(0xFFFD) && !necOf.contains(text[0].unicode()))
                    necOf.insert(text[0].unicode(), static_cast<uint16_t>(code));
            }
        };
        add(0x8140, 0x84FC);
        add(0x8740, 0x879C);
        add(0xED40, 0xEEFC);
        for (int code = 0xFA40; code <= 0xFCFC; ++code) {
            const char pair[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
            const QString text = Cp932::decode(QByteArrayView(pair, 2));
            if (text.size() == 1) table_[code - 0xFA00] = necOf.value(text[0].unicode(), 0);
        }
    }
    // Needs s1 in 0xFA-0xFC, the three blocks of 256 that the table holds. Returns 0 when there is
    // no equal.
    uint16_t nec(unsigned char s1, unsigned char s2) const { return table_[((s1 - 0xFA) << 8) | s2]; }

private:
    std::array<uint16_t, 0x300> table_{};
};

const IbmToNecTable& ibmToNec() {
    static const IbmToNecTable table;
    return table;
}

void sjisPairToJis(unsigned char s1, unsigned char s2, char* out) {
    // Each lead byte covers two JIS rows, and s2 picks the odd or even one. 0x82 0xA0 gives row
    // (0x82 - 0x70) * 2 = 0x24 and second byte 0xA0 - 0x7E = 0x22. Leads from 0xE0 subtract 0xB0
    // to continue where 0x9F stopped.
    const int row = (s1 - (s1 <= 0x9F ? 0x70 : 0xB0)) * 2;
    if (s2 < 0x9F) {
        out[0] = static_cast<char>(row - 1);
        // Shift-JIS trail bytes skip 0x7F, so those from 0x80 up subtract one more: 0x7E gives
        // 0x5F and 0x80 gives 0x60.
        out[1] = static_cast<char>(s2 - (s2 >= 0x80 ? 0x20 : 0x1F));
    } else {
        out[0] = static_cast<char>(row);
        out[1] = static_cast<char>(s2 - 0x7E);
    }
}

}  // namespace

QByteArray SJisToJis(QByteArrayView src) {
    QByteArray out;
    // Just a starting capacity: alternating ASCII and kana needs four bytes per input byte, and
    // append grows the buffer then.
    out.reserve(src.size() * 2 + 8);
    JisMode mode = JisMode::Ascii;
    auto switchTo = [&](JisMode wanted) {
        if (mode == wanted) return;
        mode = wanted;
        switch (wanted) {
        case JisMode::Kanji: out.append("\x1b$B", 3); break;
        case JisMode::Kana: out.append("\x1b(I", 3); break;
        default: out.append("\x1b(B", 3); break;
        }
    };
    const auto* s = reinterpret_cast<const unsigned char*>(src.data());
    const qsizetype n = src.size();
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            // Line breaks come through here too, so a kanji or kana run is closed before the line
            // ends.
            switchTo(JisMode::Ascii);
            out.append(static_cast<char>(b));
        } else if (isHalfwidthKana(b)) {
            switchTo(JisMode::Kana);
            out.append(static_cast<char>(b - 0x80));
        } else if (isSjisLead(b) && i + 1 < n && isSjisTrail(s[i + 1])) {
            unsigned char s1 = b, s2 = s[i + 1];
            ++i;
            if (s1 >= 0xFA) {
                const uint16_t nec = ibmToNec().nec(s1, s2);
                s1 = static_cast<unsigned char>(nec >> 8);
                s2 = static_cast<unsigned char>(nec & 0xFF);
            }
            // A lead of 0xF0 would give row 0x80, outside 7 bits. The trail byte was already
            // passed above, so the whole character becomes one "?".
            if (s1 == 0 || s1 >= 0xF0) {  // user-defined, or no NEC equal
                switchTo(JisMode::Ascii);
                out.append('?');
                continue;
            }
            switchTo(JisMode::Kanji);
            char pair[2];
            sjisPairToJis(s1, s2, pair);
            out.append(pair, 2);
        } else {
            switchTo(JisMode::Ascii);
            out.append('?');
        }
    }
    switchTo(JisMode::Ascii);
    return out;
}

}  // namespace JConv
