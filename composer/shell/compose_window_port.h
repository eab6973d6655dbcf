// What the composer's shell needs of one compose window. The window itself
// (its controls, the editor) lives in the composer's window library; the
// shell only starts it, counts it and ends it.
#pragma once

#include <QString>

class ComposeWindowPort {
public:
    virtual ~ComposeWindowPort() = default;

    // The set-up from the whole "Send" line as it arrived (untrimmed); the
    // window reads the record from it itself.
    virtual void startCom(const QString& sendLine) = 0;
    // The main program is ending: mail not yet handed over is kept as a memo
    // (box 6) first, then the window closes without asking.
    virtual void closeForQuit() = 0;
    // The shell's own end: the window closes with its usual question, so it
    // may stay open.
    virtual void closeAsking() = 0;
};
