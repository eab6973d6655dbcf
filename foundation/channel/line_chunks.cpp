#include "foundation/channel/line_chunks.h"

#include "foundation/channel/channel_words.h"

namespace LineChunks {

namespace {

// Made at the first use: a chunk may be cut while other files' constants
// are still being made.
const QString& mark() {
    static const QString m = ChannelWord::Continue + QLatin1Char('\t');
    return m;
}

// Chunks of one line: far more than any line the station sends.
constexpr qsizetype kMostChunks = 1 << 20;

struct Place {
    qsizetype index = 0;  // 1 .. count
    qsizetype count = 0;
    qsizetype textAt = 0;
};

// Reads a decimal number without sign or leading zero; false when there is
// none or it is out of range.
bool number(QStringView text, qsizetype& at, qsizetype& value) {
    const qsizetype start = at;
    value = 0;
    while (at < text.size() && text[at].isDigit() && text[at].unicode() < 128) {
        value = value * 10 + (text[at].unicode() - '0');
        if (value > kMostChunks) return false;
        ++at;
    }
    return at > start && !(text[start] == u'0');
}

// The place of a chunk: "Continue" TAB k "/" n TAB, with 1 <= k <= n and
// n >= 2. False for any other message.
bool placeOf(const QString& message, Place& place) {
    if (!message.startsWith(mark())) return false;
    const QStringView text(message);
    qsizetype at = mark().size();
    if (!number(text, at, place.index) || at >= text.size() || text[at] != u'/') return false;
    ++at;
    if (!number(text, at, place.count) || at >= text.size() || text[at] != u'\t') return false;
    place.textAt = at + 1;
    return place.count >= 2 && place.index <= place.count;
}

}  // namespace

QStringList Cut(const QString& text) {
    if (text.size() <= kChunkChars) return {text};
    const qsizetype count = (text.size() + kChunkChars - 1) / kChunkChars;
    QStringList messages;
    for (qsizetype k = 0; k < count; ++k)
        messages.append(mark() + QString::number(k + 1) + QLatin1Char('/') + QString::number(count) +
                        QLatin1Char('\t') + text.mid(k * kChunkChars, kChunkChars));
    return messages;
}

QString Joiner::take(int receiver, int sender, const QString& message, bool& held) {
    held = false;
    Place place;
    if (!placeOf(message, place)) return message;
    const auto key = std::make_pair(receiver, sender);
    const QStringView chunk = QStringView(message).mid(place.textAt);
    if (place.index == 1) {
        // A new line starts; a line cut off before it is gone.
        held_[key] = Partial{place.count, 1, chunk.toString()};
        held = true;
        return {};
    }
    const auto it = held_.find(key);
    if (it == held_.end() || it->second.count != place.count || it->second.taken + 1 != place.index)
        return message;
    it->second.text.append(chunk);
    if (++it->second.taken < place.count) {
        held = true;
        return {};
    }
    QString line = std::move(it->second.text);
    held_.erase(it);
    return line;
}

void Joiner::dropFor(int receiver) {
    std::erase_if(held_, [receiver](const auto& entry) { return entry.first.first == receiver; });
}

}  // namespace LineChunks
