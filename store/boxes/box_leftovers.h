// What a write cut short leaves in the mail box folders. The station's
// whole-file writes go to a hidden temporary file beside the target ("." +
// the name + "." + six letters or digits) that a rename then makes the
// file; a program killed in between (the composer while it writes a mail)
// leaves the temporary file, which nothing else picks up. The start looks
// once: a leftover that reads as a mail is kept as a draft in メモ帳, any
// other (a cut index, a mail cut before its header) is removed.
#pragma once

#include <QString>

namespace BoxLeftovers {

// The name of such a temporary file.
bool IsLeftoverName(const QString& fileName);

struct Swept {
    int drafts = 0;   // registered in メモ帳
    int removed = 0;  // not a mail: deleted
};

// Every mail box folder (and 迷惑), once.
Swept Sweep();

}  // namespace BoxLeftovers
