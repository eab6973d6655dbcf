// The text a view pane is given of a long mail: the panes of a window keep
// their whole text and lay it out, which a text of tens of megabytes makes
// slow and large, so a pane may be given only the head of it.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace MailEasyOutModule {

// Shift-JIS text for a pane with room for `room` more characters (negative:
// no bound): all of it when it fits, else its first characters up to the last
// line end among them (inside a line longer than the room), and *cut is set.
// Only what the pane takes is decoded.
QString PaneText(QByteArrayView bytes, qsizetype room, bool* cut);

// The line that ends a cut body view, and a cut source pane.
QString BodyCutNote();
QString SourceCutNote();

}  // namespace MailEasyOutModule
