// The main program's requests to the companions: the records for the viewer,
// the composer and the speech reader, the pop-up notifier's list, the pet
// switcher's and the desktop pet's lines. Each goes with TaskDataSend.
#pragma once

#include "foundation/channel/companion_record.h"

#include <QString>

class Table;

namespace Companions {

// The viewer shows the mail of a mail-table row (nothing when its file is
// missing). boxOverride -1 keeps box.
void MailViewReqRow(int box, Table& table, const QString& folder, int row, int boxOverride);
// A caller-built record as "Mail" to the viewer.
void MailViewReq(const CompanionRecord& record);
// The composer: a new mail (mode 0), a reply (1) or a forward (2) of a row;
// an original whose file is missing beeps and sends nothing.
void MailSendReqRow(int box, int mode, Table& table, const QString& folder, int row, int boxOverride);
// A caller-built record as "Send" to the composer.
void MailSendReq(const CompanionRecord& record);
// The speech reader reads a mail file, or speaks the text when it names no
// file; nothing while the speech engine or its use is off.
void SpeakReq(const QString& text);
// The pop-up notifier lists the mails of a table file (saving the changed
// tables first); nothing when the file is missing.
void PopUpReq(const QString& folder, const QString& tableFile, int listKind, const QString& extraText);
// The pet switcher wakes a pet before the PostPet client starts.
void PostPetReq(const QString& petKind, const QString& petName, const QString& programPath);
// A request to the desktop pet.
void WandrelReq(int flags, double value, int walkMode, int fourth, int fifth, const QString& petKind,
                const QString& petFolder, int lastNumber);

// The record the viewer gets for a mail-table row (the file checked by the caller).
CompanionRecord MailViewRecord(int box, const Table& table, const QString& filePath, int row, int boxOverride);
// The user's HTML-conversion code of a mail row, or the default one.
QString MailRowHtmlInfo(const Table& table, int row);

}  // namespace Companions

namespace MailModule {

// The viewer shows a stored mail known by its file name only (the mail-check
// buttons of the account, user and preference dialogs). A mail file known by
// its path goes through TreeModule::MailFileViewReq.
void StoredMailViewReq(const QString& fileName);

}  // namespace MailModule
