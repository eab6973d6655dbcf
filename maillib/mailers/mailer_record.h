// What a search for a running mail client finds, or what a start uses.
#pragma once

#include <QString>
#include <QtGlobal>

struct MailerRecord {
    qint32 MailType = 0;    // 0 mail client, 1 PostPet
    qint16 TableIndex = 0;  // index of the known-mailer row that matched
    QString FullPath;       // folder + executable name
    QString Folder;         // start folder, ending in "/"
    QString ExeName;        // executable name ("PostPet*.exe" when found by a PostPet window)
    QString Title;          // window title, or the mail-client row's ﾆｯｸﾈｰﾑ
    QString ProcessPath;    // executable of the running process that matched
    QString PetKind;        // the row's ﾍﾟｯﾄ種別
    qint16 PetChanger = 0;  // 1: PostPet is started through the pet switcher
};
