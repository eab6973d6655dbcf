// The local servers' handlers on a station folder of the test's own: the
// answers they give the engine, the maildrops and served copies they make,
// and the files and index rows a deletion, a sign-off and a handed-in mail
// leave behind.
#include "foundation/channel/engine_file_path.h"
#include "foundation/channel/list_snapshot.h"
#include "foundation/files/file_notice_hook.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/row_copy.h"
#include "platform/cp932.h"
#include "platform/no_replace_file.h"
#include "proxy/core/proxy_options.h"
#include "proxy/local_servers/hand_in_shares.h"
#include "proxy/local_servers/local_server_handlers.h"
#include "proxy/local_servers/local_server_texts.h"
#include "proxy/send/send_texts.h"
#include "proxy/send/sent_mark_filing.h"
#include "tests/maillib/postpet/pet_mail.h"
#include "tests/maillib/regist/station_boxes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cstdio>
#include <vector>

namespace {

constexpr int kUsers = 8;

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

class LocalServerHandlersTest : public ::testing::Test {
protected:
    LocalServerHandlersTest() : handlers(recordingCalls()) {
        AllDEF::SetTableColumns(TableKinds::kUser, users);
        RegisterTable(kUsers, &users);
        options = ProxyOptions{};
        options.unreadRule = {0, 0};
        // The family: taro (master 0001), jiro (its child), hanako (a PostPet
        // client's account).
        account("taro", "example.jp", "Secret", "0001", "0000", "N", Text("太郎のアカウント"));
        account("jiro", "example.jp", "jiro-pw", "0002", "0001", "N", "jiro");
        account("hanako", "example.jp", "Hana", "0003", "0000", "P", "hanako");
        account("nopass", "example.jp", "", "0004", "0000", "N", "nopass");
        // Correspondents, each paired with a family member's address.
        user("0001", "jiro@example.jp", "0001", "");
        user("0002", "taro@example.jp", "0001", "");
        user("0003", "ichiro@example.jp", "0001", "3");
        user("0004", "hanako@example.jp", "0003", "5");
    }
    ~LocalServerHandlersTest() override {
        RegisterTable(kUsers, nullptr);
        options = ProxyOptions{};
    }

    LocalServerCalls recordingCalls() {
        LocalServerCalls calls;
        calls.answer = [this](const QString& line) { answers << line; };
        calls.newMailNotify = [this](int side, int quiet) { events << QStringLiteral("notify %1 %2").arg(side).arg(quiet); };
        calls.mailBoxCountSet = [this](int box, int) { events << QStringLiteral("count %1").arg(box); };
        calls.delayJobAdd = [this](int bits) { events << QStringLiteral("delay %1").arg(bits); };
        calls.sendSoon = [this] { events << "sendsoon"; };
        calls.portInUse = [this](const QString& m, int mode) { events << QStringLiteral("port %1 ").arg(mode) + m; };
        calls.caution = [this](const QString& text) { events << QStringLiteral("caution ") + text; };
        return calls;
    }

    void account(const QString& name, const QString& domain, const QString& password, const QString& id,
                 const QString& master, const QString& postPet, const QString& acountName) {
        station.addAccount(name, domain, id, master);
        Table& a = station.accounts();
        a.setCell(a.rowCount(), AcountRow::kPassword, password);
        a.setCell(a.rowCount(), AcountRow::kPostPet, postPet);
        a.setCell(a.rowCount(), AcountRow::kAcountName, acountName);
    }
    void user(const QString& id, const QString& masterHost, const QString& accountId, const QString& petKind) {
        const int row = users.addRow(id);
        users.setCell(row, UserRow::kUserId, id);
        users.setCell(row, UserRow::kMasterHost, masterHost);
        users.setCell(row, UserRow::kAcountId, accountId);
        users.setCell(row, UserRow::kPetKind, petKind);
    }
    // A mail of the receive box: its file and its row; the index file saved.
    void mail(const QString& msid, const QString& userId, const QString& lastAccess = QString(),
              const QString& title = QStringLiteral("hello")) {
        station.folder().put(QStringLiteral("受信/") + msid, "Subject: " + msid.toLatin1() + "\r\n\r\nbody of " +
                                                                 msid.toLatin1() + "\r\n");
        Table& box = station.box(0);
        const int row = box.addRow(title);
        box.setCell(row, MailRow::kMessageId, msid);
        box.setCell(row, MailRow::kUserInfo, userId);
        box.setCell(row, MailRow::kMasterAcountId, QStringLiteral("0001"));
        box.setCell(row, MailRow::kLastAccess, lastAccess);
        LVBaseModule::SaveTableFile(box, TableFileName(0), 1, -1);
    }
    QStringList maildrop(int connection) const {
        QStringList names;
        for (const auto& item :
             ListSnapshot::Read(ListSnapshot::FilePath(EngineWorkFolder(), LocalServerHandlers::MaildropHandle(connection))))
            names << item.text;
        return names;
    }
    QStringList servedCopies() const { return QDir(EngineWorkFolder()).entryList({"m*"}, QDir::Files, QDir::Name); }
    QStringList indexIds(int box) const {
        Table table;
        AllDEF::SetTableColumns(TableKinds::kMail, table);
        LVBaseModule::LoadTableFile(table, TableFileName(box), 100, 0);
        QStringList ids;
        for (int row = 1; row <= table.rowCount(); ++row) ids << table.cell(row, MailRow::kMessageId);
        return ids;
    }
    QString lastAnswer() const { return answers.isEmpty() ? QString() : answers.last(); }

