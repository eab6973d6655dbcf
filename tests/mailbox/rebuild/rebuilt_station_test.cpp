// A damaged station saved to its files, loaded again as after a restart,
// rebuilt and saved: every table file and every file of the box folders
// equals the expected station in rebuilt_station/ byte for byte.
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/rows/address_row.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/rows/mailer_row.h"
#include "foundation/tables/rows/meiwaku_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "mailbox/rebuild/consistency_rebuild.h"
#include "maillib/lha/mail_easy_out_module.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <array>

namespace {

const std::array<int, MailBoxes::kSpam + 1> kStationTableKinds = {
    TableKinds::kMail,   TableKinds::kMail, TableKinds::kMail,   TableKinds::kMail,    TableKinds::kMail, TableKinds::kMail,
    TableKinds::kMail,   TableKinds::kAcount, TableKinds::kUser, TableKinds::kMailer, TableKinds::kAddress,
    TableKinds::kMeiwaku};

// The station's twelve tables, registered while they live.
struct StationTables {
    std::array<Table, MailBoxes::kSpam + 1> tables;
    StationTables() {
        for (int i = 0; i <= MailBoxes::kSpam; ++i) {
            AllDEF::SetTableColumns(kStationTableKinds[size_t(i)], tables[size_t(i)]);
            RegisterTable(i, &tables[size_t(i)]);
            TableChangedFlags[i] = 0;
        }
    }
    ~StationTables() {
        for (int i = 0; i <= MailBoxes::kSpam; ++i) RegisterTable(i, nullptr);
    }
    Table& operator[](int i) { return tables[size_t(i)]; }
    void row(int table, const QStringList& cells) {
        const int r = tables[size_t(table)].addRow(cells.first());
        for (int c = 1; c < cells.size(); ++c) tables[size_t(table)].setCell(r, c, cells[c]);
    }
};

void PutStationFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

QByteArray StationMailBytes(const char* id) {
    return QByteArray("From: taro@example.jp\r\nTo: hanako@example.jp\r\nSubject: ") + id +
           "\r\nDate: Tue, 15 Dec 2026 09:00:00 +0900\r\nMessage-Id: <" + id + "@example.jp>\r\n\r\nbody " + id + "\r\n";
}

// Every file under folder (the work folder left out) by its relative path, with its bytes; an archive
// by the names and bytes of its members (its headers hold the time it was
// made).
QMap<QString, QByteArray> StationFilesUnder(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The work folder holds scratch, not the station's data.
        if (path.mid(folder.size()).startsWith(QStringLiteral("WORK/"))) continue;
        QByteArray bytes;
        if (path.endsWith(QStringLiteral(".lzh"))) {
            QTemporaryDir scratch;
            const QString out = scratch.path() + QLatin1Char('/');
            MailEasyOutModule::LzhExtract(0, path, out, 0, QStringLiteral(".lzh"));
            for (const QString& member : QDir(out).entryList(QDir::Files)) {
                QFile f(out + member);
                if (f.open(QIODevice::ReadOnly)) bytes += member.toUtf8() + ":\n" + f.readAll();
            }
        } else {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
        }
        files.insert(path.mid(folder.size()), bytes);
    }
    return files;
}

void StationMailRow(StationTables& t, int box, const char* id) {
    t.row(box, {QStringLiteral("title ") + QLatin1String(id)});
    Table& table = t[box];
    table.setCell(table.rowCount(), MailRow::kMessageId, QLatin1String(id));
    table.setCell(table.rowCount(), MailRow::kOriginalBox, QStringLiteral(" %1").arg(box));
}

