// Long lines on the channel. A line longer than one chunk travels as several
// messages, each answered before the next goes: every chunk after the first
// is marked with "Continue" and a TAB and goes ahead, in order; the unmarked
// first chunk goes last and completes the line. The receiving side holds the
// marked chunks of each sender and hands its program only whole lines, so no
// chunk is ever read as a line of its own.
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

// True for a marked chunk (a message that is not a line by itself).
bool IsMarked(const QString& message);

// The receiving side: chunks held per (receiving slot, sending slot).
class Joiner {
public:
    // Takes a message from sender to receiver. A marked chunk is held and
    // gives nothing (held is set); an unmarked message comes back as the
    // whole line, joined with the chunks held before it.
    QString take(int receiver, int sender, const QString& message, bool& held);
    // Drops what is held for the receiver (its slot was released).
    void dropFor(int receiver);

private:
    std::map<std::pair<int, int>, QString> held_;
};

}  // namespace LineChunks
