// Long lines on the channel. A line longer than one chunk travels as several
// messages in order, each answered before the next goes, each marked with
// "Continue", a TAB, its place "k/n" and a TAB. The receiving side holds the
// chunks of each sender and hands its program only whole lines: a marked
// chunk is taken only as the first of its line or right after the chunk
// before it; any other message, marked or not, is handed over as it stands,
// so a stray "Continue" line is never held nor glued to a later line.
#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <utility>

namespace LineChunks {

// Characters of the line in one chunk, not counting the mark.
constexpr qsizetype kChunkChars = 512;

// The messages that carry text, in the order they are sent: a text of up to
// kChunkChars characters is its own single message.
QStringList Cut(const QString& text);

// The receiving side: chunks held per (receiving slot, sending slot).
class Joiner {
public:
    // Takes a message from sender to receiver. A chunk that starts or goes on
    // with a line is held and gives nothing (held is set); the last chunk
    // gives the whole line; anything else comes back as it stands.
    QString take(int receiver, int sender, const QString& message, bool& held);
    // Drops what is held for the receiver (its slot was released).
    void dropFor(int receiver);

private:
    struct Partial {
        qsizetype count = 0;  // chunks of the line
        qsizetype taken = 0;  // chunks held so far
        QString text;
    };
    std::map<std::pair<int, int>, Partial> held_;
};

}  // namespace LineChunks
