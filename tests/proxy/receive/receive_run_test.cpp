// The receive run against the engine's lines, played one by one: the start
// and end of a run, the UIDL decisions and the filing of fetched mail.
#include "foundation/text/md5.h"
#include "maillib/lha/mail_easy_out_module.h"
#include "platform/cp932.h"
#include "tests/proxy/receive/receive_fixture.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_program_folder.h"

#include <QDateTime>

namespace {

using kivotest::ReceiveFixture;

constexpr int kReceived = 1;
constexpr int kDeleted = 5;
constexpr int kSpam = 11;

QString DaysAgo(int days) {
    return QDateTime::currentDateTime().addDays(-days).toString("yyyy/MM/dd hh:mm:ss");
}

class ReceiveRunTest : public ReceiveFixture {
protected:
    // The connection n of account aid has listed these UIDL lines.
    void Listed(int n, const QString& aid, const QByteArray& listing) {
        run.CPOP3ActiveSet("OK", QString::number(n), aid, 0);
        run.CPOP3UidlSet(QString::number(n), aid, EngineFile("CPO1.TMP", listing));
        ASSERT_EQ(LastAnswer(), QStringLiteral("RES\t%1\tOK").arg(n));
    }
};

TEST_F(ReceiveRunTest, ARunOfTwoAccountsEndsAfterBothEndReports) {
    options.checkAccounts = "00010002";
    EXPECT_EQ(run.RECVCOM_Click(), -1);
    EXPECT_TRUE(services.calls.contains("start 0001"));
    EXPECT_TRUE(services.calls.contains("start 0002"));
    EXPECT_TRUE(services.calls.contains("all 5 RS"));
    EXPECT_TRUE(services.calls.contains("status 1 メール受信中"));
    run.CPOP3ActiveSet("SingleEnd", "1", "0001", 0x1000);
    EXPECT_TRUE(run.running());
    EXPECT_FALSE(services.calls.contains("buttons on"));
    run.CPOP3ActiveSet("SingleEnd", "2", "0002", 0x1000);
    EXPECT_FALSE(run.running());
    const QStringList end = services.calls.mid(services.calls.indexOf("delay 1"));
    EXPECT_EQ(end, QStringList({"delay 1", "buttons on", "recv save", "notify", "all 5 RE", "status 3 "}));
}

TEST_F(ReceiveRunTest, ARunWhoseAccountsAreAllMissingEndsAtOnce) {
    options.checkAccounts = "00090008";
    run.RECVCOM_Click();
    EXPECT_FALSE(run.running());
    EXPECT_TRUE(services.calls.contains("buttons on"));
}

TEST_F(ReceiveRunTest, AStartWhileARunIsOpenIsIgnoredAndKeepsTheStagingRows) {
    run.RECVCOM_Click();
    run.stagingList().addRow("staged");
    const int starts = int(services.calls.filter("start ").size());
    run.RECVCOM_Click();
    EXPECT_EQ(services.calls.filter("start ").size(), starts);
    EXPECT_EQ(run.stagingList().rowCount(), 1);
    EXPECT_EQ(services.logs.size(), 1);
}

TEST_F(ReceiveRunTest, ARefusedDialUpStartsNothing) {
    services.dialUp = 0;
    EXPECT_EQ(run.RECVCOM_Click(), 0);
    EXPECT_FALSE(run.running());
    EXPECT_TRUE(services.calls.filter("start").isEmpty());
}

TEST_F(ReceiveRunTest, EndReportsShowErrorsAndStartTheSendRunAsTheStatusSays) {
    struct Case {
        const char* word;
        int status;
        int sendMode;
        bool error;
        bool send;
    };
    const Case cases[] = {
        {"SingleEnd", 0x1000, 0, false, false}, {"SingleEnd", 0x1000, 1, false, true},
        {"SingleEnd", 0x1008, 0, false, true},  {"SingleEnd", 0x9008, 0, true, false},
        {"NG", 0x8000, 1, true, false},         {"SingleEnd", 0x0000, 0, true, false},
    };
    for (const Case& c : cases) {
        services.calls.clear();
        options.smtpSendMode = c.sendMode;
        run.CPOP3ActiveSet(c.word, c.word == QString("NG") ? "-1" : "1", "0001", c.status);
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.word).arg(c.status, 0, 16).toStdString());
        EXPECT_EQ(services.calls.contains("error ［example.jp］受信エラーです"), c.error);
        EXPECT_EQ(services.calls.contains("send 0001"), c.send);
    }
    EXPECT_EQ(Box(7).cell(1, 17).left(4), QDateTime::currentDateTime().toString("yyyy"));
}

