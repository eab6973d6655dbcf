/*
 * Splits a line of the face file into reading and face, and builds such a line from them.
 */
#include "face/face_lines.h"

#include "face/face_texts.h"
#include "foundation/text/base_texts.h"
#include "foundation/text/msg_string_text.h"

namespace FaceLines {

namespace {

const QString kTab = QStringLiteral("\t");
const QString kQuote = QStringLiteral("\"");

}  // namespace

bool LineRead(const QString& line, FaceEntry& entry) {
    QString fields[3];
    // Positions count from 1, and 0 means the line has ended. In "a", TAB, "b" the second field
    // finds no separator, so the third pass returns false with entry untouched.
    int start = 1;
    for (int i = 0; i < 3; ++i) {
        // A line that ends before its third field is not a face.
        if (start == 0) return false;
        int separator = 0;
        fields[i] = BaseModule::QuotedFieldGet(line, start, separator, kTab, kQuote, kQuote);
        start = separator > 0 ? separator + 1 : 0;
    }
    entry.reading = MsgString::QuoteCharDel(fields[0]);
    entry.face = MsgString::QuoteCharDel(fields[1]);
    return true;
}

QString LineMake(const QString& face, const QString& reading) {
    return reading + kTab + face + kTab + FaceTexts::kFaceWord + QStringLiteral("\r\n");
}

}  // namespace FaceLines
