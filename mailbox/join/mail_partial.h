// Joining a mail sent in message/partial parts back into the original: the
// parts found by their split id and number in one list, the joined mail
// written into WORK under the MD5 of its enclosed header, imported, and the
// parts deleted when the user wants it.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class Table;

namespace MailJoin {

// What the join asks of the window's other commands.
struct JoinLinks {
    // Deletes the selected rows of the list, whose mails lie in box (the
    // window's mail deletion); none: the parts stay.
    std::function<void(Table& list, int box)> mailDelete;
};

// The header blocks and the body of one stored part.
struct PartBlocks {
    QByteArray blocks[2];  // each line followed by CR LF
    QByteArray body;       // the bytes after the blank line that ends the last block read
};

// Reads the stored file of msid in box (an archive in the packed box) into
// blockCount (1 or 2) header blocks and the body. -1 when body bytes were read.
int PartFileRead(const QString& msid, int box, int blockCount, PartBlocks& part);

// Joins the parts that share the split id of row (0: the list's selected
// row) of list, a mail list or a box table. Every outcome is told the user.
void MailPartial(Table& list, int row, const JoinLinks& links);

}  // namespace MailJoin
