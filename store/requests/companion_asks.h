// The store's small requests to the companions: the viewer shows a mail file,
// the composer starts a new mail, the emoticon picker comes forward, the
// desktop pet hears news.
#pragma once

#include "foundation/channel/companion_record.h"

#include <QString>

namespace TreeModule {

// The "Send" record of a mailto text: the address before "?", the SUBJECT
// and FROM values from the rest (percent-escapes decoded).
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
// useDefaultSender -1 names the standard account's address as sender.
void MailMakeReq(int useDefaultSender, const QString& from, const QString& to, const QString& cc,
                 const QString& subject);
// The emoticon picker's window comes to the front when it runs, else it starts.
void FaceWindowShow();

// A request to the desktop pet, only where the PostPet client is known (a row
// of the mail-client table of type "1") or its plug-in folder
// "プラグインフォルダ" lies in the program folder. flags 1, the new-mail
// notice, goes only while the desktop pet is in use (MainOptions) and starts the pet when it does not
// run; other requests go only to a running pet. -1 in a mode keeps the pet's
// saved setting.
void WandrelNotice(int flags, qint64 value, int cursorMode, int trainingMode, int flickerMode, const QString& text,
                   int mode);

}  // namespace TreeModule
