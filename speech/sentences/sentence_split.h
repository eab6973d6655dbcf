// Cutting a text into the sentences the reader speaks one by one, and the
// exclusion patterns that keep addresses, signatures and marks from being
// read. Pure functions over text.
#pragma once

#include <QString>
#include <QStringList>

#include <limits>

namespace SpeechSentences {

// No piece of text handed to the voice is longer than this many characters.
constexpr qsizetype kMaxPieceLength = 200;

// The sentences of a text in reading order: a sentence ends at "。" or "｡",
// at a break after "！"/"!", and before a mark standing after a break; line
// breaks, blanks and rules are dropped, "■" too. A sentence equal to the one
// just added is not added again. A text that runs on without a sentence end
// is cut into pieces of at most kMaxPieceLength characters, at the last line
// end inside the piece where there is one. At most `limit` sentences are
// given; the text behind them is not looked at.
QStringList Split(const QString& text, qsizetype limit = std::numeric_limits<qsizetype>::max());

// One pattern applied to a text: a word is cut out; "head*tail" becomes ","
// from the head to the tail; "head*" takes the head and the ASCII run
// after it, "," when text follows and nothing at the end. A pattern that
// would never end (empty, or with an empty head) is skipped.
QString ExceptWord(const QString& pattern, const QString& text);

// Every pattern in order, each on the result of the one before.
QString GetExceptWord(const QStringList& patterns, const QString& sentence);

}  // namespace SpeechSentences
