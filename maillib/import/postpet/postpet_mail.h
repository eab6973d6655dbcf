// The PostPet mail client's folders: a ".ppl" index and a ".ppm" message
// file per folder. Both belong to that client; we only read them. Positions
// are 1-based file positions, as the import rows keep them.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QIODevice;
class Table;

namespace PostPetMail {

// Adds one import row per message of the folder to list (which the caller
// has given the import columns) and returns the number of index records
// read; nullopt when the ".ppl" file is missing. Records whose header
// region is empty or cannot be read are counted but get no row. The list
// is left hidden; the caller shows it.
std::optional<int> PostPetFolderRead(const QString& pplPath, const QString& ppmPath, Table& list);

// Mode 0 the header region, 1 the message text, 2 the whole mail (a header
// with a boundary gets the text as its last text/plain part); "" on any
// error, such as a region outside the file.
QString PostPetMailRead(QIODevice& ppm, int mode, qint64 headerPos, qint64 messagePos, qint64 messageLength);
// The same as the file's own bytes, so that a saved mail keeps every byte.
QByteArray PostPetMailBytes(QIODevice& ppm, int mode, qint64 headerPos, qint64 messagePos,
                            qint64 messageLength);

// Writes the whole mail (mode 2) to folder + fileName, replacing a file of
// that name; returns that path, or "" when the ".ppm" file is missing, the
// name is empty, the mail is empty or cannot be written.
QString PostPetMailSave(const QString& ppmPath, qint64 headerPos, qint64 messagePos, qint64 messageLength,
                        const QString& fileName, const QString& folder);

}  // namespace PostPetMail
