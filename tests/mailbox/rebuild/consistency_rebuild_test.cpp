// The consistency rebuild on a damaged station: tables whose rows name what
// is gone, mail files in the wrong folders, twice, or in none, and rows
// without files.
#include "foundation/tables/box_check_record.h"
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
#include "mailbox/rebuild/consistency_rebuild.h"
#include "maillib/lha/mail_easy_out_module.h"
#include "store/ports.h"
#include "tests/mailbox/registered_mail_boxes.h"
#include "tests/store/store_ports_scope.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>
#include <optional>

namespace {

class RebuildStation : public ::testing::Test {
protected:
    void SetUp() override {
        AllDEF::SetTableColumns(TableKinds::kAcount, accounts);
        AllDEF::SetTableColumns(TableKinds::kUser, users);
        AllDEF::SetTableColumns(TableKinds::kMailer, mailers);
        AllDEF::SetTableColumns(TableKinds::kAddress, book);
        AllDEF::SetTableColumns(TableKinds::kMeiwaku, spam);
        RegisterTable(MailBoxes::kAcounts, &accounts);
        RegisterTable(MailBoxes::kUsers, &users);
        RegisterTable(MailBoxes::kMailers, &mailers);
        RegisterTable(MailBoxes::kAddressBook, &book);
        RegisterTable(MailBoxes::kSpam, &spam);
        QDir().mkpath(MailBoxPath(MailBoxes::kSpam));
    }
    void TearDown() override {
        for (int table = MailBoxes::kAcounts; table <= MailBoxes::kSpam; ++table) RegisterTable(table, nullptr);
    }

