/*
 * Cuts a command line into its parts by plain byte scans. The functions share no state, and a
 * missing part comes back empty or zero, not as an error.
 */
#include "engine/transport/command_text.h"

#include <QList>

#include <cstring>

namespace CommandText {

QByteArray LineEndOf(const QByteArray& firstLine) {
    // Tested first because "\n\r\n" holds both pairs and counts as "\r\n".
    if (firstLine.contains("\r\n")) return QByteArrayLiteral("\r\n");
    if (firstLine.contains("\n\r")) return QByteArrayLiteral("\n\r");
    return QByteArrayLiteral("\n");
}

QByteArray CutAtLineEnd(const QByteArray& line) {
    qsizetype end = 0;
    while (end < line.size() && line[end] != '\r' && line[end] != '\n') ++end;
    return line.left(end);
}

VerbAndRest SplitVerb(const QByteArray& command) {
    const qsizetype blank = command.indexOf(' ');
    if (blank < 0) return {command, {}};
    // Only the first blank is dropped: "A  b" leaves " b" as the rest.
    return {command.left(blank), command.mid(blank + 1)};
}

QList<QByteArray> Words(const QByteArray& command) {
    QList<QByteArray> words;
    for (const QByteArray& w : command.split(' '))
        if (!w.isEmpty()) words.append(w);
    return words;
}

QByteArray AddressIn(const QByteArray& text) {
    const qsizetype open = text.indexOf('<');
    if (open < 0) return {};
    // Searched from behind the "<", so "a> <b>" gives "b"; "<>" gives the same empty result as no
    // brackets.
    const qsizetype close = text.indexOf('>', open + 1);
    if (close < 0) return {};
    return text.mid(open + 1, close - open - 1);
}

qint64 LeadingNumber(const QByteArray& word) {
    qint64 n = 0;
    for (const char c : word) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
        // Checked after each digit, so a long run stops at 2147483647 before n can overflow.
        if (n > 0x7FFFFFFF) return 0x7FFFFFFF;
    }
    return n;
}

bool HasVerb(const QByteArray& command, const char* verb) {
    const qsizetype n = qsizetype(std::strlen(verb));
    // A prefix match ignoring case: "quitx" also has the verb "QUIT".
    return command.size() >= n && qstrnicmp(command.constData(), verb, size_t(n)) == 0;
}

}  // namespace CommandText
