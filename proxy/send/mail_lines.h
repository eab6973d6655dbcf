// Lines of a mail file as the send run reads them: CR LF or a bare LF ends
// a line, and a last line without a line end is a line all the same.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace MailLines {

// The line at pos without its line end; pos moves past it. False at the end.
inline bool Next(const QByteArray& text, qsizetype& pos, QByteArrayView& line) {
    if (pos >= text.size()) return false;
    qsizetype end = text.indexOf('\n', pos);
    if (end < 0) end = text.size();
    qsizetype cut = end;
    if (cut > pos && text[cut - 1] == '\r') --cut;
    line = QByteArrayView(text).sliced(pos, cut - pos);
    pos = end + 1;
    return true;
}

}  // namespace MailLines
