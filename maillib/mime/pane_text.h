// The text a view pane is given of a long mail: the panes of a window keep
// their whole text and lay it out, which a text of tens of megabytes makes
// slow and large, so a pane may be given only the head of it.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace MailEasyOutModule {

class MailViewBoxes;

// Shift-JIS text for a pane with room for `room` more characters (negative:
// no bound): all of it when it fits, else its first characters up to the last
// line end among them (inside a line longer than the room), and *cut is set.
// Only what the pane takes is decoded.
QString PaneText(QByteArrayView bytes, qsizetype room, bool* cut);

// The line that ends a cut body view, and a cut source pane.
QString BodyCutNote();
QString SourceCutNote();

// The longest page the HTML views show (half a megabyte: mail pages are a
// fraction of it). The browser's memory grows with a page far beyond its
// length: the viewer with its engine took 270 MiB for half a megabyte of
// paragraphs and 370 MiB for one of table cells, 610 MiB for 4 MiB of
// paragraphs, and a page of tens of megabytes gigabytes and a core for as
// long as it was shown.
constexpr qint64 kMostShownPageBytes = qint64(512) << 10;
// The page file's length when it is longer than that, else 0.
qint64 PageTooLong(const QString& pageFile);
// The line put first in the text view that shows such a page's mail instead.
QString PageTooLongNote(qint64 bytes);
// A length in MB as the panes tell it: rounded up to a hundredth, with no
// trailing zero ("0.51", "0.5", "3"), so that a length just over a bound
// never reads as the bound itself.
QString MegabytesUp(qint64 bytes);
// Whether a page of that length is kept out of the HTML view; if so the
// body gets PageTooLongNote first, unless `noted` says it has it already
// (`noted` is then set).
bool KeptAsText(qint64 pageBytes, MailViewBoxes* boxes, bool& noted);

}  // namespace MailEasyOutModule
