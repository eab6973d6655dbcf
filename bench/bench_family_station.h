// A station's mail box filled with a family's mails for the benchmarks at
// scale: the mail files of the family's kinds (bench_family_mails.h) and the
// index rows that name them (bench_mail_index.h), saved as the box's index
// file. each(n, mail) sees every mail as it is written, so that a peer's
// store can take the same mails.
#pragma once

#include "bench/bench_family_mails.h"
#include "bench/bench_mail_index.h"
#include "bench/bench_regist_floor.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"

#include <QRandomGenerator>

#include <functional>

namespace BenchFamilyStation {

// The id (and file name) of mail n.
inline QString Id(int n) { return BenchMailIndex::Msid(n); }

// Mails first..first + count - 1 into the box's folder and index file.
inline bool FillBox(int box, int first, int count, const std::function<void(int, const QByteArray&)>& each = {}) {
    Table rows;
    AllDEF::SetTableColumns(TableKinds::kMail, rows);
    BenchMailIndex::Fill(rows, count);
    QRandomGenerator random{quint32(first)};
    for (int i = 0; i < count; ++i) {
        const int n = first + i;
        const QByteArray mail = BenchFamilyMails::Mail(n, random);
        BenchRegist::PlainWrite(MailBoxPath(box) + Id(n), mail);
        rows.setCell(i + 1, MailRow::kMessageId, Id(n));
        rows.setCell(i + 1, MailRow::kSize, QString::number(mail.size()));
        rows.setCell(i + 1, MailRow::kOriginalBox, QStringLiteral(" %1").arg(box));
        if (each) each(n, mail);
    }
    return LVBaseModule::SaveTableFile(rows, TableFileName(box), 1, -1);
}

}  // namespace BenchFamilyStation