    void mailRow(int box, const QString& id, const QString& original = QString()) {
        const int r = boxes[box].addRow(QStringLiteral("title ") + id);
        boxes[box].setCell(r, MailRow::kMessageId, id);
        boxes[box].setCell(r, MailRow::kOriginalBox, original.isNull() ? QStringLiteral(" %1").arg(box) : original);
    }
    static void mailFile(const QString& path, const QByteArray& bytes = "Subject: x\r\n\r\nbody\r\n") {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QStringList ids(int box) const {
        QStringList out;
        for (int r = 1; r <= boxes[box].rowCount(); ++r) out << boxes[box].cell(r, MailRow::kMessageId);
        return out;
    }
    static QStringList files(int box) { return QDir(MailBoxPath(box)).entryList(QDir::Files, QDir::Name); }

    kivotest::TempProgramFolder folder;
    kivotest::RegisteredMailBoxes boxes{folder.path()};
    Table accounts, users, mailers, book, spam;
    RebuildCalls calls;
};

TEST_F(RebuildStation, EntityRowsNamingWhatIsGoneAreRemovedOrMended) {
    const auto account = [this](const char* name, const char* id, const char* master) {
        const int r = accounts.addRow(QString::fromLatin1(name));
        accounts.setCell(r, AcountRow::kAcountId, QString::fromLatin1(id));
        accounts.setCell(r, AcountRow::kMaster, QString::fromLatin1(master));
    };
    account("taro", "0001", "0000");
    account("jiro", "0002", "0001");    // a child of taro
    account("orphan", "0003", "0009");  // its master was deleted
    account("self", "0004", "0004");    // names itself
    const auto user = [this](const char* nick, const char* address, const char* account, const char* mailer) {
        const int r = users.addRow(QString::fromLatin1(nick));
        users.setCell(r, UserRow::kUserName, QString::fromLatin1(address));
        users.setCell(r, UserRow::kAcountId, QString::fromLatin1(account));
        users.setCell(r, UserRow::kMailerId, QString::fromLatin1(mailer));
        users.setCell(r, UserRow::kRecvTreeId, QStringLiteral("TH-1001"));
        users.setCell(r, UserRow::kSendTreeId, QStringLiteral("TH-1002"));
        users.setCell(r, UserRow::kUserTreeId, QStringLiteral("TU-1003"));
    };
    user("friend", "friend@example.org", "0001", "7");  // mail client 7 is gone
    user("lost", "lost@example.org", "0003", "");       // its account goes in the account step
    user("Family", "", "", "");                         // a group
    user("known", "known@example.org", "0002", "1");
    mailers.setCell(mailers.addRow(QStringLiteral("KivoMail")), MailerRow::kMailerId, QStringLiteral("1"));
    book.setCell(book.addRow(QStringLiteral("known")), AddressRow::kUserName, QStringLiteral("known@example.org"));
    book.addRow(QStringLiteral("no address"));

    ConsistencyRebuild rebuild(calls);
    EXPECT_EQ(rebuild.AcountListChk(), -1);
    EXPECT_EQ(rebuild.UserListChk(), -1);
    EXPECT_EQ(rebuild.AddressListChk(), -1);

    QStringList left;
    for (int r = 1; r <= accounts.rowCount(); ++r) left << accounts.cell(r, AcountRow::kUserName);
    EXPECT_EQ(left, QStringList({"taro", "jiro"}));
    left.clear();
    for (int r = 1; r <= users.rowCount(); ++r) left << users.cell(r, UserRow::kNickName);
    EXPECT_EQ(left, QStringList({"friend", "Family", "known"}));
    EXPECT_EQ(users.cell(1, UserRow::kMailerId), QString());
    EXPECT_EQ(users.cell(3, UserRow::kMailerId), QStringLiteral("1"));
    // The row without an address went; the friend got one with the user's
    // three folder ids, the group (no address) none.
    ASSERT_EQ(book.rowCount(), 2);
    EXPECT_EQ(book.cell(2, AddressRow::kUserName), QStringLiteral("friend@example.org"));
    EXPECT_EQ(book.cell(2, AddressRow::kRecvTreeId), QStringLiteral("TH-1001"));
    EXPECT_EQ(book.cell(2, AddressRow::kSendTreeId), QStringLiteral("TH-1002"));
    EXPECT_EQ(book.cell(2, AddressRow::kUserTreeId), QStringLiteral("TU-1003"));
    for (int table : {MailBoxes::kAcounts, MailBoxes::kUsers, MailBoxes::kAddressBook})
        EXPECT_EQ(TableChangedFlags[table], -1) << table;
}

TEST_F(RebuildStation, SpamHeadersAndRowsKeepEachOther) {
    const QString held = MailBoxPath(MailBoxes::kSpam);
    for (const char* id : {"KEEP1", "STRAY"}) mailFile(held + QString::fromLatin1(id));
    mailFile(TableFileName(MailBoxes::kSpam), "index");
    for (const char* id : {"KEEP1", "GONE"}) spam.setCell(spam.addRow(QStringLiteral("t")), MeiwakuRow::kMasterId, QString::fromLatin1(id));

    EXPECT_EQ(ConsistencyRebuild(calls).MeiwakuListChk(), -1);
    EXPECT_TRUE(QFile::exists(held + QStringLiteral("KEEP1")));
    EXPECT_FALSE(QFile::exists(held + QStringLiteral("STRAY")));
    EXPECT_TRUE(QFile::exists(TableFileName(MailBoxes::kSpam))) << "the index file is no header";
    ASSERT_EQ(spam.rowCount(), 1);
    EXPECT_EQ(spam.cell(1, MeiwakuRow::kMasterId), QStringLiteral("KEEP1"));
}

TEST_F(RebuildStation, MailFilesGoWhereTheirRowsAre) {
    mailRow(MailBoxes::kReceived, QStringLiteral("MOVED"));
    mailFile(MailBoxPath(MailBoxes::kReceive) + QStringLiteral("MOVED"));
    mailRow(MailBoxes::kPacked, QStringLiteral("PACKED"));
    mailFile(MailBoxPath(MailBoxes::kReceive) + QStringLiteral("PACKED"), "Subject: packed\r\n\r\nkept\r\n");
    mailRow(MailBoxes::kReceive, QStringLiteral("TWICE"));
    mailFile(MailBoxPath(MailBoxes::kReceive) + QStringLiteral("TWICE"));
    mailFile(MailBoxPath(MailBoxes::kReceived) + QStringLiteral("TWICE"));
    mailFile(MailBoxPath(MailBoxes::kSent) + QStringLiteral("UNKNOWN"),
             "From: a@example.org\r\nTo: b@example.org\r\nSubject: unknown\r\n"
             "Date: Tue, 15 Dec 2026 09:00:00 +0900\r\n\r\nbody\r\n");
    // A row in 受信 whose file exists nowhere else: no file outside the
    // boxes is touched, even one named like it.
    mailRow(MailBoxes::kReceive, QStringLiteral("ALONE"));
    mailFile(MailBoxPath(MailBoxes::kReceive) + QStringLiteral("ALONE"));
    mailFile(folder.path() + QStringLiteral("/ALONE"), "not a mail");
    // The row's box already holds a file of that name: nothing is replaced.
    mailRow(MailBoxes::kMemo, QStringLiteral("CLASH"));
    mailFile(MailBoxPath(MailBoxes::kMemo) + QStringLiteral("CLASH"), "the memo");
    mailFile(MailBoxPath(MailBoxes::kSend) + QStringLiteral("CLASH"), "a stray");
    mailFile(TableFileName(MailBoxes::kReceive), "index");
    // A fetched mail whose row a kill kept from the index: it keeps the
    // name the receive run knows it by, and its bytes (no header is added).
    const QString fetched = QStringLiteral("0123456789abcdef0123456789ABCDEF");
    const QByteArray fetchedBytes = "From: c@example.org\r\nSubject: fetched\r\n\r\nbody\r\n";
    mailFile(MailBoxPath(MailBoxes::kReceive) + fetched, fetchedBytes);

    EXPECT_EQ(ConsistencyRebuild(calls).MailFileChk(-1), -1);

    EXPECT_EQ(files(MailBoxes::kReceive),
              QStringList({fetched, "ALONE", QFileInfo(TableFileName(0)).fileName(), "TWICE"}));
    ASSERT_EQ(ids(MailBoxes::kReceive), QStringList({fetched, "ALONE", "TWICE"}));
    QFile kept(MailBoxPath(MailBoxes::kReceive) + fetched);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), fetchedBytes);
    EXPECT_EQ(files(MailBoxes::kReceived), QStringList({"MOVED"}));
    EXPECT_EQ(files(MailBoxes::kPacked), QStringList({"PACKED.lzh"}));
    QStringList members;
    EXPECT_FALSE(MailEasyOutModule::LzhFileListGet(0, MailBoxPath(MailBoxes::kPacked) + QStringLiteral("PACKED.lzh"),
                                                   QString(), 0, members)
                     .isEmpty());
    EXPECT_TRUE(QFile::exists(folder.path() + QStringLiteral("/ALONE")));
    // The mail no table knew is registered in the box whose folder holds it.
    ASSERT_EQ(boxes[MailBoxes::kSent].rowCount(), 1);
    EXPECT_TRUE(QFile::exists(MailBoxPath(MailBoxes::kSent) + boxes[MailBoxes::kSent].cell(1, MailRow::kMessageId)));
    EXPECT_EQ(boxes[MailBoxes::kSent].cell(1, MailRow::kTitle), QStringLiteral("unknown"));
    QFile memo(MailBoxPath(MailBoxes::kMemo) + QStringLiteral("CLASH"));
    ASSERT_TRUE(memo.open(QIODevice::ReadOnly));
    EXPECT_EQ(memo.readAll(), "the memo");
    EXPECT_TRUE(QFile::exists(MailBoxPath(MailBoxes::kSend) + QStringLiteral("CLASH")));
}