    kivotest::StationBoxes station;
    Table users;
    ProxyOptions& options = MainOptions::Current();
    QStringList answers;
    QStringList events;
    LocalServerHandlers handlers;
};

TEST_F(LocalServerHandlersTest, LoginsAreCheckedAgainstTheAccountTable) {
    struct Case {
        QString user, password;
        bool ok;
    };
    const Case cases[] = {
        {"taro", "Secret", true},
        {"TARO", "Secret", true},                  // the user name is a name: case does not count
        {Text("太郎のアカウント"), "Secret", true},  // the account's name serves as well
        {"taro", "secret", false},                 // the password must match to the letter
        {"taro", "", false},
        {"nopass", "", false},                     // an account without a password opens for nobody
        {"nopass", "anything", false},
        {"nobody", "Secret", false},
        // A kept password its key did not open is no password, not even its protected text.
        {"locked", "{KDP1}c2VjcmV0", false},
        {"locked", "", false},
    };
    account("locked", "example.jp", "{KDP1}c2VjcmV0", "0009", "0000", "N", "locked");
    for (const Case& c : cases) {
        handlers.SPOP3UserChk("7", c.user, c.password);
        EXPECT_EQ(lastAnswer(), c.ok ? QStringLiteral("RES\t7\tOK\t1007\t15") : QStringLiteral("RES\t7\tNG\t0"))
            << c.user.toStdString() << " / " << c.password.toStdString();
    }
}

// An accepted login tells the engine how long it holds for sending from the
// client's local account: its master account's minutes, 15 when they are
// none or out of range.
TEST_F(LocalServerHandlersTest, AnAcceptedLoginCarriesItsMastersHoldMinutes) {
    Table& a = station.accounts();
    a.setCell(1, AcountRow::kPbsTime, QStringLiteral("30"));  // taro, jiro's master
    a.setCell(3, AcountRow::kPbsTime, QStringLiteral("150"));  // hanako
    handlers.SPOP3UserChk("4", "jiro", "jiro-pw");
    EXPECT_EQ(lastAnswer(), "RES\t4\tOK\t1004\t30");
    handlers.SPOP3UserChk("5", "hanako", "Hana");
    EXPECT_EQ(lastAnswer(), "RES\t5\tOK\t1005\t15");
}

TEST_F(LocalServerHandlersTest, ApopTakesTheDigestOfTheStampAndThePassword) {
    // The example of RFC 1939.
    account("mrose", "example.jp", "tanstaaf", "0005", "0000", "N", "mrose");
    const QString stamp = "<1896.697170952@dbc.mtview.ca.us>";
    handlers.SPOP3APOPChk("2", "mrose", stamp, "c4c9334bac560ecc979e58001b3e22fb");
    EXPECT_EQ(lastAnswer(), "RES\t2\tOK\t1002\t15");
    handlers.SPOP3APOPChk("2", "MROSE", stamp, "C4C9334BAC560ECC979E58001B3E22FB");
    EXPECT_EQ(lastAnswer(), "RES\t2\tOK\t1002\t15");
    handlers.SPOP3APOPChk("2", "mrose", "<1.2@other>", "c4c9334bac560ecc979e58001b3e22fb");
    EXPECT_EQ(lastAnswer(), "RES\t2\tNG\t0");
    // An empty password gives the digest of the stamp alone: still refused.
    handlers.SPOP3APOPChk("2", "nopass", stamp, "8a8e6e1d0b6c5d4c3ad5a2c4b71b9e0d");
    EXPECT_EQ(lastAnswer(), "RES\t2\tNG\t0");
}

TEST_F(LocalServerHandlersTest, EachAccountSeesTheMailsOfItsUsers) {
    mail("m1", "0001");  // jiro's correspondent, of account 0001 without pet
    mail("m2", "0002");  // taro's correspondent
    mail("m3", "0003");  // a correspondent of 0001 with a pet, paired with no account
    mail("m4", "");       // no user: the receiving account's
    mail("m5", "0004");  // hanako's pet mail
    mail("m6", "0002");
    QFile::remove(MailBoxPath(0) + "m6");  // a row whose file is gone
    handlers.SPOP3UserChk("1", "taro", "Secret");
    handlers.SPOP3UserChk("2", "jiro", "jiro-pw");
    handlers.SPOP3UserChk("3", "hanako", "Hana");
    EXPECT_EQ(maildrop(1), (QStringList{"m1", "m2", "m4"}));
    EXPECT_EQ(maildrop(2), (QStringList{"m1", "m2", "m4"}));
    EXPECT_EQ(maildrop(3), QStringList{"m5"}) << "a PostPet account sees only mail paired with its own address";
    EXPECT_EQ(servedCopies(), (QStringList{"m1", "m2", "m4", "m5"}));
    const auto items = ListSnapshot::Read(ListSnapshot::FilePath(EngineWorkFolder(), 1003));
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].data, QFile(MailBoxPath(0) + "m5").size());
    EXPECT_EQ(station.folder().get("KivoSock/m5"), station.folder().get(QStringLiteral("受信/m5")));
}

