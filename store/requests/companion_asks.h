// The store's small requests to the companions: the viewer shows a mail file,
// the composer starts a new mail, the emoticon picker comes forward, the
// desktop pet hears news.
#pragma once

#include "foundation/channel/companion_record.h"

#include <QString>

namespace TreeModule {

// The "Send" record of a mailto text (the command-line argument after
// "mailto:"): the address is the text before the first "?"; each further
// piece between "?"s is a key, up to its first "=" outside double quotes,
// and a value. SUBJECT and FROM (any case) are taken, the last one wins, a
// piece without "=" sets nothing; values are kept as written ("&" and
// quotes included). No TAB, CR, LF or NUL reaches the record: each becomes a
// space.
CompanionRecord MailtoRecord(const QString& mailtoText);
// The "Mail" record that asks the viewer for a mail file with the default
// HTML-conversion code.
CompanionRecord MailFileRecord(const QString& path);

// The viewer (slot 1) shows the mail file, started when needed; a missing
// file gives "ファイルが存在しません！" instead. False when it was missing.
bool MailFileViewReq(const QString& path);
// The composer (slot 2) starts a new mail from a mailto text.
void MailURLSendReq(const QString& mailtoText);
// The composer starts a new mail with these fields ("" for none);
// useDefaultSender not 0 names the standard account's address as sender.
// The carbon copy stays in the record: the composer's line has no field for it.
void MailMakeReq(int useDefaultSender, const QString& from, const QString& to, const QString& cc,
                 const QString& subject);
// The emoticon picker's window comes to the front when it runs, else it starts.
void FaceWindowShow();

// A request to the desktop pet, only where the PostPet client is installed
// or its plug-in folder "プラグインフォルダ" lies in the program folder.
// flags bit 0 (start) names the pet folder and starts the pet; bit 1 (mail
// notice) goes only while the pet is in use (MainOptions) and, when the pet
// does not run, starts it with the saved settings (flags 3, value as the
// last field); other requests go only to a running pet. -1 in a mode takes
// the saved setting. value: a start's size factor (a fraction), a window
// handle, or a notice's 0 or 1. A pet that cannot be shown is told once in
// a run of the station (WandrelCannotShowTold); after that a start tries
// nothing until the family switches the pet on again (WandrelSwitchedOn).
// Where PostPet is installed but not registered as a mail program there is
// no pet folder: a start says so (text: the pet's kind).
void WandrelNotice(int flags, double value, int cursorMode, int trainingMode, int flickerMode, const QString& text,
                   int mode);

// The family was told that the pet cannot be shown, by the pet's own box
// or by the main program's: a mail notice or the mailbox window's load no
// longer starts it, so the same box does not come at every mail.
void WandrelCannotShowTold();
// The family switches the pet on (its settings, Shift and the pet button):
// the next start tries again, and tells again when it still cannot show it.
void WandrelSwitchedOn();

// Starts or shows the desktop pet with its saved settings (MainOptions).
void WandrelStartSaved();

// -1 when the PostPet mail client is installed (found on the program path).
int PostPetExistChk();
// -1: the chart control is there (the charts are drawn with Qt Charts).
int ChartOcxExistChk();

}  // namespace TreeModule