// A draft the composer kept without a sender (a memo written before its
// sender was chosen) is registered in メモ帳 by the update, where every
// later start would otherwise find it again; a sender-less stray of another
// box still waits.
TEST_F(RebuildStation, ADraftWithoutSenderGetsItsRowInTheMemoBox) {
    const QByteArray draft = "Subject: half written\r\nTo: hanako@example.jp\r\n"
                             "Date: Tue, 15 Dec 2026 09:00:00 +0900\r\n\r\nnot done\r\n";
    mailFile(MailBoxPath(MailBoxes::kMemo) + QStringLiteral("DRAFT"), draft);
    mailFile(MailBoxPath(MailBoxes::kSent) + QStringLiteral("NOSENDER"), draft);

    EXPECT_EQ(ConsistencyRebuild(calls).MailFileChk(-1), -1);

    ASSERT_EQ(boxes[MailBoxes::kMemo].rowCount(), 1);
    EXPECT_EQ(boxes[MailBoxes::kMemo].cell(1, MailRow::kTitle), QStringLiteral("half written"));
    EXPECT_EQ(files(MailBoxes::kMemo), QStringList{boxes[MailBoxes::kMemo].cell(1, MailRow::kMessageId)});
    EXPECT_EQ(boxes[MailBoxes::kSent].rowCount(), 0);
    EXPECT_EQ(files(MailBoxes::kSent), QStringList{"NOSENDER"});
    EXPECT_EQ(ConsistencyRebuild::DamageFound(),
              QStringLiteral("一覧にないメールファイルが1件あります。データの更新を行います。"))
        << "only the other box's stray is left";
}

