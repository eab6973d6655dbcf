// Starting the station's companion programs on demand and sending them lines
// with acknowledgement. The main program's side of the channel; every wait
// pumps events, so the awaited answers are handled inside it.
#pragma once

#include <QString>
#include <QStringList>

namespace Companions {

// The program file of a slot in the binary folder ("" for a slot without one).
QString ProgramFileName(int slot);

// True when the program of the slot runs, starting it when needed: 5000 ms
// for its "Active", counted again from the moment it takes its slot, and as
// long as a minute while it runs without having taken it yet (2000 ms
// during start-up, when a time-out counts as started). A slot counted
// active that nobody holds any more counts as not running. A companion that cannot be started is named in a notice
// with what it was asked for (the background ones once a run).
bool TaskActiveChkAndStart(int slot);

// How many times this program started a program for the slot.
int Launches(int slot);
// The process id of the program this program started last for the slot (0
// when it started none).
qint64 LaunchedPid(int slot);

// True when a visible window whose title holds the program name exists;
// bringToFront -1 brings it to the front.
bool TaskWindowChk(const QString& programName, int bringToFront);

// Sends a line to a program, starting it first: in chunks of at most 512
// characters, each waited for (1000 ms at most) until the program answers.
// False when the program could not be started (nothing was sent).
bool TaskDataSend(int slot, const QString& text);

// "All" and the words, to a program that already runs; nothing (and no start)
// for a program in state 0.
void AllComSend(int slot, const QStringList& words);

// Tests only: start companions from this folder instead of the binary folder
// ("" goes back to the binary folder).
void SetCompanionFolderForTest(const QString& folder);

}  // namespace Companions
