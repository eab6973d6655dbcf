#include "foundation/channel/line_chunks.h"

#include "foundation/channel/channel_words.h"

namespace LineChunks {

namespace {

const QString kMark = ChannelWord::Continue + QLatin1Char('\t');

}  // namespace

QStringList Cut(const QString& text) {
    if (text.size() <= kChunkChars) return {text};
    QStringList messages;
    for (qsizetype at = kChunkChars; at < text.size(); at += kChunkChars)
        messages.append(kMark + text.mid(at, kChunkChars));
    messages.append(text.left(kChunkChars));
    return messages;
}

bool IsMarked(const QString& message) { return message.startsWith(kMark); }

QString Joiner::take(int receiver, int sender, const QString& message, bool& held) {
    const auto key = std::make_pair(receiver, sender);
    if (IsMarked(message)) {
        held_[key].append(QStringView(message).mid(kMark.size()));
        held = true;
        return {};
    }
    held = false;
    const auto it = held_.find(key);
    if (it == held_.end()) return message;
    QString line = message + it->second;
    held_.erase(it);
    return line;
}

void Joiner::dropFor(int receiver) {
    std::erase_if(held_, [receiver](const auto& entry) { return entry.first.first == receiver; });
}

}  // namespace LineChunks
