/*
 * Splits a client's line into its verb, the rest, and the first two words with their leading
 * numbers, then looks the verb up in a table. The arguments are filled in whatever the verb is.
 */
#include "engine/sessions/pop3_server/pop3_command.h"

#include "engine/transport/command_text.h"

#include <QList>

Pop3Command Pop3Command::Parse(const QByteArray& line) {
    Pop3Command c;
    const QByteArray cut = CommandText::CutAtLineEnd(line);
    // A line with a NUL byte is only marked; parsing goes on.
    c.readable = !cut.contains('\0');
    const CommandText::VerbAndRest split = CommandText::SplitVerb(cut);
    c.rest = split.rest;
    const QList<QByteArray> words = CommandText::Words(split.rest);
    c.verbText = split.verb;
    // A missing word becomes an empty array, since value() accepts an index past the end.
    c.first = words.value(0);
    c.second = words.value(1);
    c.number = CommandText::LeadingNumber(c.first);
    c.secondNumber = CommandText::LeadingNumber(c.second);
    static const struct {
        const char* word;
        Verb verb;
    } verbs[] = {{"USER", User}, {"APOP", Apop}, {"AUTH", Auth}, {"CAPA", Capa}, {"PASS", Pass},
                 {"STAT", Stat}, {"NOOP", Noop}, {"RSET", Rset}, {"LIST", List}, {"UIDL", Uidl},
                 {"DELE", Dele}, {"RETR", Retr}, {"TOP", Top},   {"QUIT", Quit}};
    for (const auto& v : verbs) {
        if (CommandText::HasVerb(c.verbText, v.word)) {
            c.verb = v.verb;
            break;
        }
    }
    return c;
}
