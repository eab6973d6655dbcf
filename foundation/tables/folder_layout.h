// The folder tree under the program folder: the mail box folders with their
// index files (table_registry.h), the fixed work folders, and the published
// paths of the program folder's own files. Every path is built on
// ProgramFolder() when asked, so a program and its tests see the same tree.
#pragma once

#include <QString>

// Folders, each ending in "/".
QString EngineWorkFolder();  // "KivoSock/", the socket engine's work folder
QString SaveFolder();        // "保存/", root of the user's save folders
QString WorkFolder();        // "WORK/", scratch and display files
QString SignFolder();        // "署名/", per-account signatures
// "音声/" and "画像/" are never made: the program folder's own when the user
// made one, else the station's read-only copy beside the programs.
QString SoundFolder();
QString PictureFolder();

// The ending of the file that lies beside a mail a member's client handed
// in, in 送信 while it waits and in 送信済 once sent: "<MSID>.rcpt", its
// envelope recipients. It is never a mail of its own.
QString EnvelopeFileSuffix();
// Whether box's folder keeps envelopes beside its mails (送信 and 送信済).
bool KeepsEnvelopes(int box);
// The envelope of the mail stored as msid in box.
QString EnvelopeFileOf(int box, const QString& msid);
// A file of a mail a member's client is handing in, in 送信 while its client
// waits for the answer: the local SMTP server's temporary file
// ("SSM1A2F.TMP"), the envelope beside it ("SSM1A2F.TMP.rcpt") and the main
// program's copy of both (".SSM1A2F.TMP", ".SSM1A2F.TMP.rcpt"). None is a
// mail of the box; one left after a program's end belongs to a hand-in its
// client never heard taken.
bool IsHandInFileName(const QString& name);

// Files of the program folder.
QString MailerInfFileName();    // known mail clients
QString WavInfoFileName();      // event sounds
QString TemplateFileName();     // HTML mail template
QString DengonFileName();       // message-board address
QString SpamListFileName(int i);  // 0 subject patterns, 1 sender patterns; "" otherwise
QString TreeFileName(int i);      // 0 mail tree, 1 user tree; "" otherwise

// Makes the missing folders of the tree under folder, in a fixed order
// (receive box, engine work folder, held spam, the other boxes, save, work,
// signatures); only the last level of each, folder itself must exist. False
// when one could not be made (the rest are still tried).
bool MailFolderSet(const QString& folder);

// "受信ホルダー" ... "メモホルダー" for boxes 0 to 6; "" for any other number.
QString FolderCaptionGet(int box);
