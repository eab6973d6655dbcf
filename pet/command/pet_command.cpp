/*
 * Turns one line of text into a Line. Parse splits it at the TABs and passes each numeric field
 * through LeadingNumber, then through ToInt32 or the size bounds. A field without a number reads
 * as 0 and does not fail the line, so too few fields is the one reason Parse gives nothing.
 */
#include "pet/command/pet_command.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace PetCommand {

namespace {

constexpr int kFieldsNeeded = 8;

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

}  // namespace

double LeadingNumber(const QString& field) {
    int i = 0;
    const int n = int(field.size());
    while (i < n && (field[i] == QLatin1Char(' ') || field[i] == QLatin1Char('\t'))) ++i;
    const int start = i;
    if (i < n && (field[i] == QLatin1Char('-') || field[i] == QLatin1Char('+'))) ++i;
    // Digits on both sides of the point count together, so ".5" reads as 0.5 while a lone "-" or
    // "." reads as 0.
    int digits = 0;
    while (i < n && isDigit(field[i])) ++i, ++digits;
    if (i < n && field[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && isDigit(field[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    int end = i;
    // An exponent counts only when digits follow it.
    if (i < n && (field[i] == QLatin1Char('e') || field[i] == QLatin1Char('E'))) {
        // j looks ahead while end stays put, so "12e+" still reads as 12 and "12e1x" as 120.
        int j = i + 1;
        if (j < n && (field[j] == QLatin1Char('-') || field[j] == QLatin1Char('+'))) ++j;
        if (j < n && isDigit(field[j])) {
            while (j < n && isDigit(field[j])) ++j;
            end = j;
        }
    }
    bool ok = false;
    const double value = field.mid(start, end - start).toDouble(&ok);
    if (!ok || !std::isfinite(value)) return 0;
    return value;
}

qint32 ToInt32(double value) {
    if (std::isnan(value)) return 0;
    const double rounded = std::nearbyint(value);
    // Compared as doubles before the cast, since casting a value outside the range is undefined.
    if (rounded >= double(std::numeric_limits<qint32>::max())) return std::numeric_limits<qint32>::max();
    if (rounded <= double(std::numeric_limits<qint32>::min())) return std::numeric_limits<qint32>::min();
    return qint32(rounded);
}

std::optional<Line> Parse(const QString& text) {
    const QStringList fields = text.split(QLatin1Char('\t'));
    if (fields.size() < kFieldsNeeded) return std::nullopt;
    Line line;
    line.flags = ToInt32(LeadingNumber(fields[1]));
    // Flags 4 with "9" in field 2 give size 4.5; flags 16 with "9" give number 9.
    if (line.flags & (kStart | kSize)) {
        float size = float(LeadingNumber(fields[2]));
        if (size < kSizeMin) size = kSizeMin;
        if (size > kSizeMax) size = kSizeMax;
        line.size = size;
    } else {
        line.number = ToInt32(LeadingNumber(fields[2]));
    }
    line.walk = ToInt32(LeadingNumber(fields[3]));
    line.free = ToInt32(LeadingNumber(fields[4]));
    line.flicker = ToInt32(LeadingNumber(fields[5]));
    line.kind = fields[6];
    line.folder = fields[7];
    return line;
}

}  // namespace PetCommand
