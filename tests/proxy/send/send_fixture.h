// A station with its boxes and account table for the send run's tests:
// accounts with their SMTP cells and mails placed in the send box with rows.
#pragma once

#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "maillib/companions/main_options.h"
#include "tests/maillib/regist/station_boxes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>

namespace kivotest {

class SendStation : public ::testing::Test {
protected:
    // A master account (master "0000") or a child of `master`.
    int addAccount(const QString& id, const QString& user, const QString& domain, int options = 0,
                   const QString& master = QStringLiteral("0000")) {
        Table& a = station.accounts();
        const int row = a.addRow(user);
        a.setCell(row, 1, QStringLiteral("127.0.0.1"));
        a.setCell(row, 2, QStringLiteral("127.0.0.1"));
        a.setCell(row, 3, domain);
        a.setCell(row, 8, master);
        a.setCell(row, 9, id);
        a.setCell(row, 12, QString::number(options));
        return row;
    }

    // A mail in the send box: the file and its row.
    int putSendMail(const QString& msid, const QByteArray& bytes, const QString& title = QStringLiteral("subject"),
                    const QString& to = QStringLiteral("jiro@example.com"),
                    const QString& account = QStringLiteral("0001")) {
        QFile f(MailBoxPath(MailBoxes::kSend) + msid);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        Table& send = station.box(MailBoxes::kSend);
        const int row = send.addRow(title);
        send.setCell(row, MailRow::kTo, to);
        send.setCell(row, MailRow::kSize, QLocale(QLocale::English).toString(qlonglong(bytes.size())));
        send.setCell(row, MailRow::kMessageId, msid);
        send.setCell(row, MailRow::kMasterAcountId, account);
        return row;
    }

    StationBoxes station;
};

}  // namespace kivotest
