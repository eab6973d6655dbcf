// The table of known mail clients, read from "mailer.inf": one record a line,
// fields in double quotes joined by ",": kind ("1" a PostPet client, "0" any
// other), program file name, part of the main window's title.
#pragma once

#include <QString>

#include <array>

namespace MailBaseModule {

struct KnownMailerRow {
    QString kind;
    QString program;
    QString titlePart;
};

// Room for the built-in rows and a few of the family's own.
inline constexpr int kKnownMailerRows = 16;

// Filled by MailerInfLoad on the main program's window thread, then read.
extern std::array<KnownMailerRow, kKnownMailerRows> KnownMailerTable;
extern int KnownMailerCount;

// Reads the file into the table (at most kKnownMailerRows records; later
// ones are not read). A missing file gives the built-in rows, which are also written to
// it; when that fails they are used all the same.
void MailerInfLoad(const QString& path);

// Writes the built-in rows to the file when it does not exist. -1 when the
// file exists afterwards; a file that could not be written is told (once,
// with its cause, as a failed list save is).
int MailerInfDefaultWrite(const QString& path);

}  // namespace MailBaseModule
