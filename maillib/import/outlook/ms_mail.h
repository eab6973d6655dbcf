// Outlook Express 5 folder files (".dbx"): the list of their messages for
// the import list, and one message's raw text written out as a mail file.
// The files belong to Outlook Express; we only read them.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QIODevice;
class Table;

namespace MSMail {

// The message record offsets the last index walk collected.
QList<qint64>& DbxMessageOffsets();

// Adds one import row per message of the folder file to table (which the
// caller has given the import columns): "ﾒｯｾｰｼﾞ名" the file, "ﾍｯﾀﾞｰｽﾀｰﾄ" the
// message's data pointer with one leading blank, and the mail columns of
// its header. A missing file adds nothing. The list is left hidden.
void ReadDbxFolder(const QString& dbxPath, Table& table);

// Collects the message record offsets of the subtree at nodeOffset in
// DbxMessageOffsets.
void WalkDbxIndex(qint64 nodeOffset, QIODevice& file, qint64 fileLength);

// Mode 0: the message's header, up to and including the CR that ends its
// last line (the whole text when it has no empty line); mode 2: all of its
// bytes. Empty when the block chain is damaged.
QByteArray ReadDbxMessage(QIODevice& file, int mode, qint64 dataPointer);

// Writes the message's bytes unchanged to folder + fileName and returns
// that path; "" when the file is missing, the name empty, the message
// shorter than two bytes or the write fails.
QString SaveDbxMessage(const QString& dbxPath, qint64 dataPointer, const QString& fileName, const QString& folder);

}  // namespace MSMail
