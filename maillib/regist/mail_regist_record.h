// What one registration of a mail file produced, exchanged between
// MailModule::MailFileRegist and its callers. Callers start it empty.
#pragma once

#include <QString>

#include <cstdint>

struct MailRegistRecord {
    QString Domain;          // in: domain of a Message-Id that has to be made
    QString MailId;          // out: the MSID
    QString HeaderText;      // in/out: the completed header (the whole text of a PostPet mail)
    std::int16_t Row = 0;    // out: 1-based row number of the new index row
    std::int32_t PostPetFlag = 0;  // out: 1 when the X-Mailer names PostPet
    // in: a mail lying in its box's own folder under a digest name is
    // registered there as it lies, name and bytes kept (the rebuild's strays)
    bool KeepStoredName = false;
    // in: with KeepStoredName, the caller has made sure no row of the table
    // names the file (the rebuild keeps a set of each box's ids), so the
    // table is not scanned for it
    bool NoRowNamesIt = false;
    // in: the stored file is not waited for on the disk (a run of imports,
    // the index saved after it); only where the row is not appended at once
    bool SyncLater = false;
    // in: a copy (copy mode, not the packed box) is stored at this path
    // instead of under its box's folder, an earlier copy of the same mail in
    // a box is neither refused nor touched, and a PostPet mail of 送信 gets
    // no automatic reply yet: the caller puts the mail in place later and
    // answers it then, or takes it back (a mail a member's client hands in,
    // kept only once its client is told so)
    QString StoreAt;
};
