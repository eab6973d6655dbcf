// The folders of another mail client on the same computer from which the
// mailbox window imports mail: where they are, and the list of their folder
// files.
#pragma once

#include <QString>
#include <QStringList>

class Table;

namespace MailModule {

// Import source kinds.
constexpr int kImportOutlookExpress = 0;
constexpr int kImportPostPet = 1;

// Parallel lists set by ImportFolderSet: the source folders (each ending in
// "/"), the name pattern of their index files and that of their message
// files.
QStringList& ImportFolders();
QStringList& ImportIndexPatterns();
QStringList& ImportMessagePatterns();

// Sets the source folders of a kind and returns their number: PostPet the
// folder's "受信フォルダ/" and "送信フォルダ/" (2); Outlook Express the
// store folder (1): folder when one is given (the store the user chose),
// else the "Store Root" of the current identity in the registry; 0 for any
// other kind.
int ImportFolderSet(int kind, const QString& folder);

// Fills table (kind 4) with one row per index file of the first count
// source folders ("Folders.dbx" left out), newest message file first, and
// selects the first row. Outlook Express rows take their display names
// from the store's "folders.nch".
void ImportFolderListSet(int kind, Table& table, int count);

// The message file of an index file: its folder followed by the first file
// there that matches the index path without its last 4 characters +
// "*.mbx" (kind 0) or without its last 7 characters + "*.ppm" (kind 1); the
// folder alone when none matches; "" when the path is too short.
QString ImportMsgFileGet(int kind, const QString& indexPath);

}  // namespace MailModule
