/*
 * Turns dot-stuffed bodies into plain message bytes and back, chunk by chunk, carrying state
 * between calls so that a line end or a dot may be split across chunks. The decoder holds back a
 * dot at a line start until the bytes after it show whether it was stuffing, text or the end line.
 * The encoder copies whole stretches between line ends and, in CrLf mode, rewrites each lone CR or
 * LF as it goes. That mode needs finish() after the last chunk, before endedLine() is asked.
 */
#include "engine/transport/dot_stuffing.h"

#include <cstring>

namespace DotStuffing {

// An empty line end falls back to CR LF, so lineEnd_[0] exists wherever it is read.
Decoder::Decoder(QByteArray lineEnd) : lineEnd_(lineEnd.isEmpty() ? QByteArray("\r\n") : std::move(lineEnd)) {}

void Decoder::give(char c, QByteArray& out) {
    out.append(c);
    // After a mismatch the byte may still start a new line end: in CR CR LF the second CR sets
    // matched_ back to 1, and the LF completes it.
    if (c == lineEnd_[matched_]) ++matched_;
    else matched_ = c == lineEnd_[0] ? 1 : 0;
    lineStart_ = matched_ == lineEnd_.size();
    if (lineStart_) matched_ = 0;
}

qsizetype Decoder::feed(QByteArrayView chunk, QByteArray& out) {
    for (qsizetype i = 0; i < chunk.size(); ++i) {
        if (finished_) return i;
        const char c = chunk[i];
        if (heldDot_ >= 0) {
            if (c == lineEnd_[heldDot_]) {
                if (++heldDot_ == lineEnd_.size()) {
                    finished_ = true;
                    return i + 1;
                }
                continue;
            }
            // Not the end line. A dot before other text was stuffing; a dot
            // before a lone CR or LF is text (only the whole line end after
            // it ends the body), and stays.
            const qsizetype held = heldDot_;
            heldDot_ = -1;
            lineStart_ = false;
            // For "..a" the second dot arrives with held 0, so the first is dropped and ".a" comes
            // out. For a dot, CR and "x" held is 1, so the dot and the CR are given out before the
            // "x".
            if (held > 0 || c == '\r' || c == '\n') give('.', out);
            for (qsizetype k = 0; k < held; ++k) give(lineEnd_[k], out);
        }
        if (lineStart_ && c == '.') {
            heldDot_ = 0;
            continue;
        }
        give(c, out);
    }
    return chunk.size();
}

void Encoder::feed(QByteArrayView chunk, QByteArray& out) {
    // Line by line: a byte at a time cost more than the rest of serving a mail.
    out.reserve(out.size() + chunk.size() + chunk.size() / 64 + 1);
    if (lines_ == Lines::CrLf) return feedCrLf(chunk, out);
    qsizetype at = 0;
    while (at < chunk.size()) {
        if (lineStart_ && chunk[at] == '.') out.append('.');
        const char* lf = static_cast<const char*>(std::memchr(chunk.data() + at, '\n', size_t(chunk.size() - at)));
        const qsizetype end = lf ? lf - chunk.data() + 1 : chunk.size();
        out.append(chunk.sliced(at, end - at));
        lineStart_ = lf != nullptr;
        at = end;
    }
    gave_ = gave_ || !chunk.isEmpty();
}

void Encoder::feedCrLf(QByteArrayView chunk, QByteArray& out) {
    qsizetype at = 0;
    const qsizetype size = chunk.size();
    while (at < size) {
        // With "a\r" and then "\nb" the first call gives out "a\r", and this one adds the LF and
        // skips the chunk's own, so the pair is not doubled. An empty chunk leaves the CR held.
        if (crHeld_) {
            // The CR that ended the last chunk: a LF after it is its own.
            crHeld_ = false;
            out.append('\n');
            lineStart_ = true;
            if (chunk[at] == '\n' && ++at == size) break;
        }
        if (lineStart_ && chunk[at] == '.') out.append('.');
        const char* begin = chunk.data() + at;
        const char* lf = static_cast<const char*>(std::memchr(begin, '\n', size_t(size - at)));
        // The search for a CR stops at the LF found, so whichever line end comes first is the one
        // handled.
        const char* cr = static_cast<const char*>(std::memchr(begin, '\r', size_t((lf ? lf : chunk.data() + size) - begin)));
        if (!lf && !cr) {
            out.append(chunk.sliced(at));
            lineStart_ = false;
            break;
        }
        const qsizetype end = (cr ? cr : lf) - chunk.data();
        out.append(chunk.sliced(at, end - at));
        out.append('\r');
        at = end + 1;
        if (cr && at == size) {
            crHeld_ = true;
            lineStart_ = false;
            break;
        }
        if (cr && chunk[at] == '\n') ++at;
        out.append('\n');
        lineStart_ = true;
    }
    gave_ = gave_ || size > 0;
}

void Encoder::finish(QByteArray& out) {
    if (!crHeld_) return;
    crHeld_ = false;
    out.append('\n');
    lineStart_ = true;
}

// The shorter form relies on the body's own CR LF to put the dot at a line start; the longer one
// brings that line end itself.
QByteArray Terminator(bool bodyEndsWithCrLf) {
    return bodyEndsWithCrLf ? QByteArray(".\r\n") : QByteArray("\r\n.\r\n");
}

}  // namespace DotStuffing
