// The start of a station of the scale bench to its tray, windowless (the
// offscreen platform), in a process of its own: the bench runs itself as the
// child, so each start begins cold in memory and its peak resident size is
// the station's alone.
#pragma once

#include <QProcessEnvironment>
#include <QtGlobal>

namespace ScaleStart {

// The child's argument.
inline constexpr char kChildArgument[] = "--start-to-tray";

struct Figures {
    double start = -1;      // seconds from the process's start to the tray
    double refill = -1;     // the open box's list refilled (受信, opened at the start)
    double indexLoad = -1;  // that box's index file loaded into a table
    qint64 peakKiB = 0;     // the peak resident size after both
    int rowsShown = 0;      // the rows of the refilled list
    bool ok() const { return start >= 0; }
};

// In the child: the start, the refill and the figures on one line of
// standard output; the process's exit code.
int RunChild(int argc, char** argv);

// In the bench: one child over the station the environment names.
Figures Run(const QProcessEnvironment& environment);

}  // namespace ScaleStart