TEST_F(ReceiveRunTest, AnErrorWhileTheDiskIsFullSaysSo) {
    // The station's folder on a small disk of its own, filled to the last byte.
    kivotest::SmallDisk disk(2048);
    if (!disk.skip().isEmpty()) GTEST_SKIP() << disk.skip().toStdString();
    ASSERT_TRUE(disk.fill());
    kivotest::ScopedEnvironment station{"KIVO_PROGRAM_FOLDER"};
    station.set(disk.path());
    services.calls.clear();
    run.CPOP3ActiveSet("SingleEnd", "1", "0001", 0x8000);
    const QStringList errors = services.calls.filter(QStringLiteral("error "));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("error ［example.jp］受信エラーです\r\nディスクの空きが足りない")))
        << errors.first().toStdString();
    EXPECT_TRUE(errors.first().contains(QStringLiteral("空き 0 MB"))) << errors.first().toStdString();
}

TEST_F(ReceiveRunTest, TheUidlListingKeepsLinesWithABlankOnly) {
    Listed(3, "0001", "3 abc\r\n4abc\r\n  5   x y \r\n\r\n6 LF\n");
    const UidlList* list = run.uidlList(3);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->at(0).uidl, "abc");
    EXPECT_EQ(list->at(0).number, 3);
    EXPECT_EQ(list->at(1).uidl, "x y");
    EXPECT_EQ(list->at(2).uidl, "LF");
    run.CPOP3UidlSet("3", "0001", EngineFile("CPO2.TMP", ""));
    EXPECT_EQ(LastAnswer(), "RES\t3\tNG");
    run.CPOP3UidlSet("3", "0001", "/etc/passwd");
    EXPECT_EQ(LastAnswer(), "RES\t3\tNG");
}

const qint64 kStoredSize = kivotest::kStoredMail.size();

// UIDLs are ids: compared exactly, letter case included, no wildcards.
TEST_F(ReceiveRunTest, UidlDecisionsCompareUidlsExactly) {
    Account("0001", "example.jp", 16, 30);
    const QString fresh = DaysAgo(0);
    Stored(0, "m0", "Abc", "0001", fresh);
    Stored(kReceived, "m1", "a*", "0001", fresh);
    Stored(kReceived, "m2", "q?", "0001", fresh);
    Stored(kReceived, "m3", "[x]", "0001", fresh);
    Stored(kReceived, "m4", "other-account", "0002", fresh);
    Listed(1, "0001",
           "1 Abc\r\n2 abc\r\n3 ABC\r\n4 a*\r\n5 ab\r\n6 q?\r\n7 qq\r\n8 [x]\r\n9 x\r\n10 other-account\r\n");
    struct Case {
        int number;
        const char* answer;
    };
    const Case cases[] = {
        {1, "UIDLCHK\t1\tHORYU\tm0"},    {2, "UIDLCHK\t1\tGETTop\t"}, {3, "UIDLCHK\t1\tGETTop\t"},
        {4, "UIDLCHK\t1\tHORYU\tm1"},    {5, "UIDLCHK\t1\tGETTop\t"}, {6, "UIDLCHK\t1\tHORYU\tm2"},
        {7, "UIDLCHK\t1\tGETTop\t"},     {8, "UIDLCHK\t1\tHORYU\tm3"}, {9, "UIDLCHK\t1\tGETTop\t"},
        {10, "UIDLCHK\t1\tGETTop\t"},    {11, "UIDLCHK\t1\tGETTop\t"},
    };
    for (const Case& c : cases) {
        run.CPOP3UidlChk("1", "0001", c.number, kStoredSize);
        EXPECT_EQ(LastAnswer(), QString::fromUtf8(c.answer)) << "message " << c.number;
    }
}

const QByteArray kHeader = "From: a@b.jp\r\nSubject: hello\r\nMessage-ID: <1@b.jp>\r\n\r\n";
const QByteArray kMail = kHeader + "body\r\n";
const QString kMailId = MD5::MD5TextGet(Cp932::decode(kHeader));

