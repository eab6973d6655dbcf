// 受信 of a station folder filled as the station keeps it: each mail's file
// and its row in the box's index. The first mail was read long ago, the
// others are unread; the mails are "<prefix>1" .. "<prefix>n", subject
// "mail n", from friendn@example.org to taro@example.jp, of the standard
// account.
#pragma once

#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "tests/support/temp_program_folder.h"

namespace kivotest {

inline bool FillReceiveBox(const TempProgramFolder& folder, int count, const QString& prefix) {
    Table rows;
    AllDEF::SetTableColumns(TableKinds::kMail, rows);
    for (int i = 1; i <= count; ++i) {
        const QString msid = prefix + QString::number(i);
        folder.put(QStringLiteral("受信/") + msid,
                   QStringLiteral("From: friend%1@example.org\r\nTo: taro@example.jp\r\nSubject: mail %1\r\n\r\nbody\r\n")
                       .arg(i)
                       .toLatin1());
        const int r = rows.addRow(QStringLiteral("mail %1").arg(i));
        rows.setCell(r, MailRow::kDate, QStringLiteral("2026/12/0%1 10:00:00").arg(i));
        rows.setCell(r, MailRow::kFrom, QStringLiteral("friend%1@example.org").arg(i));
        rows.setCell(r, MailRow::kTo, QStringLiteral("taro@example.jp"));
        rows.setCell(r, MailRow::kSize, QStringLiteral("80"));
        rows.setCell(r, MailRow::kMessageId, msid);
        rows.setCell(r, MailRow::kLastAccess, i == 1 ? QStringLiteral("2026/01/01 10:00:00") : QStringLiteral("未開封"));
        rows.setCell(r, MailRow::kMasterAcountId, QStringLiteral("0001"));
    }
    return LVBaseModule::SaveTableFile(rows, folder.file(QStringLiteral("受信/RecvMail.inf")), 1, 0);
}

}  // namespace kivotest
