#include "maillib/lha/lh5_encoder.h"

#include "maillib/lha/huffman_lengths.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace Lh5Encoder {

namespace {

constexpr int kWindowBits = 13;
constexpr int kMaxDistance = (1 << kWindowBits) - 1;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 256;
constexpr int kCharCodes = 256 + kMaxMatch - kMinMatch + 1;  // literals, then lengths
constexpr int kCharCountBits = 9;
constexpr int kPositionCodes = kWindowBits + 1;
constexpr int kPositionCountBits = 4;
constexpr int kLengthCodes = 16 + 3;  // the table that codes the literal/length table
constexpr int kLengthCountBits = 5;
constexpr int kMaxCodeBits = 16;
constexpr int kBlockSymbols = 32768;

constexpr int kHashBits = 15;
constexpr int kMaxChain = 96;
constexpr int kLazyLimit = 64;  // a match this long is taken without looking one byte on

class BitWriter {
public:
    explicit BitWriter(QByteArray& out) : out_(out) {}
    void put(int bits, quint32 value) {
        if (bits == 0) return;
        acc_ = (acc_ << bits) | (value & ((1u << bits) - 1));
        pending_ += bits;
        while (pending_ >= 8) {
            pending_ -= 8;
            out_.append(static_cast<char>(acc_ >> pending_));
        }
    }
    void flush() {
        if (pending_ > 0) out_.append(static_cast<char>(acc_ << (8 - pending_)));
        pending_ = 0;
    }

private:
    QByteArray& out_;
    quint64 acc_ = 0;
    int pending_ = 0;
};

// Distance - 1 is coded as its bit length, then the bits below its top bit.
int positionCode(quint32 p) { return p == 0 ? 0 : std::bit_width(p); }

int usedCount(const QList<quint32>& freq, int* only) {
    int used = 0;
    for (int s = 0; s < freq.size(); ++s)
        if (freq[s]) {
            ++used;
            *only = s;
        }
    return used;
}

int trimmedCount(const QList<quint8>& lengths) {
    int n = static_cast<int>(lengths.size());
    while (n > 0 && lengths[n - 1] == 0) --n;
    return n;
}

// Writes a small table's code lengths: a count, then 3 bits per length with
// lengths above 6 continued in unary; after entry `special` a 2-bit count of
// zero lengths that follow.
void writeSmallTable(BitWriter& bits, const QList<quint8>& lengths, int countBits, int special) {
    const int n = trimmedCount(lengths);
    bits.put(countBits, static_cast<quint32>(n));
    int i = 0;
    while (i < n) {
        const int len = lengths[i++];
        if (len <= 6)
            bits.put(3, static_cast<quint32>(len));
        else
            bits.put(len - 3, (1u << (len - 3)) - 2);
        if (i == special) {
            int skip = i;
            while (skip < 6 && skip < n && lengths[skip] == 0) ++skip;
            bits.put(2, static_cast<quint32>(skip - i));
            i = skip;
        }
    }
}

// Runs of zero lengths in the literal/length table are coded as symbol 0
// (one zero), 1 (3..18 zeros, 4 more bits) or 2 (20 or more, 9 more bits);
// a length k is symbol k + 2. `visit` receives each symbol and its extra bits.
template <typename Visit>
void walkCharLengths(const QList<quint8>& lengths, Visit visit) {
    const int n = trimmedCount(lengths);
    int i = 0;
    while (i < n) {
        const int len = lengths[i++];
        if (len != 0) {
            visit(len + 2, 0, 0);
            continue;
        }
        int run = 1;
        while (i < n && lengths[i] == 0) {
            ++i;
            ++run;
        }
        if (run <= 2) {
            for (int k = 0; k < run; ++k) visit(0, 0, 0);
        } else if (run <= 18) {
            visit(1, 4, run - 3);
        } else if (run == 19) {
            visit(0, 0, 0);
            visit(1, 4, 15);
        } else {
            visit(2, kCharCountBits, run - 20);
        }
    }
}

struct Table {
    QList<quint8> lengths;
    QList<quint16> codes;
    int used = 0;
    int only = 0;
};

Table makeTable(const QList<quint32>& freq) {
    Table table;
    table.used = usedCount(freq, &table.only);
    table.lengths = HuffmanLengths::build(freq, kMaxCodeBits);
    table.codes = HuffmanLengths::codes(table.lengths);
    return table;
}

class BlockCoder {
public:
    explicit BlockCoder(QByteArray& out) : bits_(out) {
        codes_.reserve(kBlockSymbols);
        positions_.reserve(kBlockSymbols);
    }

