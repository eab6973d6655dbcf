// Lines of the face file: the reading, a TAB, the face, a TAB and "顔文字",
// Shift-JIS, CR LF.
#pragma once

#include <QString>

namespace FaceLines {

struct FaceEntry {
    QString reading;
    QString face;
};

// The first three fields of a line (a TAB inside double quotes does not
// separate), each trimmed of control characters and blanks and then without
// any backslash or double quote. False for a line of fewer than three
// fields; text behind the third is not read.
bool LineRead(const QString& line, FaceEntry& entry);

// The line the picker writes for a row, with its CR LF.
QString LineMake(const QString& face, const QString& reading);

}  // namespace FaceLines