TEST_F(LocalServerHandlersTest, AClientsDeletionMovesOpenedMailAndTheSignOffRewritesTheIndex) {
    struct Case {
        const char* name;
        QString title;
        QString lastAccess;
        AgeRule unreadRule;
        int outerDelete;
        int box;  // where the mail is after the sign-off
    };
    const QString reply = Text("ひみつ日記（自動返信）");
    const Case cases[] = {
        {"opened", "hi", "2026/12/01 10:00:00", {0, 0}, 0, 1},
        {"unread, clients may not move it", "hi", Text("未開封"), {1, 0}, 0, 0},
        {"unread, rule off", "hi", "", {0, 0}, 1, 0},
        {"unread, clients may move it", "hi", "", {1, 0}, 1, 1},
        {"automatic reply, unread", reply, "", {0, 0}, 0, 5},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString id = QStringLiteral("m%1").arg(++n);
        mail(id, "0002", c.lastAccess, c.title);
        options.unreadRule = c.unreadRule;
        options.outerMailerDelete = c.outerDelete;
        handlers.SPOP3UserChk("4", "taro", "Secret");
        handlers.SPOP3DeleNote("4", id);
        EXPECT_EQ(lastAnswer(), "RES\t4\tOK") << c.name;
        handlers.SPOP3RenewReq("4");
        EXPECT_EQ(lastAnswer(), "RES\t4\tOK") << c.name;
        EXPECT_EQ(QFile::exists(MailBoxPath(c.box) + id), true) << c.name;
        EXPECT_EQ(indexIds(0).contains(id), c.box == 0) << c.name << ": RecvMail.inf";
        if (c.box != 0) {
            EXPECT_TRUE(indexIds(c.box).contains(id)) << c.name;
        }
        EXPECT_TRUE(servedCopies().isEmpty()) << c.name;
        EXPECT_FALSE(QFile::exists(ListSnapshot::FilePath(EngineWorkFolder(), 1004))) << c.name;
    }
    EXPECT_EQ(TableChangedFlags[0], 0);
    EXPECT_EQ(station.box(5).cell(1, 23), " 5");
}

TEST_F(LocalServerHandlersTest, ASignOffDeletesOnlyTheCopiesNoOtherMaildropLists) {
    mail("m1", "0001");
    mail("m2", "0002");
    handlers.SPOP3UserChk("1", "taro", "Secret");
    handlers.SPOP3UserChk("2", "jiro", "jiro-pw");
    handlers.SPOP3DeleNote("1", "m2");  // unread: stays
    handlers.SPOP3RenewReq("1");
    EXPECT_EQ(servedCopies(), (QStringList{"m1", "m2"})) << "jiro still lists them";
    handlers.SPOP3RenewReq("2");
    EXPECT_TRUE(servedCopies().isEmpty());
}

TEST_F(LocalServerHandlersTest, AMaildropThatCannotBeHandedOverRefusesTheLoginAndLeavesNoCopies) {
    static QStringList told;
    told.clear();
    InstallFileFailureTeller([](const QString& text) { told << text; });
    mail("m1", "0002");
    const QString list = ListSnapshot::FilePath(EngineWorkFolder(), 1009);
    QDir().mkpath(list);  // a folder where the list belongs
    handlers.SPOP3UserChk("9", "taro", "Secret");
    InstallFileFailureTeller(nullptr);
    EXPECT_EQ(lastAnswer(), "RES\t9\tNG\t0");
    EXPECT_TRUE(servedCopies().isEmpty());
    // The family hears why its mail program was refused.
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(LocalServerTexts::kMaildropNotWritten + list + "（")) << told[0].toStdString();
}

TEST_F(LocalServerHandlersTest, ASignOffWithAnEmptyMaildropCommitsNothing) {
    mail("m1", "0002");
    station.box(0).setCell(1, MailRow::kState, Text("削除"));
    TableChangedFlags[0] = -1;
    const QByteArray before = station.folder().get("RecvMail.inf");
    handlers.SPOP3UserChk("6", "hanako", "Hana");
    EXPECT_EQ(lastAnswer(), "RES\t6\tOK\t1006\t15");
    handlers.SPOP3RenewReq("6");
    EXPECT_EQ(station.folder().get("RecvMail.inf"), before);
    EXPECT_EQ(TableChangedFlags[0], -1);
    EXPECT_TRUE(events.isEmpty()) << events.join('\n').toStdString();
}