TEST_F(ReceiveRunTest, KeptMailIsHeldUntilItsKeepPeriodHasPassed) {
    Account("0001", "example.jp", 16, 2);
    Stored(kReceived, "fresh", "u1", "0001", DaysAgo(1));
    Stored(kReceived, kMailId, "u2", "0001", DaysAgo(3), kMail);
    Stored(kDeleted, "gone", "u3", "0001", DaysAgo(1));
    Listed(1, "0001", "1 u1\r\n2 u2\r\n3 u3\r\n");
    run.CPOP3UidlChk("1", "0001", 1, kStoredSize);
    EXPECT_EQ(LastAnswer(), "UIDLCHK\t1\tHORYU\tfresh");
    // Its time is up: the header the provider sends decides the delete.
    run.CPOP3UidlChk("1", "0001", 2, kMail.size());
    EXPECT_EQ(LastAnswer(), "UIDLCHK\t1\tGETTop\t");
    run.CPOP3Meiwaku("1", "0001", kMail.size(), EngineFile("CPO3.TMP", kHeader), 2, 0);
    EXPECT_EQ(LastAnswer(), "MAILCHK\t1\tDEL\t" + kMailId);
    // Not fetched: its header is kept nowhere.
    EXPECT_FALSE(QFile::exists(EngineWorkFolder() + "CPO3.TMP"));
    EXPECT_FALSE(QFile::exists(WorkFolder() + kMailId + ".head"));
    // The deleted box is asked by the id: a UIDL found only there is new.
    run.CPOP3UidlChk("1", "0001", 3, kStoredSize);
    EXPECT_EQ(LastAnswer(), "UIDLCHK\t1\tGETTop\t");
}

TEST_F(ReceiveRunTest, TenThousandUidlsAreListedAndDecided) {
    Account("0001", "example.jp", 16, 30);
    QByteArray listing;
    for (int i = 1; i <= 10000; ++i) listing += QByteArray::number(i) + " uid" + QByteArray::number(i) + "\r\n";
    Stored(kReceived, "known", "uid9999", "0001", DaysAgo(0));
    Listed(1, "0001", listing);
    EXPECT_EQ(run.uidlList(1)->count(), 10000);
    for (int i = 1; i <= 10000; ++i) run.CPOP3UidlChk("1", "0001", i, kStoredSize);
    EXPECT_EQ(services.answers.filter("\tGETTop\t").size(), 9999);
    EXPECT_TRUE(services.answers.contains("UIDLCHK\t1\tHORYU\tknown"));
}