    void literal(unsigned char byte) {
        codes_.push_back(byte);
        if (codes_.size() == kBlockSymbols) sendBlock();
    }
    void match(int length, int distance) {
        codes_.push_back(static_cast<quint16>(256 + length - kMinMatch));
        positions_.push_back(static_cast<quint16>(distance - 1));
        if (codes_.size() == kBlockSymbols) sendBlock();
    }
    void finish() {
        if (!codes_.empty()) sendBlock();
        bits_.flush();
    }

private:
    void sendBlock() {
        QList<quint32> charFreq(kCharCodes, 0);
        QList<quint32> posFreq(kPositionCodes, 0);
        for (quint16 c : codes_) ++charFreq[c];
        for (quint16 p : positions_) ++posFreq[positionCode(p)];
        const Table chars = makeTable(charFreq);
        const Table pos = makeTable(posFreq);

        bits_.put(16, static_cast<quint32>(codes_.size()));
        if (chars.used >= 2) {
            QList<quint32> lenFreq(kLengthCodes, 0);
            walkCharLengths(chars.lengths, [&](int symbol, int, int) { ++lenFreq[symbol]; });
            const Table lens = makeTable(lenFreq);
            if (lens.used >= 2) {
                writeSmallTable(bits_, lens.lengths, kLengthCountBits, 3);
            } else {
                bits_.put(kLengthCountBits, 0);
                bits_.put(kLengthCountBits, static_cast<quint32>(lens.only));
            }
            const int n = trimmedCount(chars.lengths);
            bits_.put(kCharCountBits, static_cast<quint32>(n));
            walkCharLengths(chars.lengths, [&](int symbol, int extraBits, int extra) {
                bits_.put(lens.lengths[symbol], lens.codes[symbol]);
                bits_.put(extraBits, static_cast<quint32>(extra));
            });
        } else {
            bits_.put(kLengthCountBits, 0);
            bits_.put(kLengthCountBits, 0);
            bits_.put(kCharCountBits, 0);
            bits_.put(kCharCountBits, static_cast<quint32>(chars.only));
        }
        if (pos.used >= 2) {
            writeSmallTable(bits_, pos.lengths, kPositionCountBits, -1);
        } else {
            bits_.put(kPositionCountBits, 0);
            bits_.put(kPositionCountBits, static_cast<quint32>(pos.used ? pos.only : 0));
        }

        std::size_t next = 0;
        for (quint16 c : codes_) {
            bits_.put(chars.lengths[c], chars.codes[c]);
            if (c < 256) continue;
            const quint32 p = positions_[next++];
            const int code = positionCode(p);
            bits_.put(pos.lengths[code], pos.codes[code]);
            if (code > 1) bits_.put(code - 1, p);
        }
        codes_.clear();
        positions_.clear();
    }

    BitWriter bits_;
    std::vector<quint16> codes_;
    std::vector<quint16> positions_;
};

// Finds earlier strings through chains of positions that share a hash of
// their first three bytes.
class Matcher {
public:
    explicit Matcher(QByteArrayView data)
        : data_(reinterpret_cast<const unsigned char*>(data.data())),
          size_(static_cast<int>(data.size())),
          head_(1u << kHashBits, -1),
          prev_(kMaxDistance + 1, -1) {}

    void insert(int pos) {
        if (pos + kMinMatch > size_) return;
        const quint32 h = hash(pos);
        prev_[pos & kMaxDistance] = head_[h];
        head_[h] = pos;
    }

    // The longest match for pos among the inserted positions before it.
    int find(int pos, int* distance) const {
        const int limit = std::min(kMaxMatch, size_ - pos);
        if (limit < kMinMatch) return 0;
        const unsigned char* here = data_ + pos;
        int best = kMinMatch - 1;
        int chain = kMaxChain;
        for (int cand = head_[hash(pos)]; cand >= 0 && pos - cand <= kMaxDistance && chain-- > 0;
             cand = prev_[cand & kMaxDistance]) {
            const unsigned char* there = data_ + cand;
            if (there[best] != here[best] || there[0] != here[0]) continue;
            int len = 0;
            while (len < limit && there[len] == here[len]) ++len;
            if (len > best) {
                best = len;
                *distance = pos - cand;
                if (len == limit) break;
            }
        }
        return best >= kMinMatch ? best : 0;
    }

private:
    quint32 hash(int pos) const {
        const quint32 v = (quint32{data_[pos]} << 16) | (quint32{data_[pos + 1]} << 8) | data_[pos + 2];
        return (v * 2654435761u) >> (32 - kHashBits);
    }

    const unsigned char* data_;
    int size_;
    std::vector<int> head_;
    std::vector<int> prev_;
};

}  // namespace

QByteArray compress(QByteArrayView data) {
    QByteArray out;
    if (data.isEmpty()) return out;
    out.reserve(data.size() / 2 + 64);
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    const int size = static_cast<int>(data.size());
    Matcher matcher(data);
    BlockCoder coder(out);
    int pos = 0;
    while (pos < size) {
        int distance = 0;
        int length = matcher.find(pos, &distance);
        matcher.insert(pos);
        // One byte on may start a longer match: then this byte goes alone.
        while (length > 0 && length < kLazyLimit && pos + 1 < size) {
            int nextDistance = 0;
            const int nextLength = matcher.find(pos + 1, &nextDistance);
            if (nextLength <= length) break;
            coder.literal(bytes[pos]);
            matcher.insert(++pos);
            length = nextLength;
            distance = nextDistance;
        }
        if (length > 0) {
            coder.match(length, distance);
            for (int k = 1; k < length; ++k) matcher.insert(pos + k);
            pos += length;
        } else {
            coder.literal(bytes[pos++]);
        }
    }
    coder.finish();
    return out;
}

}  // namespace Lh5Encoder