// The number kept is the listener started last of those that run: a
// client's end or a refused start leaves it, and a second listener's end
// (refused for the port the first serves) gives the first's back, so a
// change of the port closes the listener that serves it.
TEST_F(LocalServerHandlersTest, ListenerReportsKeepTheListenersNumber) {
    struct Step {
        const char* report;
        const char* sockNo;
        int kept;
    };
    const Step steps[] = {
        {"OK", "1", 1},        {"SingleEnd", "5", 1}, {"SingleEnd", "6", 1}, {"singleend", "1", -1},
        {"ok", "2", 2},        {"NG", "-1", 2},       {"OK", "3", 3},        {"SingleEnd", "3", 2},
        {"SingleEnd", "2", -1},
    };
    for (const Step& s : steps) {
        handlers.SPOP3ActiveSet(s.report, s.sockNo);
        EXPECT_EQ(handlers.Pop3ListenSockNo, s.kept) << s.report << " " << s.sockNo;
        handlers.SSMTPActiveSet(s.report, s.sockNo);
        EXPECT_EQ(handlers.SmtpListenSockNo, s.kept) << s.report << " " << s.sockNo;
    }
    // Every report of the SMTP side but "OK" brings the send box up to date.
    EXPECT_EQ(events.filter("notify 1 0").size(), 6);
    EXPECT_EQ(events.filter("delay 2").size(), 6);

    // A gone engine's listeners run no more, once its lines are handled.
    handlers.SPOP3ActiveSet("OK", "1");
    handlers.SSMTPActiveSet("OK", "0");
    handlers.ListenersGone();
    EXPECT_EQ(handlers.Pop3ListenSockNo, -1);
    EXPECT_EQ(handlers.SmtpListenSockNo, -1);
    handlers.SPOP3ActiveSet("OK", "4");
    handlers.SPOP3ActiveSet("SingleEnd", "4");
    EXPECT_EQ(handlers.Pop3ListenSockNo, -1);
}

TEST_F(LocalServerHandlersTest, APortInUseIsToldWithItsServerPortHolderAndAddresses) {
    handlers.SPOP3ActiveSet("OK", "1");
    handlers.SSMTPActiveSet("OK", "0");
    handlers.ServerRizeChk("SSMTP", 25);
    handlers.ServerRizeChk("SPOP3", 1110, "mallory");
    handlers.ServerRizeChk("SPOP3", 1110, "mallory", "::1");
    // The listeners wait for their ports: a port changed meanwhile closes them.
    EXPECT_EQ(handlers.SmtpListenSockNo, 0);
    EXPECT_EQ(handlers.Pop3ListenSockNo, 1);
    EXPECT_EQ(events, (QStringList{Text("port 1 ＳＭＴＰのポートアドレス[25]は既に使用されています。\r\n変更してください"),
                                   Text("port 0 ＰＯＰ３のポートアドレス[1110]は既に使用されています。\r\n"
                                        "使用しているのは、このパソコンのローカルアカウント mallory のプログラムです。\r\n変更してください"),
                                   Text("port 0 ＰＯＰ３のポートアドレス[1110]は既に使用されています。\r\n"
                                        "使用しているのは、このパソコンのローカルアカウント mallory のプログラムです。\r\n"
                                        "使用されているアドレスは ::1 です。「localhost」に設定したメールソフトは、"
                                        "このプログラムに接続することがあります。\r\n変更してください")}));
}

// Logins the engine refused unchecked: the family is told once a run, when
// they pass ten, with the account and the name of the last one; nothing is
// answered.
TEST_F(LocalServerHandlersTest, UncheckedLoginsPastTenAreToldOnce) {
    for (int i = 0; i < LocalServerTexts::kUncheckedLoginsTold; ++i) handlers.SPOP3LoginRefused("5", "taro", "nobody");
    EXPECT_TRUE(events.isEmpty());
    for (int i = 0; i < 20; ++i) handlers.SPOP3LoginRefused("6", "jiro", "guest");
    EXPECT_EQ(events, QStringList{QStringLiteral("caution ") +
                                  LocalServerTexts::kGuessingNotice.arg(LocalServerTexts::kUncheckedLoginsTold)
                                      .arg(QStringLiteral("guest"), QStringLiteral("jiro"))});
    EXPECT_TRUE(answers.isEmpty());
}

class LocalSmtpFilingTest : public LocalServerHandlersTest {
protected:
    // A mail as the engine leaves it in the send box, with its recipients.
    QString handedIn(const QByteArray& mail, const QByteArray& recipients, const QString& name = "SSM1A.TMP") {
        station.folder().put(QStringLiteral("送信/") + name, mail);
        station.folder().put(QStringLiteral("送信/") + name + ".rcpt", recipients);
        return MailBoxPath(2) + name;
    }
    // The id the main program's last answer told the engine to store the mail under.
    QString answeredId() const { return lastAnswer().section(u'\t', 4); }
    // What the engine does right before its 250: the main program's copy
    // goes into place under the id, its envelope first. False when it could
    // not (the copy was taken back).
    static bool putInPlace(const QString& mailFile, const QString& msid) {
        const QString copy = EngineFilePath::FilingCopyOf(mailFile);
        if (QFile::exists(copy + ".rcpt") && std::rename(QFile::encodeName(copy + ".rcpt").constData(),
                                                         QFile::encodeName(MailBoxPath(2) + msid + ".rcpt").constData()) != 0)
            return false;
        return NoReplaceFile::move(copy, MailBoxPath(2) + msid) == 0;
    }
    // What the engine does once it answered its client: with `kept` the
    // main program's copy was put in place first; its own files go, and its
    // end is told.
    void engineEnds(const QString& mailFile, bool kept, const QString& sockNo = "2") {
        if (kept && !answeredId().isEmpty()) {
            EXPECT_TRUE(putInPlace(mailFile, answeredId()));
        }
        QFile::remove(mailFile);
        QFile::remove(mailFile + ".rcpt");
        handlers.SSMTPRecvEnd(sockNo, mailFile);
    }
    // A mail its client heard taken.
    void handIn(const QByteArray& mail, const QByteArray& recipients) {
        const QString path = handedIn(mail, recipients);
        handlers.SSMTPRecvNote("2", "", path);
        engineEnds(path, true);
    }
    // The mail files of the send box, its index file left out.
    QStringList sendBoxFiles() const {
        return QDir(MailBoxPath(2)).entryList(QDir::Files, QDir::Name).filter(QRegularExpression("(?<!\\.inf)$"));
    }
    QStringList hiddenFiles() const { return QDir(MailBoxPath(2)).entryList({".*"}, QDir::Files | QDir::Hidden); }
};

