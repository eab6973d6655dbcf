// What a mail box shows of damage: lines of its index file that were no
// whole row, and mail files in its folder that no row names. The start asks
// it of each box (the rebuild's offer), the clean end of each box it cannot
// vouch for (the box check record).
#pragma once

#include <QString>
#include <QStringList>

namespace BoxDamage {

struct Found {
    bool checked = false;  // false: the box has no registered table
    int broken = 0;        // index lines that were no whole row
    int rowless = 0;       // mail files no row names
    int rows = 0;          // the rows the index holds
    bool read = true;      // false: the index file is there but could not be read
    bool whole() const { return checked && read && broken == 0 && rowless == 0; }
};

// The file names of a folder besides folders, its index file left out
// (letter case ignored).
QStringList FolderFiles(const QString& folder, const QString& indexFile);

// The box's damage. A loaded table answers with its rows and the broken
// lines its load met, unless fromFiles: then, as for a box not loaded, the
// index file's bytes are read (a load is never started).
Found Of(int box, bool fromFiles = false);

}  // namespace BoxDamage