// A mail a member's client handed in waits in 送信 with its envelope beside
// it, and keeps it in 送信済 once sent: the envelope is no mail without its
// row, at the start's check or in the rebuild, which keeps it; one whose
// mail has gone is removed. A real row-less mail beside them is still found
// and registered.
TEST_F(RebuildStation, TheEnvelopeBesideAHandedInMailIsNoMailOfItsOwn) {
    const QString envelope = EnvelopeFileSuffix();
    for (const int box : {MailBoxes::kSend, MailBoxes::kSent}) {
        const QString mail = QStringLiteral("0123456789abcdef0123456789abcde") + QString::number(box);
        mailRow(box, mail);
        mailFile(MailBoxPath(box) + mail);
        mailFile(MailBoxPath(box) + mail + envelope, "friend@example.org\r\n");
        mailFile(MailBoxPath(box) + QStringLiteral("GONE") + envelope, "friend@example.org\r\n");
        EXPECT_EQ(ConsistencyRebuild::DamageFound(), QString()) << box;

        mailFile(MailBoxPath(box) + QStringLiteral("STRAY"),
                 "From: taro@example.jp\r\nTo: friend@example.org\r\nSubject: stray\r\n\r\nx\r\n");
        EXPECT_EQ(ConsistencyRebuild::DamageFound(),
                  QStringLiteral("一覧にないメールファイルが1件あります。データの更新を行います。"))
            << box;

        EXPECT_EQ(ConsistencyRebuild(calls).MailFileChk(-1), -1) << box;
        QStringList rows = ids(box);
        ASSERT_TRUE(rows.removeOne(mail)) << box;
        ASSERT_EQ(rows.size(), 1) << box << ": the stray is registered";
        QStringList kept{mail, mail + envelope, rows[0]};
        kept.sort();
        EXPECT_EQ(files(box), kept) << box;
        EXPECT_EQ(ConsistencyRebuild::DamageFound(), QString()) << box;
    }
}

// While a member's client hands a mail in, 送信 holds the local SMTP
// server's file of it, its envelope and the main program's copies: none is a
// mail without its row, and the rebuild neither registers nor removes them
// (a leftover goes at the next start, its client never having heard 250).
TEST_F(RebuildStation, TheFilesOfAMailBeingHandedInAreNoMail) {
    const QByteArray mail = "From: taro@example.jp\r\nTo: friend@example.org\r\nSubject: hand-in\r\n\r\nx\r\n";
    const QStringList handIn{QStringLiteral(".SSM1A2F.TMP"), QStringLiteral(".SSM1A2F.TMP") + EnvelopeFileSuffix(),
                             QStringLiteral("SSM1A2F.TMP"), QStringLiteral("SSM1A2F.TMP") + EnvelopeFileSuffix()};
    for (const QString& name : handIn) mailFile(MailBoxPath(MailBoxes::kSend) + name, mail);
    EXPECT_EQ(ConsistencyRebuild::DamageFound(), QString());

    EXPECT_EQ(ConsistencyRebuild(calls).MailFileChk(-1), -1);
    EXPECT_EQ(ConsistencyRebuild(calls).MailListChk(-1), -1);
    EXPECT_TRUE(ids(MailBoxes::kSend).isEmpty());
    EXPECT_EQ(QDir(MailBoxPath(MailBoxes::kSend)).entryList(QDir::Files | QDir::Hidden, QDir::Name), handIn);
}