TEST_F(LocalSmtpFilingTest, AMailIsFiledIntoTheSendBoxWithItsEnvelopeAndWithoutItsBlindCopies) {
    const QByteArray mail = "From: Taro <taro@example.jp>\r\nTo: friend@example.org\r\nBcc: secret@example.net\r\n"
                            "Subject: plans\r\nMessage-Id: <1@example.jp>\r\nDate: Mon, 14 Dec 2026 10:00:00 +0900\r\n"
                            "\r\nBcc: stays in the body\r\n";
    const QString path = handedIn(mail, "friend@example.org\r\nsecret@example.net\r\n");
    handlers.SSMTPRecvNote("2", "taro@example.jp", path);
    const QString msid = answeredId();
    EXPECT_EQ(lastAnswer(), Text("RES\t2\tOK\t新規登録です\t") + msid);
    // Until the engine puts it in place, the mail is a copy beside its file.
    QByteArray stored = mail;
    stored.replace("Bcc: secret@example.net\r\n", "");
    EXPECT_EQ(station.folder().get(QStringLiteral("送信/.SSM1A.TMP")), stored);
    EXPECT_EQ(hiddenFiles(), (QStringList{".SSM1A.TMP", ".SSM1A.TMP.rcpt"}));
    EXPECT_EQ(sendBoxFiles(), (QStringList{"SSM1A.TMP", "SSM1A.TMP.rcpt"}));
    EXPECT_EQ(station.box(2).rowCount(), 0);
    EXPECT_FALSE(events.contains("sendsoon"));

    engineEnds(path, true);
    ASSERT_EQ(station.box(2).rowCount(), 1);
    EXPECT_EQ(station.box(2).cell(1, MailRow::kMessageId), msid);
    EXPECT_EQ(station.folder().get(QStringLiteral("送信/") + msid), stored);
    EXPECT_EQ(station.folder().get(QStringLiteral("送信/") + msid + ".rcpt"),
              QByteArray("friend@example.org\r\nsecret@example.net\r\n"));
    EXPECT_EQ(indexIds(2), QStringList{msid});
    EXPECT_EQ(sendBoxFiles(), (QStringList{msid, msid + ".rcpt"})) << "the engine's files are gone";
    EXPECT_TRUE(hiddenFiles().isEmpty());
    EXPECT_TRUE(events.contains("sendsoon"));
    EXPECT_EQ(TableChangedFlags[2], 0);
}

TEST_F(LocalSmtpFilingTest, ABlindCopyTheEnvelopeLacksStillJoinsTheRecipients) {
    handIn("From: taro@example.jp\r\nTo: a@example.org\r\nBcc: b@example.org\r\n\r\nx\r\n", "a@example.org\r\n");
    const QString msid = station.box(2).cell(1, MailRow::kMessageId);
    EXPECT_EQ(station.folder().get(QStringLiteral("送信/") + msid + ".rcpt"), QByteArray("a@example.org\r\nb@example.org\r\n"));
}

TEST_F(LocalSmtpFilingTest, AMailToOneselfGoesToTheReceiveBoxUnlessItAlsoGoesToOthers) {
    handIn("From: taro@example.jp\r\nTo: Taro <taro@example.jp>\r\nSubject: memo\r\n\r\nx\r\n", "taro@example.jp\r\n");
    ASSERT_EQ(station.box(0).rowCount(), 1);
    EXPECT_EQ(station.box(2).rowCount(), 0);
    const QString msid = station.box(0).cell(1, MailRow::kMessageId);
    EXPECT_TRUE(QFile::exists(MailBoxPath(0) + msid));
    EXPECT_EQ(station.box(0).cell(1, 23), "0");
    EXPECT_EQ(indexIds(0), QStringList{msid});
    EXPECT_TRUE(sendBoxFiles().isEmpty());
    EXPECT_TRUE(events.contains("notify 0 -1"));

    // The same mail with a blind copy to a friend must still be sent.
    handIn("From: taro@example.jp\r\nTo: taro@example.jp\r\nSubject: memo 2\r\n\r\nx\r\n",
           "taro@example.jp\r\nfriend@example.org\r\n");
    EXPECT_EQ(station.box(2).rowCount(), 1);
    EXPECT_EQ(station.box(0).rowCount(), 1);
}

