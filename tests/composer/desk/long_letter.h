// A long Japanese letter as a family member pastes one into a mail: short
// lines of kanji and kana, a blank line between paragraphs, no line break at
// its end.
#pragma once

#include <QString>

namespace composertest {

// The letter of exactly `characters` characters (line breaks as "\n" count).
inline QString LongLetter(int characters) {
    static const char16_t* const sentences[] = {
        u"お元気ですか。こちらは毎日よい天気が続いています。",
        u"先日は駅前の店で美味しいお弁当を買いました。",
        u"来月の旅行の予定を家族で相談して決めましょう。",
        u"庭の花がきれいに咲いたので写真を送ります。",
        u"週末には公園で子供たちと遊ぶつもりです。",
    };
    QString letter;
    for (int sentence = 0; letter.size() < characters; ++sentence) {
        letter += QString::fromUtf16(sentences[sentence % 5]) + u'\n';
        // Four lines make a paragraph.
        if (sentence % 4 == 3) letter += u'\n';
    }
    letter.truncate(characters);
    // No break (or blank line) at its end: a line that ends in text.
    while (letter.endsWith(u'\n')) letter.chop(1);
    while (letter.size() < characters) letter += u'。';
    return letter;
}

}  // namespace composertest