// A UIDL match alone deletes nothing and keeps nothing from being fetched:
// the size LIST gives must be the stored one, a UIDL listed twice counts
// for neither message, and a delete waits for the header the provider sends.
TEST_F(ReceiveRunTest, AUidlAloneNeverDecidesADelete) {
    struct Case {
        const char* name;
        int options;        // of account 0001
        const char* listing;
        qint64 size;        // from LIST
        const char* answer;
    };
    const Case cases[] = {
        {"same size, would be deleted", 0, "1 u1\r\n", kStoredSize, "UIDLCHK\t1\tGETTop\t"},
        {"same size, kept on the server", 16, "1 u1\r\n", kStoredSize, "UIDLCHK\t1\tHORYU\tm1"},
        {"another size is another mail", 16, "1 u1\r\n", kStoredSize + 1, "UIDLCHK\t1\tGETTop\t"},
        {"no size given", 16, "1 u1\r\n", -1, "UIDLCHK\t1\tGETTop\t"},
        {"listed twice", 16, "1 u1\r\n2 u1\r\n", kStoredSize, "UIDLCHK\t1\tGETTop\t"},
    };
    Stored(kReceived, "m1", "u1", "0001", DaysAgo(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Account("0001", "example.jp", c.options, 30);
        Listed(1, "0001", c.listing);
        run.CPOP3UidlChk("1", "0001", 1, c.size);
        EXPECT_EQ(LastAnswer(), QString::fromUtf8(c.answer));
    }
}

// A new mail under the UIDL of a stored one: its header makes it new, and
// it is fetched; the stored mail's own header still lets the server delete it.
TEST_F(ReceiveRunTest, ANewMailUnderAKnownUidlIsDecidedByItsHeader) {
    Stored(kReceived, kMailId, "u1", "0001", DaysAgo(0), kMail);
    Listed(1, "0001", "1 u1\r\n");
    run.CPOP3UidlChk("1", "0001", 1, kMail.size());
    EXPECT_EQ(LastAnswer(), "UIDLCHK\t1\tGETTop\t");
    const QByteArray otherHeader = "From: a@b.jp\r\nSubject: hello\r\nMessage-ID: <2@b.jp>\r\n\r\n";
    run.CPOP3Meiwaku("1", "0001", kMail.size(), EngineFile("CPO3.TMP", otherHeader), 1, 0);
    const QString otherId = MD5::MD5TextGet(Cp932::decode(otherHeader));
    EXPECT_EQ(LastAnswer(), "MAILCHK\t1\tGETandDEL\t" + otherId);
    run.CPOP3Meiwaku("1", "0001", kMail.size(), EngineFile("CPO4.TMP", kHeader), 1, 0);
    EXPECT_EQ(LastAnswer(), "MAILCHK\t1\tDEL\t" + kMailId);
}

// A held message marked for deletion keeps its entry until its header shows
// that the message under its UIDL is that message.
TEST_F(ReceiveRunTest, AMessageMarkedForDeletionWaitsForItsHeader) {
    Account("0001", "example.jp", 4, 1);  // headers only: the user decides
    Table& spam = Box(kSpam);
    const int entry = spam.addRow("削除待");
    spam.setCell(entry, 3, "21");
    spam.setCell(entry, 5, "example.jp");
    spam.setCell(entry, 6, kMailId);
    spam.setCell(entry, 7, "u1");
    Listed(1, "0001", "1 u1\r\n");
    run.CPOP3UidlChk("1", "0001", 1, 21);
    EXPECT_EQ(LastAnswer(), "UIDLCHK\t1\tGETTop\t");
    EXPECT_EQ(spam.rowCount(), 1);
    EXPECT_EQ(run.stagingList().rowCount(), 0);
    run.CPOP3Meiwaku("1", "0001", 21, EngineFile("CPO3.TMP", kHeader), 1, 0);
    EXPECT_EQ(LastAnswer(), "MAILCHK\t1\tDEL\t" + kMailId);
    EXPECT_EQ(spam.rowCount(), 0);
}

// The header decision, then the mail's arrival: the dialogue of a new message.
TEST_F(ReceiveRunTest, ANewMailIsDecidedByItsHeaderAndFiledWithItsRow) {
    Listed(1, "0001", "1 new-uidl\r\n");
    run.CPOP3UidlChk("1", "0001", 1, kMail.size());
    EXPECT_EQ(LastAnswer(), "UIDLCHK\t1\tGETTop\t");
    run.CPOP3Meiwaku("1", "0001", kMail.size(), EngineFile("CPO3.TMP", kHeader), 1, 0);
    const QString msid = MD5::MD5TextGet(Cp932::decode(kHeader));
    EXPECT_EQ(LastAnswer(), "MAILCHK\t1\tGETandDEL\t" + msid);
    EXPECT_TRUE(QFile::exists(WorkFolder() + msid + ".head"));
    run.CPOP3MailNote("1", "0001", EngineFile(msid, kMail), 1, 0);
    EXPECT_EQ(LastAnswer(), "RES\t1\tOK");
    EXPECT_EQ(Read(MailBoxPath(0) + msid), kMail);
    EXPECT_FALSE(QFile::exists(EngineWorkFolder() + msid));
    EXPECT_FALSE(QFile::exists(WorkFolder() + msid + ".head"));
    ASSERT_EQ(Box(0).rowCount(), 1);
    EXPECT_EQ(Box(0).cell(1, MailRow::kMessageId), msid);
    EXPECT_EQ(Box(0).cell(1, MailRow::kTitle), "hello");
    EXPECT_EQ(Box(0).cell(1, 15), "未開封");
    EXPECT_EQ(Box(0).cell(1, 16), "0001");
    EXPECT_EQ(Box(0).cell(1, 24), "new-uidl");
    // The row is on the disk before the answer that lets the server delete.
    const QString index = Cp932::decode(Read(TableFileName(0)));
    EXPECT_TRUE(index.contains('"' + msid + '"'));
    EXPECT_TRUE(index.contains("\"new-uidl\""));
}

TEST_F(ReceiveRunTest, AMailThatCannotBeFiledStaysOnTheServer) {
    run.CPOP3Meiwaku("1", "0001", kMail.size(), EngineFile("CPO3.TMP", kHeader), 1, 0);
    const QString msid = LastAnswer().section('\t', 3);
    // No index file can be written: the mail is taken back out of the box.
    QDir().mkpath(TableFileName(0) + "/blocked");
    const QString file = EngineFile(msid, kMail);
    run.CPOP3MailNote("1", "0001", file, 1, 0);
    EXPECT_EQ(LastAnswer(), "RES\t1\tNG");
    EXPECT_FALSE(QFile::exists(MailBoxPath(0) + msid));
    EXPECT_EQ(Box(0).rowCount(), 0);
    EXPECT_EQ(services.logs.size(), 1);
}

TEST_F(ReceiveRunTest, EngineFilesOutsideItsFolderAreRefused) {
    folder.put("outside", kMail);
    for (const QString& path : {folder.file("outside"), EngineWorkFolder() + "../outside",
                                EngineWorkFolder() + "sub/x"}) {
        run.CPOP3MailNote("1", "0001", path, 1, 0);
        EXPECT_EQ(LastAnswer(), "RES\t1\tNG") << path.toStdString();
        run.CPOP3Meiwaku("1", "0001", 10, path, 1, 0);
        EXPECT_EQ(LastAnswer(), "MAILCHK\t1\tHORYU\t") << path.toStdString();
    }
    EXPECT_EQ(Box(0).rowCount(), 0);
}

TEST_F(ReceiveRunTest, AMailFiledBeforeACrashIsNotFiledTwice) {
    run.CPOP3Meiwaku("1", "0001", kMail.size(), EngineFile("CPO3.TMP", kHeader), 1, 0);
    const QString msid = LastAnswer().section('\t', 3);
    // The file reached the box, the program ended before its row.
    QFile::copy(EngineFile("x", kMail), MailBoxPath(0) + msid);
    run.CPOP3MailNote("1", "0001", EngineFile(msid, kMail), 1, 0);
    EXPECT_EQ(LastAnswer(), "RES\t1\tOK");
    EXPECT_EQ(Box(0).rowCount(), 1);
    // Fetched once more (the answer was lost): still one file, one row.
    run.CPOP3MailNote("1", "0001", EngineFile(msid, kMail), 1, 0);
    EXPECT_EQ(LastAnswer(), "RES\t1\tOK");
    EXPECT_EQ(Box(0).rowCount(), 1);
    EXPECT_EQ(QDir(MailBoxPath(0)).entryList(QDir::Files), QStringList({msid, "RecvMail.inf"}));
}

// A mail of 受信 whose row names no account (the start's update registered a
// file whose filing was cut short before its row) becomes the mail of the
// account whose provider shows its copy, on the disk before the answer that
// lets the provider delete it; a row that cannot be written keeps the copy.
TEST_F(ReceiveRunTest, AStoredMailWithoutAnAccountBecomesTheMailOfTheAccountThatListsIt) {
    struct Case {
        const char* name;
        int box;             // of the stored row
        const char* aid;     // of the stored row
        bool indexWritable;
        const char* answer;  // to the provider's header
        const char* rowAid;  // of the stored row afterwards
        const char* rowUidl;
    };
    const Case cases[] = {
        {"no account in 受信", 0, "", true, "DEL", "0001", "u1"},
        {"the index cannot be written", 0, "", false, "HORYU", "", ""},
        {"another account's", 0, "0002", true, "DEL", "0002", ""},
        {"no account in 受信済, which no client is served", kReceived, "", true, "DEL", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const int box : {0, kReceived}) Box(box).clearRows();
        QDir(TableFileName(0)).removeRecursively();
        QFile::remove(TableFileName(0));
        services.logs.clear();
        Stored(c.box, kMailId, "", c.aid, DaysAgo(0), kMail);
        if (!c.indexWritable) QDir().mkpath(TableFileName(0) + "/blocked");
        Listed(1, "0001", "1 u1\r\n");
        run.CPOP3UidlChk("1", "0001", 1, kMail.size());
        EXPECT_EQ(LastAnswer(), "UIDLCHK\t1\tGETTop\t");
        run.CPOP3Meiwaku("1", "0001", kMail.size(), EngineFile("CPO3.TMP", kHeader), 1, 0);
        EXPECT_EQ(LastAnswer(), QStringLiteral("MAILCHK\t1\t%1\t").arg(c.answer) + kMailId);
        EXPECT_EQ(Box(c.box).cell(1, MailRow::kMasterAcountId), c.rowAid);
        EXPECT_EQ(Box(c.box).cell(1, MailRow::kUidl), c.rowUidl);
        const bool claimed = c.box == 0 && QString(c.rowAid) != c.aid;
        if (claimed) {
            EXPECT_TRUE(Cp932::decode(Read(TableFileName(0))).contains("\"0001\""));
        }
        if (!c.indexWritable) {
            EXPECT_EQ(services.logs.filter("受信メールの行を保存できません").size(), 1);
        }
    }
}

// A mail the start's tidying packed into 圧縮 (or whose archive went on to
// 削除) is as stored as one of 受信済: known by its UIDL and by the header in
// its archive, held while it is kept on the server, deleted there after. An
// archive that does not unpack sound, or holds another mail, is no copy of
// it: the mail is fetched, never deleted on the provider for it.
TEST_F(ReceiveRunTest, AMailThePackingMovedIsKnownAsStored) {
    QByteArray body;
    while (body.size() < 8000) body += "a line of the body " + QByteArray::number(body.size()) + "\r\n";
    const QByteArray mail = kHeader + body;
    const QByteArray other = "From: a@b.jp\r\nSubject: hello\r\nMessage-ID: <2@b.jp>\r\n\r\n" + body;
    constexpr int kPacked = 4;
    struct Case {
        const char* name;
        int box;
        int options;        // of account 0001, which keeps mail 2 days
        int daysOld;        // the row's date
        const char* uidl;   // of the row, which names its account with it
        QByteArray archived;
        bool damaged;
        const char* byUidl;    // the answer to the message's UIDL
        const char* byHeader;  // to its header ("": not asked for)
    };
    const Case cases[] = {
        {"packed", kPacked, 0, 0, "u1", mail, false, "GETTop", "DEL"},
        {"packed, kept on the server", kPacked, 16, 1, "u1", mail, false, "HORYU", ""},
        {"packed, its keep period over", kPacked, 16, 3, "u1", mail, false, "GETTop", "DEL"},
        {"packed by a row without UIDL or account", kPacked, 0, 0, "", mail, false, "GETTop", "DEL"},
        {"its archive moved on to 削除", kDeleted, 0, 0, "u1", mail, false, "GETTop", "DEL"},
        {"an archive damaged past the header", kPacked, 0, 0, "u1", mail, true, "GETTop", "GETandDEL"},
        {"another mail under its name", kPacked, 0, 0, "u1", other, false, "GETTop", "GETandDEL"},
    };
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const int box : {kPacked, kDeleted}) Box(box).clearRows();
        Account("0001", "example.jp", c.options, 2);
        const QString archive = MailBoxPath(c.box) + kMailId + ".lzh";
        QFile::remove(archive);
        const QString plain = EngineWorkFolder() + kMailId;
        ASSERT_TRUE(write(plain, c.archived));
        ASSERT_EQ(MailEasyOutModule::LzhPack(0, plain, MailBoxPath(c.box) + kMailId, -1, ".lzh"), -1);
        if (c.damaged) {
            QByteArray bytes = Read(archive);
            bytes[bytes.size() * 3 / 4] = char(bytes[bytes.size() * 3 / 4] ^ 0x55);
            ASSERT_TRUE(write(archive, bytes));
        }
        Table& t = Box(c.box);
        const int row = t.addRow("s");
        t.setCell(row, MailRow::kDate, DaysAgo(c.daysOld));
        t.setCell(row, MailRow::kSize, AllDEF::CommaNumFormat(mail.size()));
        t.setCell(row, MailRow::kMessageId, kMailId);
        t.setCell(row, MailRow::kState, " 1");
        if (QString(c.uidl) != "") {
            t.setCell(row, MailRow::kMasterAcountId, "0001");
            t.setCell(row, MailRow::kUidl, c.uidl);
        }
        Listed(1, "0001", "1 u1\r\n");
        run.CPOP3UidlChk("1", "0001", 1, mail.size());
        EXPECT_EQ(LastAnswer().section('\t', 2, 2).toStdString(), c.byUidl);
        if (QString(c.byHeader) != "") {
            run.CPOP3Meiwaku("1", "0001", mail.size(), EngineFile("CPO3.TMP", kHeader), 1, 0);
            const QString answer = QStringLiteral("MAILCHK\t1\t%1\t").arg(c.byHeader) + kMailId;
            EXPECT_EQ(LastAnswer().toStdString(), answer.toStdString());
        }
        // The stored copy stays as it was.
        EXPECT_EQ(Box(c.box).rowCount(), 1);
        EXPECT_TRUE(QFile::exists(archive));
    }
}

