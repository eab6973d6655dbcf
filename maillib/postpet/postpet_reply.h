// The automatic reply to a PostPet mail that the station passes on: a copy
// of the mail, addressed back to its sender, titled as a pet diary, with a
// notice in place of its text; filed into the receive box.
#pragma once

#include <QString>
#include <QStringList>

class Table;

namespace MailModule {

// Setting "ポストペット自動返信" (section "ProxyForm"), read at start-up: 1
// makes the reply when a PostPet mail is registered into the send box.
extern int PostPetAutoReplySetting;

// value | 16 when the row's title contains "ひみつ日記", | 32 instead when it
// also contains "自動返信"; value otherwise.
int PetDiaryChk(const Table& table, int row, int value);

// Builds the reply text of the mail file. replyFields: 0 the new id, 1 the
// "Message-Id:" line, 2 the "From:" line, 3 the "To:" line, 4 the title.
// -1 when built, 0 when the mail file is missing.
int PostPetReplyBuild(const QString& mailPath, const QString& boundary, QString& replyText,
                      QStringList& replyFields);

// Replies to the row (0 or below: every row) of the box's table.
void PostPetAutoReply(int box, Table& table, int row);

}  // namespace MailModule

// The user assignment of the receive box that runs after the replies lives
// with the main program; it reaches it through this hook. Until one is
// installed nothing runs.
using ReceiveUserAssigner = void (*)();
void InstallReceiveUserAssigner(ReceiveUserAssigner assigner);