// However the hand-in ends, a mail the engine put in place (its client was
// answered 250) is filed with its envelope, and any other leaves nothing:
// whether the engine says it is through, the session ends, or the engine is
// gone without a word (or goes with the main program).
TEST_F(LocalSmtpFilingTest, AMailIsFiledExactlyWhenTheEnginePutItInPlace) {
    enum class End { Told, SessionEnd, EngineGone };
    struct Case {
        const char* name;
        bool kept;
        End end;
    };
    const Case cases[] = {
        {"kept, told", true, End::Told},          {"refused, told", false, End::Told},
        {"kept, session end", true, End::SessionEnd}, {"refused, session end", false, End::SessionEnd},
        {"kept, engine gone", true, End::EngineGone}, {"refused, engine gone", false, End::EngineGone},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QByteArray mail = "From: taro@example.jp\r\nTo: a@example.org\r\nSubject: case " +
                                QByteArray::number(++n) + "\r\n\r\nx\r\n";
        const QString path = handedIn(mail, "a@example.org\r\nb@example.org\r\n");
        handlers.SSMTPRecvNote("4", "", path);
        const QString msid = answeredId();
        ASSERT_FALSE(msid.isEmpty()) << c.name;
        if (c.kept) {
            EXPECT_TRUE(putInPlace(path, msid)) << c.name;
        }
        switch (c.end) {
        case End::Told: handlers.SSMTPRecvEnd("4", path); break;
        case End::SessionEnd: handlers.SSMTPActiveSet("SingleEnd", "4"); break;
        case End::EngineGone: handlers.SettleHandIns(); break;
        }
        QFile::remove(path);
        QFile::remove(path + ".rcpt");
        EXPECT_EQ(indexIds(2).contains(msid), c.kept) << c.name;
        EXPECT_EQ(QFile::exists(MailBoxPath(2) + msid), c.kept) << c.name;
        EXPECT_EQ(QFile::exists(MailBoxPath(2) + msid + ".rcpt"), c.kept) << c.name;
        EXPECT_TRUE(hiddenFiles().isEmpty()) << c.name;
        EXPECT_EQ(handlers.SmtpServerLV.rowCount(), 0) << c.name;
    }
    EXPECT_EQ(station.box(2).rowCount(), 3);
}

// A pet's mail handed in is answered (its reply filed into 受信) once it is
// kept, and never when it is taken back.
TEST_F(LocalSmtpFilingTest, APetsMailIsAnsweredOnlyOnceKept) {
    for (const bool kept : {false, true}) {
        const QString path = handedIn(kivotest::petMail(kivotest::petRecord()), "hanako@example.jp\r\n");
        handlers.SSMTPRecvNote("2", "", path);
        engineEnds(path, kept);
        EXPECT_EQ(station.box(0).rowCount(), kept ? 1 : 0) << kept;
    }
    EXPECT_EQ(station.box(2).rowCount(), 1);
}

// A copy the main program took back can no longer be put in place: the
// engine's move fails, and its client hears the mail refused.
TEST_F(LocalSmtpFilingTest, ACopyTakenBackCannotBePutInPlace) {
    const QString path = handedIn("From: taro@example.jp\r\nTo: a@example.org\r\n\r\nx\r\n", "a@example.org\r\n");
    handlers.SSMTPRecvNote("2", "", path);
    const QString msid = answeredId();
    handlers.SettleHandIns();
    EXPECT_FALSE(putInPlace(path, msid));
    EXPECT_FALSE(QFile::exists(MailBoxPath(2) + msid));
    EXPECT_EQ(station.box(2).rowCount(), 0);
    EXPECT_TRUE(hiddenFiles().isEmpty());
}

TEST_F(LocalSmtpFilingTest, AMailWithoutSenderIsRefusedAndItsFilesAreLeftToTheEngine) {
    handlers.SSMTPRecvNote("3", "", handedIn("To: a@example.org\r\nSubject: who\r\n\r\nx\r\n", "a@example.org\r\n"));
    EXPECT_EQ(lastAnswer(), Text("RES\t3\tNG\tデータが不正と思われますのでデータは破棄します"));
    EXPECT_EQ(sendBoxFiles(), (QStringList{"SSM1A.TMP", "SSM1A.TMP.rcpt"}));
    EXPECT_TRUE(hiddenFiles().isEmpty());
    EXPECT_EQ(station.box(2).rowCount(), 0);
}
TEST_F(LocalSmtpFilingTest, OnlyATemporaryFileOfTheServerInTheSendBoxIsTaken) {
    // A queued mail of another member, its side file, and files that are no
    // temporary file of the local SMTP server: none is filed or touched.
    const QByteArray queued = "From: hanako@example.jp\r\nTo: a@example.org\r\n\r\nmine\r\n";
    station.folder().put(QStringLiteral("送信/0123456789abcdef0123456789abcdef"), queued);
    station.folder().put(QStringLiteral("送信/0123456789abcdef0123456789abcdef.rcpt"), "a@example.org\r\n");
    station.folder().put(QStringLiteral("KivoSock/SSM2.TMP"), queued);
    station.folder().put(QStringLiteral("送信/SSM2G.TMP"), queued);
    station.folder().put(QStringLiteral("送信/SSM12345.TMP"), queued);
    station.folder().put(QStringLiteral("送信/CPO2.TMP"), queued);
    station.folder().put(QStringLiteral("送信/sub/SSM5.TMP"), queued);
    QTemporaryDir outside;
    const QString elsewhere = outside.filePath("x.eml");
    QFile file(elsewhere);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(queued);
    file.close();
    ASSERT_TRUE(QFile::link(MailBoxPath(2) + "0123456789abcdef0123456789abcdef", MailBoxPath(2) + "SSM3.TMP"));
    const QStringList before = sendBoxFiles();
    for (const QString& path : {elsewhere, MailBoxPath(2) + "../acount.ini",
                                MailBoxPath(2) + "0123456789abcdef0123456789abcdef",
                                MailBoxPath(2) + "0123456789abcdef0123456789abcdef.rcpt",
                                EngineWorkFolder() + "SSM2.TMP", MailBoxPath(2) + "SSM2G.TMP",
                                MailBoxPath(2) + "SSM12345.TMP", MailBoxPath(2) + "CPO2.TMP", MailBoxPath(2) + "SSM3.TMP",
                                MailBoxPath(2) + "SSM4.TMP", MailBoxPath(2) + "sub/SSM5.TMP"}) {
        handlers.SSMTPRecvNote("3", "", path);
        EXPECT_EQ(lastAnswer(), Text("RES\t3\tNG\tデータが不正と思われますのでデータは破棄します")) << path.toStdString();
    }
    EXPECT_TRUE(QFile::exists(elsewhere));
    EXPECT_TRUE(QFile::exists(EngineWorkFolder() + "SSM2.TMP"));
    EXPECT_EQ(sendBoxFiles(), before);
    EXPECT_EQ(station.folder().get(QStringLiteral("送信/0123456789abcdef0123456789abcdef")), queued);
    EXPECT_EQ(station.box(2).rowCount(), 0);
}