TEST_F(ReceiveRunTest, TwoMailsSharingAnMsidAreBothKept) {
    const QByteArray other = kHeader + "another body\r\n";
    const QString msid = MD5::MD5TextGet(Cp932::decode(kHeader));
    Stored(kReceived, msid, "first-uidl", "0001", DaysAgo(0), kMail);
    // The same header, another UIDL of the same account: another mail.
    Listed(1, "0001", "1 second-uidl\r\n");
    run.CPOP3Meiwaku("1", "0001", other.size(), EngineFile("CPO3.TMP", kHeader), 1, 0);
    EXPECT_EQ(LastAnswer(), "MAILCHK\t1\tGETandDEL\t" + msid);
    run.CPOP3MailNote("1", "0001", EngineFile(msid, other), 1, 0);
    EXPECT_EQ(LastAnswer(), "RES\t1\tOK");
    ASSERT_EQ(Box(0).rowCount(), 1);
    const QString second = Box(0).cell(1, MailRow::kMessageId);
    EXPECT_NE(second, msid);
    EXPECT_EQ(Read(MailBoxPath(0) + second), other);
    EXPECT_TRUE(QFile::exists(MailBoxPath(kReceived) + msid));
}

TEST_F(ReceiveRunTest, AMailArrivingWithoutItsStagingRowGetsOneFromItsHeader) {
    Listed(2, "0001", "7 late-uidl\r\n");
    run.CPOP3MailNote("2", "0001", EngineFile("abcdef", kMail), 7, 0);
    EXPECT_EQ(LastAnswer(), "RES\t2\tOK");
    ASSERT_EQ(Box(0).rowCount(), 1);
    EXPECT_EQ(Box(0).cell(1, MailRow::kMessageId), "abcdef");
    EXPECT_EQ(Box(0).cell(1, MailRow::kTitle), "hello");
    EXPECT_EQ(Box(0).cell(1, 24), "late-uidl");
}

