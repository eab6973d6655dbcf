// A command line of a local POP3 client, taken apart: the verb, the words
// after it, the rest after the first blank (for a password with blanks), and
// the first argument as a message number.
#pragma once

#include <QByteArray>

struct Pop3Command {
    enum Verb { User, Apop, Auth, Capa, Pass, Stat, Noop, Rset, List, Uidl, Dele, Retr, Top, Quit, Other };

    Verb verb = Other;
    QByteArray verbText;  // as the client wrote it
    QByteArray first;     // first word after the verb ("" when missing)
    QByteArray second;
    QByteArray rest;      // everything after the first blank
    qint64 number = 0;    // leading digits of `first`, 0 when none
    qint64 secondNumber = 0;
    bool readable = true; // false: the line holds a NUL byte

    // Verbs are prefixes of their length, case ignored; the line is cut at
    // its first CR or LF.
    static Pop3Command Parse(const QByteArray& line);
};
