// "folders.nch" of an Outlook Express store: the display name of each
// folder file. A chain of folder records: the number at offset 20 leads to
// the offset of the first record (at that number + 12); each record holds
// the offset of the next at + 12 (0 for the last), the display name at + 20
// and the folder file's name without extension at + 279, each ended by a
// NUL, in JIS or plain Shift-JIS.
#pragma once

#include <QString>

#include <vector>

class OutsideFileReader;
class Table;

struct NchFolderName {
    QString displayName;
    QString fileName;
};

// The records in chain order, until a next offset of 0 or one outside the
// file; a record met again ends the chain. A name without its NUL within
// 256 bytes reads as "".
std::vector<NchFolderName> NchFolderNamesRead(OutsideFileReader& nch);

namespace MailModule {

// Gives each listed folder whose "ﾌｫﾙﾀﾞｰ" matches a record's file name that
// record's display name; nothing when the file does not exist.
void FolderNameFileRead(Table& table, const QString& path);

}  // namespace MailModule
