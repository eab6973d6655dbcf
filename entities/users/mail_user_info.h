// The record one correspondent identification fills.
#pragma once

#include <QString>

struct MailUserInfo {
    int Mode = 0;       // 0 look up; 1 always the dialog; 2, 3 the dialog for an unknown user or pet
    int TitleFlag = 0;  // 16 a pet diary, 32 its automatic reply
    int MLInfo = 0;     // the mail came through an address not the account's own, or the user's mark
    int DelMode = 0;
    int HtmlMode = 0;
    int Kind = 0;       // 0 received, 1 sent: the direction the user's folder is taken in
    int MailNo = 0;
    int SentFlag = 0;
    int MailType = 0;   // 1 a PostPet mail with a pet
    int PetColumn = 4;  // 4 the friend's pet, 6 the own pet
    int UserNo = 0;     // the user row found (0 none)
    QString AcountID;
    QString FriendAddress;
    QString MyAddress;
    QString AllUserName;
    QString PetName;
    QString PetKind;
    QString HTMLInfo;
};
