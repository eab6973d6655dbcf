// The names of mails saved into a save folder:
// "@D" + yyyymmddhhmmss + "@T" + subject + "@F" + sender + "@A" + recipient,
// the three texts in double-byte forms so no part holds a path sign or a
// marker, the extension added by the saving command.
#pragma once

#include <QString>

class Table;

namespace TreeModule {

// The longest saved-mail name (extension included) in UTF-8 bytes: the file
// system's limit.
constexpr int kSavedNameMaxBytes = 255;
// The extension every saved name leaves room for (".eml", ".lzh").
constexpr int kSavedNameExtensionBytes = 4;

// The saved-mail name of a mail row, without extension; "" for a row beyond
// the table. Long fields are cut to keep the name near 240 characters
// counted as double bytes, then the longest field further until the name
// with its extension fits the file system's 255 bytes.
QString SavedMailFileName(const Table& table, int row);

// Builds the name from its parts as they are; the cuts above.
QString SavedMailName(const QString& date, QString subject, QString sender, QString recipient);

// -1 and the parts when name is a saved-mail name (date as "yyyy/mm/dd
// hh:mm:ss"; a trailing ".lzh" is no part of the recipient); else 0 with
// subject = name and the rest empty. narrow -1 gives the texts in
// single-byte forms.
int ParseSavedMailFileName(const QString& name, QString& subject, QString& date, QString& sender,
                           QString& recipient, int narrow);

}  // namespace TreeModule