TEST(RebuiltStation, EveryTableAndFolderEqualsTheExpectedStation) {
    kivotest::TempProgramFolder folder;
    MailFolderSet(folder.path());
    for (int box = 0; box <= MailBoxes::kLastMail; ++box) QDir().mkpath(MailBoxPath(box));
    {
        StationTables t;
        // A child account whose master is gone; a user of a deleted account;
        // a user without an address row; a group.
        for (const QStringList& a : {QStringList{"taro", "0001", "0000"}, QStringList{"jiro", "0002", "0001"},
                                     QStringList{"orphan", "0003", "0009"}}) {
            t.row(MailBoxes::kAcounts, {a[0]});
            Table& accounts = t[MailBoxes::kAcounts];
            accounts.setCell(accounts.rowCount(), AcountRow::kAcountId, a[1]);
            accounts.setCell(accounts.rowCount(), AcountRow::kMaster, a[2]);
        }
        const auto user = [&t](const char* nick, const char* address, const char* account) {
            t.row(MailBoxes::kUsers, {QLatin1String(nick)});
            Table& users = t[MailBoxes::kUsers];
            users.setCell(users.rowCount(), UserRow::kUserName, QLatin1String(address));
            users.setCell(users.rowCount(), UserRow::kAcountId, QLatin1String(account));
            users.setCell(users.rowCount(), UserRow::kMailerId, QStringLiteral("1"));
        };
        user("known", "known@example.org", "0001");
        user("friend", "friend@example.org", "0002");
        user("lost", "lost@example.org", "0005");
        user("Family", "", "");
        t.row(MailBoxes::kMailers, {QStringLiteral("KivoMail")});
        t[MailBoxes::kMailers].setCell(1, MailerRow::kMailerId, QStringLiteral("1"));
        t.row(MailBoxes::kAddressBook, {QStringLiteral("known")});
        t[MailBoxes::kAddressBook].setCell(1, AddressRow::kUserName, QStringLiteral("known@example.org"));
        // Held spam: one header with its row, one without.
        t.row(MailBoxes::kSpam, {QStringLiteral("保留中")});
        t[MailBoxes::kSpam].setCell(1, MeiwakuRow::kMasterId, QStringLiteral("HELD1"));
        PutStationFile(MailBoxPath(MailBoxes::kSpam) + QStringLiteral("HELD1"), "Subject: held\r\n\r\n");
        PutStationFile(MailBoxPath(MailBoxes::kSpam) + QStringLiteral("UNREF"), "Subject: unreferenced\r\n\r\n");

        // 受信: a sound mail, a twin whose other copy lies in 受信済, a
        // stray whose row is in 受信済.
        for (const char* id : {"0A01", "0A02"}) {
            StationMailRow(t, MailBoxes::kReceive, id);
            PutStationFile(MailBoxPath(MailBoxes::kReceive) + QLatin1String(id), StationMailBytes(id));
        }
        PutStationFile(MailBoxPath(MailBoxes::kReceived) + QStringLiteral("0A02"), StationMailBytes("0A02"));
        StationMailRow(t, MailBoxes::kReceived, "0B01");
        PutStationFile(MailBoxPath(MailBoxes::kReceive) + QStringLiteral("0B01"), StationMailBytes("0B01"));
        // 送信済: a row whose file is gone, and a row twice.
        for (const char* id : {"0C01", "0C02", "0C02"}) StationMailRow(t, MailBoxes::kSent, id);
        PutStationFile(MailBoxPath(MailBoxes::kSent) + QStringLiteral("0C02"), StationMailBytes("0C02"));
        // 圧縮: a packed mail whose plain file is still in 受信済 (killed
        // between pack and delete), and an archive no row names.
        StationMailRow(t, MailBoxes::kPacked, "0D01");
        for (const char* id : {"0D01", "0D02"}) {
            const QString plain = MailBoxPath(MailBoxes::kReceived) + QLatin1String(id);
            PutStationFile(plain, StationMailBytes(id));
            ASSERT_EQ(MailEasyOutModule::LzhPack(0, plain, MailBoxPath(MailBoxes::kPacked) + QLatin1String(id), 0,
                                                 QStringLiteral(".lzh")),
                      -1);
        }
        QFile::remove(MailBoxPath(MailBoxes::kReceived) + QStringLiteral("0D02"));
        for (int i = 0; i <= MailBoxes::kSpam; ++i)
            ASSERT_TRUE(LVBaseModule::SaveTableFile(t[i], TableFileName(i), 1, -1)) << i;
    }
    {
        // Started again: the tables as the files hold them.
        StationTables t;
        for (int i = 0; i <= MailBoxes::kSpam; ++i) LVBaseModule::LoadTableFile(t[i], TableFileName(i), 100, 0);
        ASSERT_EQ(ConsistencyRebuild(RebuildCalls{}).RunSteps(), -1);
        ASSERT_TRUE(LVModule::SaveDirtyTables(0));
    }
    const QMap<QString, QByteArray> rebuilt = StationFilesUnder(folder.path());
    const QMap<QString, QByteArray> expected =
        StationFilesUnder(QStringLiteral(KIVO_SOURCE_DIR "/tests/mailbox/rebuild/rebuilt_station/"));
    EXPECT_EQ(QStringList(rebuilt.keys()).join(u'\n').toStdString(), QStringList(expected.keys()).join(u'\n').toStdString());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(rebuilt.value(it.key()), it.value()) << it.key().toStdString();
}

}  // namespace