// A client that did not hear 250 hands the same mail in again: while it
// waits in 送信 nothing more is filed.
TEST_F(LocalSmtpFilingTest, TheSameMailHandedInAgainIsStoredOnce) {
    const QByteArray mail = "From: taro@example.jp\r\nTo: a@example.org\r\nMessage-Id: <7@example.jp>\r\n"
                            "Date: Mon, 14 Dec 2026 10:00:00 +0900\r\n\r\nx\r\n";
    handIn(mail, "a@example.org\r\n");
    const QString msid = station.box(2).cell(1, MailRow::kMessageId);
    const QString path = handedIn(mail, "a@example.org\r\n");
    handlers.SSMTPRecvNote("2", "", path);
    EXPECT_EQ(lastAnswer(), Text("RES\t2\tOK\t同じメールが既に送信を待っています"));
    engineEnds(path, true);
    EXPECT_EQ(indexIds(2), QStringList{msid});
    EXPECT_EQ(sendBoxFiles(), (QStringList{msid, msid + ".rcpt"}));
    EXPECT_TRUE(hiddenFiles().isEmpty()) << hiddenFiles().join(u' ').toStdString();
}

// A kill can end the engine after it put a hand-in in place, before its
// client heard 250; a send run then sends the mail, and the client hands it
// in again. Sent, the mail keeps its envelope beside it in 送信済, so the
// hand-in again reaches none of its recipients twice, while a recipient the
// sent mail lacked still gets a share of its own. A sent mail whose envelope
// could not be kept (told) is taken to have reached everyone.
TEST_F(LocalSmtpFilingTest, AMailHandedInAgainOnceSentGoesOnlyToRecipientsItLacked) {
    static QStringList told;
    told.clear();
    InstallFileFailureTeller([](const QString& text) { told << text; });
    struct Case {
        const char* name;
        bool envelopeNotKept;
        QByteArray again;      // the recipients of the hand-in again
        QByteArray newShare;   // the envelope of the share it adds; empty: none
    };
    const Case cases[] = {
        {"same recipients", false, "B@example.org\r\na@example.org\r\n", ""},
        {"one added", false, "a@example.org\r\nc@example.org\r\n", "c@example.org\r\n"},
        {"envelope not kept", true, "a@example.org\r\nc@example.org\r\n", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Dated, as a client writes it: the station would date it at each hand-in.
        const QByteArray mail = "From: taro@example.jp\r\nTo: a@example.org\r\nMessage-Id: <again" +
                                QByteArray::number(++n) +
                                "@example.jp>\r\nDate: Mon, 14 Dec 2026 10:00:00 +0900\r\n\r\nx\r\n";
        handIn(mail, "a@example.org\r\nb@example.org\r\n");
        ASSERT_EQ(station.box(2).rowCount(), 1) << c.name;
        const QString msid = station.box(2).cell(1, MailRow::kMessageId);
        const QString sentEnvelope = MailBoxPath(3) + msid + ".rcpt";
        if (c.envelopeNotKept) {
            ASSERT_TRUE(QDir().mkpath(sentEnvelope + "/in-the-way"));
        }
        ASSERT_TRUE(SendRun::SentMailFile(msid)) << c.name;
        EXPECT_TRUE(sendBoxFiles().isEmpty()) << c.name;
        if (c.envelopeNotKept) {
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told[0].startsWith(SendTexts::kEnvelopeNotKept + sentEnvelope + "（")) << told[0].toStdString();
        } else {
            EXPECT_EQ(station.folder().get(QStringLiteral("送信済/") + msid + ".rcpt"),
                      QByteArray("a@example.org\r\nb@example.org\r\n"))
                << c.name;
        }

        handIn(mail, c.again);
        EXPECT_TRUE(QFile::exists(MailBoxPath(3) + msid)) << c.name << ": the sent mail stays";
        EXPECT_EQ(station.box(3).cell(station.box(3).rowCount(), MailRow::kMessageId), msid) << c.name;
        if (c.newShare.isEmpty()) {
            EXPECT_EQ(lastAnswer(), Text("RES\t2\tOK\t同じメールは既に送信しました")) << c.name;
            EXPECT_EQ(station.box(2).rowCount(), 0) << c.name;
            continue;
        }
        const QString share = HandInShares::ShareId(msid, 2);
        ASSERT_EQ(station.box(2).rowCount(), 1) << c.name;
        EXPECT_EQ(station.box(2).cell(1, MailRow::kMessageId), share) << c.name;
        EXPECT_EQ(station.folder().get(QStringLiteral("送信/") + share + ".rcpt"), c.newShare) << c.name;
        ASSERT_TRUE(SendRun::SentMailFile(share)) << c.name;
    }
    EXPECT_TRUE(hiddenFiles().isEmpty()) << hiddenFiles().join(u' ').toStdString();
}

