// Mail boxes 0 to 6 of a test's own with rows the chart counts: each mail
// has a file in its box folder, a date, a user, a master account and a
// folder key.
#pragma once

#include "foundation/tables/rows/mail_row.h"
#include "tests/maillib/regist/station_boxes.h"

#include <QDir>
#include <QFile>

namespace kivotest {

struct ChartMail {
    int box = MailBoxes::kReceive;
    QString msid;
    QString date;
    QString user;
    QString master;
    QString folder;
    QString state;
};

class ChartStation {
public:
    void add(const ChartMail& mail) {
        Table& table = boxes.box(mail.box);
        const int row = table.addRow(QStringLiteral("subject ") + mail.msid);
        table.setCell(row, MailRow::kDate, mail.date);
        table.setCell(row, MailRow::kMessageId, mail.msid);
        table.setCell(row, MailRow::kUserInfo, mail.user);
        table.setCell(row, MailRow::kMasterAcountId, mail.master);
        table.setCell(row, MailRow::kTreeInfo, mail.folder);
        table.setCell(row, MailRow::kState, mail.state);
        QDir().mkpath(MailBoxPath(mail.box));
        QFile file(MailBoxPath(mail.box) + mail.msid + (mail.box == MailBoxes::kPacked ? ".lzh" : ""));
        if (file.open(QIODevice::WriteOnly)) file.write("Subject: x\r\n\r\nbody\r\n");
    }

    // A mail with a date only.
    void addDated(int box, const QString& msid, const QString& date) { add({box, msid, date, {}, {}, {}, {}}); }

    StationBoxes boxes;
};

}  // namespace kivotest
