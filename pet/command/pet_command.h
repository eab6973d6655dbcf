// A pet command from the main program: one line of TAB-separated fields
// (the word, flags, a size or number, walk mode, free-roam and anti-flicker
// options, pet kind, pet folder), read as the main program writes it.
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace PetCommand {

// Flag bits of field 1.
enum Flag : qint32 {
    kStart = 1,
    kMail = 2,
    kSize = 4,
    kWindowCheck = 8,
    kNewWindow = 16,
    kWalkMode = 32,
    kFreeRoam = 64,
    kAntiFlicker = 128,
    kFarewell = 256,
};

constexpr float kSizeMin = 0.2f;
constexpr float kSizeMax = 4.5f;

struct Line {
    qint32 flags = 0;
    float size = 1.0f;    // with kStart or kSize: field 2, kept within 0.2 to 4.5
    qint32 number = 0;    // otherwise: field 2 (a window handle, the mail flag)
    qint32 walk = 0;
    qint32 free = 0;
    qint32 flicker = 0;
    QString kind;
    QString folder;
};

// The decimal number at the start of a field: leading blanks skipped,
// reading stops at the first character that cannot continue it; 0 when
// there is none.
double LeadingNumber(const QString& field);
// A number taken to a 32-bit integer: the nearest one, halves to the even,
// kept within the 32-bit range.
qint32 ToInt32(double value);

// The command of a line; nothing for a line of fewer than 8 fields.
std::optional<Line> Parse(const QString& line);

}  // namespace PetCommand
