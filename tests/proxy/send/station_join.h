// The station's own join of the message/partial parts a provider took (the
// mailbox window's join, MailJoin): the parts registered into the receive
// box of a station folder of its own and joined there, as a family joins
// the parts it received.
#pragma once

#include "foundation/tables/folder_layout.h"
#include "maillib/companions/main_program_hooks.h"
#include "maillib/regist/mail_file_regist.h"
#include "mailbox/join/mail_partial.h"
#include "proxy/core/main_state.h"
#include "tests/maillib/regist/station_boxes.h"

#include <QDir>
#include <QFile>

namespace kivotest {

struct StationJoined {
    QByteArray mail;   // the joined mail, empty when there is none
    QStringList told;  // what the join said
};

// Joins the parts in the files given, in any order. The program's mail
// folder is the join's own from then on.
inline StationJoined StationJoin(const QStringList& partFiles) {
    StationJoined joined;
    StationBoxes boxes;
    QDir().mkpath(WorkFolder());
    MainState::PopUpShownBox = -1;
    MainProgramHooks hooks;
    hooks.msgOk = [&joined](const QString& text, int) { joined.told << text; };
    // The parts stay: the join's question whether to delete them says no.
    hooks.msgYesNo = [&joined](const QString& text, int, int) {
        joined.told << text;
        return 7;
    };
    InstallMainProgramHooks(hooks);
    Table& receive = boxes.box(MailBoxes::kReceive);
    for (const QString& path : partFiles) {
        MailRegistRecord record;
        std::int32_t answer = 6;
        if (MailModule::MailFileRegist(receive, MailBoxes::kReceive, record, path, 0, -1, 0, QString(), answer) != -1)
            joined.told << QStringLiteral("not registered: ") + path;
    }
    boxes.prompts.answers = {6};  // the import's 実行(E)
    const int parts = receive.rowCount();
    if (parts > 0) MailJoin::MailPartial(receive, 1, MailJoin::JoinLinks{});
    if (receive.rowCount() == parts + 1) {
        QFile file(MailBoxPath(MailBoxes::kReceive) + receive.cell(parts + 1, MailRow::kMessageId));
        if (file.open(QIODevice::ReadOnly)) joined.mail = file.readAll();
    }
    InstallMainProgramHooks({});
    return joined;
}

}  // namespace kivotest
