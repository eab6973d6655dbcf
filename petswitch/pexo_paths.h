// The pet switcher's paths, all derived from PostPet's program path: its
// folder, the pet room with its two list files and the shared folder. Paths
// are native ("/" between names); every folder ends in "/".
#pragma once

#include <QString>

namespace PexoPaths {

struct Paths {
    QString program;      // PostPet's program file
    QString programName;  // its file name
    QString postPet;      // PostPet's folder
    QString petRoom;      // postPet + "ペットの部屋/"
    QString shared;       // petRoom + "共有/"
    QString petList;      // petRoom + "Pexo.ini"
    QString awakeFile;    // petRoom + "PetExec.inf"
    QString journal;      // petRoom's record of a swap under way
};

// The path state of a program path (PostPetPathSet).
Paths PostPetPathSet(const QString& programPath);

// The path up to and including its last "/"; empty when the path holds none
// or ends in one.
QString FolderPartGet(const QString& path);
// The text after the last "/"; empty when the path holds none or ends in one.
QString FilePartGet(const QString& path);

// The pet's name in a window caption or a mail client's nickname: the text
// after the first "（" (else the first "("), without the text's last
// character (flag 0: three more); empty without either parenthesis.
QString PetNameFromCaption(const QString& text, int flag = -1);

// A Windows path ("c:\Program Files\...") as the file it names in Wine's
// prefix ($WINEPREFIX, else ~/.wine): drive C is "drive_c", any other drive
// its "dosdevices" entry. A path without a drive letter only has its "\"
// turned into "/".
QString WinePath(const QString& path);

// PostPet's program path from the registry's App Paths ("PostPet20.exe",
// then "PostPet.exe"), as a native path; empty when neither is registered.
QString PostPetExeFind();

// The program path to use: the stored one, else PostPetExeFind, else where
// PostPet installs itself.
QString ProgramPathOrDefault(const QString& stored);

}  // namespace PexoPaths