// A client hands one mail in once for each share of its recipients (the
// rest after a 452 at 100, a recipient added later) and again when it did
// not hear 250: every recipient it was told 250 for waits in 送信 once, in
// one of the mail's shares, and a hand-in that adds none files nothing.
TEST_F(LocalSmtpFilingTest, EachRecipientOfAMailHandedInInSharesWaitsOnce) {
    const auto many = [](int first, int last) {
        QStringList addresses;
        for (int i = first; i <= last; ++i) addresses << QStringLiteral("r%1@example.org").arg(i);
        return addresses;
    };
    struct Case {
        const char* name;
        std::vector<QStringList> handIns;
        int shares;
    };
    const Case cases[] = {
        {"same recipients again", {{"a@example.org", "b@example.org"}, {"b@example.org", "A@Example.org"}}, 1},
        {"split at 100", {many(1, 100), many(101, 150), many(101, 150), many(1, 100)}, 2},
        {"a recipient added",
         {{"a@example.org", "b@example.org"},
          {"a@example.org", "b@example.org", "c@example.org"},
          {"a@example.org", "b@example.org", "c@example.org", "d@example.org"},
          {"c@example.org", "a@example.org"}},
         3},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QByteArray mail = "From: taro@example.jp\r\nTo: a@example.org\r\nSubject: " + QByteArray(c.name) +
                                "\r\nMessage-Id: <share" + QByteArray::number(++n) +
                                "@example.jp>\r\nDate: Mon, 14 Dec 2026 10:00:00 +0900\r\n\r\nx\r\n";
        QStringList everyone;
        for (const QStringList& recipients : c.handIns) {
            handIn(mail, (recipients.join("\r\n") + "\r\n").toLatin1());
            for (const QString& address : recipients)
                if (!everyone.contains(address, Qt::CaseInsensitive)) everyone << address;
        }
        QStringList waiting;
        int shares = 0;
        for (int row = 1; row <= station.box(2).rowCount(); ++row) {
            if (station.box(2).cell(row, MailRow::kTitle) != QString::fromLatin1(c.name)) continue;
            ++shares;
            const QString msid = station.box(2).cell(row, MailRow::kMessageId);
            EXPECT_EQ(station.folder().get(QStringLiteral("送信/") + msid), mail) << c.name;
            for (const QByteArray& line : station.folder().get(QStringLiteral("送信/") + msid + ".rcpt").split('\n'))
                if (!line.trimmed().isEmpty()) waiting << QString::fromLatin1(line.trimmed()).toLower();
        }
        EXPECT_EQ(shares, c.shares) << c.name;
        waiting.sort();
        QStringList expected;
        for (const QString& address : everyone) expected << address.toLower();
        expected.sort();
        EXPECT_EQ(waiting.join(u' ').toStdString(), expected.join(u' ').toStdString()) << c.name;
        EXPECT_EQ(lastAnswer(), Text("RES\t2\tOK\t同じメールが既に送信を待っています")) << c.name;
    }
    EXPECT_TRUE(hiddenFiles().isEmpty()) << hiddenFiles().join(u' ').toStdString();
}

// What hand-ins cut short by a kill leave in 送信 goes at the next start:
// the engine's files and the main program's copy; the mails and their
// envelopes stay.
TEST_F(LocalSmtpFilingTest, TheLeftoversOfHandInsCutShortGo) {
    for (const char* name : {"SSM1.TMP", "SSM1.TMP.rcpt", ".SSM1.TMP", ".SSM1.TMP.rcpt", "SSMABCD.TMP", ".SSM2F.TMP",
                             "0123456789abcdef0123456789abcdef", "0123456789abcdef0123456789abcdef.rcpt",
                             "SSM12345.TMP", ".SSMX.TMP", "CPO1.TMP"})
        station.folder().put(QStringLiteral("送信/") + QString::fromLatin1(name), "x");
    LocalServers::HandInLeftoversRemove();
    EXPECT_EQ(hiddenFiles(), QStringList{".SSMX.TMP"});
    EXPECT_EQ(sendBoxFiles(), (QStringList{"0123456789abcdef0123456789abcdef", "0123456789abcdef0123456789abcdef.rcpt",
                                           "CPO1.TMP", "SSM12345.TMP"}));
}

}  // namespace