TEST_F(ReceiveRunTest, ARetrievalThatRanOutOfTimeIsHeldWhenTheRulesAreOn) {
    options.spamMode = 1;
    run.CPOP3Meiwaku("1", "0001", kMail.size(), EngineFile("CPO3.TMP", kHeader), 1, 0);
    const QString msid = LastAnswer().section('\t', 3);
    const QString partial = EngineFile(msid, kMail.left(10));
    run.CPOP3MailNote("1", "0001", partial, 1, 1);
    EXPECT_EQ(LastAnswer(), "RES\t1\tOK");
    EXPECT_FALSE(QFile::exists(partial));
    EXPECT_EQ(Box(0).rowCount(), 0);
    ASSERT_EQ(Box(kSpam).rowCount(), 1);
    EXPECT_EQ(Box(kSpam).cell(1, 0), "保留中");
    EXPECT_TRUE(Cp932::decode(Read(MailBoxPath(kSpam) + msid)).endsWith("\r\n受信タイムアウト：[hello]\r\nが迷惑メールとして登録されています。\r\n"));
}

TEST_F(ReceiveRunTest, TheEngineGoingAwayEndsTheOpenRun) {
    options.checkAccounts = "00010002";
    run.RECVCOM_Click();
    run.CPOP3ActiveSet("OK", "4", "0001", 0);
    run.EngineGone();
    EXPECT_FALSE(run.running());
    EXPECT_EQ(run.uidlList(4), nullptr);
    EXPECT_TRUE(services.calls.contains("buttons on"));
}

}  // namespace