// A pack killed after its index save leaves the plain file beside the
// archive that has the row: the plain twin goes once the two are compared,
// and the comparison unpacks in WORK, never in $TMPDIR.
TEST_F(RebuildStation, APlainTwinOfAPackedMailGoesAndTheComparisonStaysInWork) {
    const QByteArray mail = "From: a@example.org\r\nSubject: packed\r\n\r\nbody\r\n";
    mailRow(MailBoxes::kPacked, QStringLiteral("TWIN"));
    mailFile(MailBoxPath(MailBoxes::kReceived) + QStringLiteral("TWIN"), mail);
    ASSERT_EQ(MailEasyOutModule::LzhPack(0, MailBoxPath(MailBoxes::kReceived) + QStringLiteral("TWIN"),
                                         MailBoxPath(MailBoxes::kPacked) + QStringLiteral("TWIN"), 0,
                                         QStringLiteral(".lzh")),
              -1);
    const QString noTemp = folder.path() + QStringLiteral("/no-such-temp");
    kivotest::ScopedEnvironment temp("TMPDIR");
    temp.set(noTemp);

    EXPECT_EQ(ConsistencyRebuild(calls).MailFileChk(-1), -1);

    EXPECT_EQ(files(MailBoxes::kReceived), QStringList());
    EXPECT_EQ(files(MailBoxes::kPacked), QStringList({"TWIN.lzh"}));
    EXPECT_FALSE(QFileInfo::exists(noTemp));
    EXPECT_EQ(QDir(WorkFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

// At start: index lines that were no whole row when loaded (a row glued
// onto a line cut short) and mail files no row names are found and counted;
// whole boxes give no question, nor does a saved index.
TEST_F(RebuildStation, DamageAtStartIsFoundInBrokenLinesAndRowlessFiles) {
    mailRow(MailBoxes::kReceived, QStringLiteral("KNOWN"));
    mailFile(MailBoxPath(MailBoxes::kReceived) + QStringLiteral("KNOWN"));
    mailRow(MailBoxes::kPacked, QStringLiteral("PACKED"));
    mailFile(MailBoxPath(MailBoxes::kPacked) + QStringLiteral("PACKED.lzh"));
    EXPECT_EQ(ConsistencyRebuild::DamageFound(), QString());

    mailFile(MailBoxPath(MailBoxes::kReceived) + QStringLiteral("STRAY"));
    mailFile(TableFileName(MailBoxes::kReceive), "\"cut\",\"sho\"glued\",\"row\"\r\n\"\r\n");
    Table loaded;
    AllDEF::SetTableColumns(TableKinds::kMail, loaded);
    LVBaseModule::LoadTableFile(loaded, TableFileName(MailBoxes::kReceive), 100, 0);
    EXPECT_EQ(TableFile::BrokenLinesAtLoad(TableFileName(MailBoxes::kReceive)), 2);
    EXPECT_EQ(ConsistencyRebuild::DamageFound(),
              QStringLiteral("メールの一覧ファイルに壊れた行が2行あります。一覧にないメールファイルが1件あります。"
                             "データの更新を行います。"));

    ASSERT_TRUE(LVBaseModule::SaveTableFile(boxes[MailBoxes::kReceive], TableFileName(MailBoxes::kReceive), 1, -1));
    ASSERT_TRUE(QFile::remove(MailBoxPath(MailBoxes::kReceived) + QStringLiteral("STRAY")));
    EXPECT_EQ(ConsistencyRebuild::DamageFound(), QString());
}

// After a clean end the box check record vouches for a box whose folder and
// index stand as they were: its files are not read (a row dropped from the
// loaded table only would show as a mail file without its row if they were).
// Any change, a record missing or damaged, or a box the last run knew
// damaged sends the box to the full check again.
TEST_F(RebuildStation, TheBoxCheckRecordPassesOnlyBoxesThatStandAsTheyWereFoundWhole) {
    const QString rowless = QStringLiteral("一覧にないメールファイルが1件あります。データの更新を行います。");
    const QString brokenLine = QStringLiteral("メールの一覧ファイルに壊れた行が1行あります。データの更新を行います。");
    const QString index = TableFileName(MailBoxes::kReceived);
    const auto append = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(bytes);
    };
    struct Case {
        const char* name;
        bool strayBefore;  // the last run found a mail file without its row and the rebuild was declined
        std::function<void()> change;
        QString asked;
        // The row left the loaded table only: a look at the files finds its
        // mail file without its row.
        bool rowDroppedInMemory = true;
    };
    const Case cases[] = {
        {"unchanged", false, [] {}, QString()},
        {"the index hand-edited", false,
         [&] {
             append(index, "\"cut\r\n");
             boxes[MailBoxes::kReceived].clearRows();
             LVBaseModule::LoadTableFile(boxes[MailBoxes::kReceived], index, 100, 0);
         },
         brokenLine, false},
        {"a mail file dropped into the folder", false,
         [&] { mailFile(MailBoxPath(MailBoxes::kReceived) + QStringLiteral("DROPPED")); }, rowless, false},
        {"the record missing", false, [] { QFile::remove(BoxCheckRecord::FileName()); }, rowless},
        {"the record damaged", false, [&] { append(BoxCheckRecord::FileName(), "1 2 x\n"); }, rowless},
        {"the record cut", false,
         [] {
             QFile f(BoxCheckRecord::FileName());
             ASSERT_TRUE(f.resize(f.size() - 3));
         },
         rowless},
        {"the damage declined last time", true, [] {}, rowless, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes[MailBoxes::kReceived].clearRows();
        QDir(MailBoxPath(MailBoxes::kReceived)).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(MailBoxPath(MailBoxes::kReceived)));
        mailRow(MailBoxes::kReceived, QStringLiteral("KNOWN"));
        mailFile(MailBoxPath(MailBoxes::kReceived) + QStringLiteral("KNOWN"));
        if (c.strayBefore) mailFile(MailBoxPath(MailBoxes::kReceived) + QStringLiteral("STRAY"));
        ASSERT_TRUE(LVBaseModule::SaveTableFile(boxes[MailBoxes::kReceived], index, 1, -1));
        // Loaded as a start loads it (no broken line met).
        boxes[MailBoxes::kReceived].clearRows();
        LVBaseModule::LoadTableFile(boxes[MailBoxes::kReceived], index, 100, 0);

        // The last run: its start's check, its clean end.
        BoxCheckRecord::RunReset();
        EXPECT_EQ(ConsistencyRebuild::DamageFound().isEmpty(), !c.strayBefore);
        ASSERT_TRUE(BoxCheckRecord::Write());
        EXPECT_EQ(BoxCheckRecord::UnchangedRows(MailBoxes::kReceived), c.strayBefore ? std::nullopt : std::optional(1));

        // Between the runs; then the next start.
        c.change();
        BoxCheckRecord::RunReset();
        ASSERT_EQ(ids(MailBoxes::kReceived), QStringList{QStringLiteral("KNOWN")});
        if (c.rowDroppedInMemory) boxes[MailBoxes::kReceived].removeRow(1);
        EXPECT_EQ(ConsistencyRebuild::DamageFound(), c.asked);
    }
}

TEST_F(RebuildStation, RowsWithoutFilesGoAndTwinsBecomeOne) {
    mailRow(MailBoxes::kSent, QStringLiteral("B"), QString());
    mailRow(MailBoxes::kSent, QStringLiteral("A"), QStringLiteral(" 0"));
    mailRow(MailBoxes::kSent, QStringLiteral("B"));
    mailRow(MailBoxes::kSent, QStringLiteral("MISSING"));
    for (const char* id : {"A", "B"}) mailFile(MailBoxPath(MailBoxes::kSent) + QString::fromLatin1(id));

    EXPECT_EQ(ConsistencyRebuild(calls).MailListChk(MailBoxes::kSent), -1);
    EXPECT_EQ(ids(MailBoxes::kSent), QStringList({"A", "B"}));
    for (int r = 1; r <= 2; ++r) EXPECT_EQ(boxes[MailBoxes::kSent].cell(r, MailRow::kOriginalBox), QStringLiteral(" 3"));
    EXPECT_EQ(TableChangedFlags[MailBoxes::kSent], -1);
}

// The list check takes over the file check's listings: it sees the file the
// file check moved in, the copy it deleted and the stray it registered.
TEST_F(RebuildStation, TheListCheckSeesWhatTheFileCheckMovedDeletedAndRegistered) {
    mailRow(MailBoxes::kReceived, QStringLiteral("MOVED"));
    mailFile(MailBoxPath(MailBoxes::kReceive) + QStringLiteral("MOVED"));
    mailRow(MailBoxes::kReceive, QStringLiteral("TWICE"));
    mailRow(MailBoxes::kReceived, QStringLiteral("TWICE"));
    mailFile(MailBoxPath(MailBoxes::kReceive) + QStringLiteral("TWICE"));
    mailFile(MailBoxPath(MailBoxes::kReceived) + QStringLiteral("TWICE"));
    const QString stray = QStringLiteral("0123456789abcdef0123456789abcdef");
    mailFile(MailBoxPath(MailBoxes::kSent) + stray, "From: c@example.org\r\nSubject: stray\r\n\r\nbody\r\n");
    mailRow(MailBoxes::kSent, QStringLiteral("MISSING"));

    EXPECT_EQ(ConsistencyRebuild(calls).RunSteps(), -1);

    EXPECT_EQ(ids(MailBoxes::kReceive), QStringList({"TWICE"}));
    EXPECT_EQ(ids(MailBoxes::kReceived), QStringList({"MOVED"}));
    EXPECT_EQ(files(MailBoxes::kReceived), QStringList({"MOVED"}));
    EXPECT_EQ(ids(MailBoxes::kSent), QStringList({stray}));
    EXPECT_EQ(files(MailBoxes::kSent), QStringList({stray}));
}

// The window runs at the first file and then now and then, not after every
// file; an Esc it takes stops the check before the next file.
TEST_F(RebuildStation, TheWindowRunsNowAndThenAndItsEscStopsTheCheckAtOnce) {
    constexpr int kMails = 200;
    for (int i = 0; i < kMails; ++i) {
        const QString id = QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0'));
        mailRow(MailBoxes::kReceive, id);
        mailFile(MailBoxPath(MailBoxes::kReceive) + id);
    }
    int steps = 0;
    kivotest::StorePortsScope ports([&steps](StorePorts& p) { p.progressStep = [&steps](const QString&) { ++steps; }; });
    int pumps = 0;
    calls.pump = [&pumps] { ++pumps; };
    EXPECT_EQ(ConsistencyRebuild(calls).MailFileChk(MailBoxes::kReceive), -1);
    EXPECT_EQ(steps, kMails);
    EXPECT_GE(pumps, 1);
    EXPECT_LT(pumps, kMails / 2);

    steps = 0;
    bool esc = false;
    int stepsAtEsc = -1;
    calls.pump = [&] {
        esc = true;
        stepsAtEsc = steps;
    };
    calls.cancelAsk = [&esc] { return esc; };
    EXPECT_EQ(ConsistencyRebuild(calls).MailFileChk(MailBoxes::kReceive), 0);
    EXPECT_EQ(stepsAtEsc, 1);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(boxes[MailBoxes::kReceive].rowCount(), kMails);
}

TEST_F(RebuildStation, StoppingInTheAccountStepLeavesTheRestUntouched) {
    accounts.setCell(accounts.addRow(QStringLiteral("orphan")), AcountRow::kMaster, QStringLiteral("0009"));
    users.setCell(users.addRow(QStringLiteral("lost")), UserRow::kUserName, QStringLiteral("lost@example.org"));
    mailRow(MailBoxes::kReceive, QStringLiteral("MISSING"));
    int asked = 0;
    calls.cancelAsk = [&asked] { return ++asked == 1; };

    EXPECT_EQ(ConsistencyRebuild(calls).RunSteps(), 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(accounts.rowCount(), 1);
    EXPECT_EQ(users.rowCount(), 1);
    EXPECT_EQ(ids(MailBoxes::kReceive), QStringList({"MISSING"}));
}

}  // namespace
