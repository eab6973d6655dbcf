// The header screening: the rules, the held-mail table and its notice files,
// the keep-on-server period of stored mail, and the two clean-ups.
#include "foundation/tables/list_box.h"
#include "platform/cp932.h"
#include "tests/proxy/receive/receive_fixture.h"

#include <QDateTime>

namespace {

using kivotest::ReceiveFixture;

// Feeds written headers to MeiwakuMailChk and checks its three answers: 0 fetches the message, 1
// leaves it on the server, 2 deletes it there. Screen() makes the call and leaves the MSID and
// staging row in the fixture, where the later checks and Notice() pick them up. A repeated check
// meets the table row and notice file the earlier one left, so the order of Screen() calls within
// a test matters. The last two tests call the clean-ups directly on entries prepared beforehand.
constexpr int kSpam = 11;

QByteArray HeaderOf(const QByteArray& from, const QByteArray& subject, const QByteArray& extra = {}) {
    return "From: " + from + "\r\nSubject: " + subject + "\r\nMessage-ID: <" + from + subject + ">\r\n" + extra +
           "\r\n";
}

class ScreeningTest : public ReceiveFixture {
protected:
    // Screens a header; the result and the MSID it got.
    int Screen(const QByteArray& header, qint64 size, int optionBits = 0, const QString& uidl = "u1",
               const QString& aid = "0001", int timeOut = 0) {
        // Reset so that what a test reads afterwards comes from this call and not from the one
        // before.
        msid.clear();
        row = 0;
        const QString domain = aid == "0001" ? "example.jp" : "other.jp";
        return run.screening().MeiwakuMailChk(run.stagingList(), row, domain, aid, size,
                                               EngineFile("CPO9.TMP", header), msid, uidl, optionBits, timeOut);
    }
    // Reads the notice of the latest Screen() call, since the file is named by the MSID that call
    // left behind.
    QString Notice() { return Cp932::decode(Read(MailBoxPath(kSpam) + msid)); }

    QString msid;
    int row = 0;
};

TEST_F(ScreeningTest, WithoutRulesANewMessageIsFetchedAndStaged) {
    EXPECT_EQ(Screen(HeaderOf("a@b.jp", "hi"), 100), 0);
    ASSERT_EQ(row, 1);
    EXPECT_EQ(run.stagingList().cell(1, MailRow::kMessageId), msid);
    EXPECT_EQ(run.stagingList().cell(1, MailRow::kSize).trimmed(), "100");
    EXPECT_EQ(Box(kSpam).rowCount(), 0);
}

TEST_F(ScreeningTest, AHeadersOnlyAccountHoldsEveryNewMessageWithItsNotice) {
    const QByteArray header = HeaderOf("a@b.jp", "hi");
    // No rule is set here; the option value 4 alone causes the hold.
    EXPECT_EQ(Screen(header, 100, 4), 1);
    EXPECT_EQ(run.stagingList().rowCount(), 0);
    ASSERT_EQ(Box(kSpam).rowCount(), 1);
    // The columns compared are state, subject, domain, MSID and UIDL.
    const QStringList cells = {Box(kSpam).cell(1, 0), Box(kSpam).cell(1, 1), Box(kSpam).cell(1, 5),
                               Box(kSpam).cell(1, 6), Box(kSpam).cell(1, 7)};
    EXPECT_EQ(cells, QStringList({"保留中", "hi", "example.jp", msid, "u1"}));
    EXPECT_EQ(Read(MailBoxPath(kSpam) + msid),
              header + Cp932::encode(QString::fromUtf8("\r\n[ヘッダーのみ受信]設定によって登録されたメールです。\r\n"
                                     "取込みか削除を指定してください。")));
    // On the disk at once.
    EXPECT_TRUE(Cp932::decode(Read(TableFileName(kSpam))).contains("\"保留中\",\"hi\""));
    // Asked again at the next check: still held, no second row.
    EXPECT_EQ(Screen(header, 100, 4), 1);
    EXPECT_EQ(Box(kSpam).rowCount(), 1);
}

TEST_F(ScreeningTest, TheRulesDecideBySenderSubjectAndSize) {
    options.spamMode = 1;
    // List 1 is matched against the sender and list 0 against the subject. The number after the
    // pattern picks the outcome: 0 holds the mail, 1 deletes it.
    SpamList(1)->addItem("*@spam.jp", 0);
    SpamList(1)->addItem("killer", 1);
    SpamList(0)->addItem("*未承諾*", 0);
    SpamList(0)->addItem("WIN", 1);
    struct Case {
        QByteArray from;
        QByteArray subject;
        qint64 size;
        int result;
        const char* state;  // "" when not entered
        const char* notice;  // tail of the notice file, "" when none
    };
    const Case cases[] = {
        {"x@spam.jp", "hi", 10, 1, "保留中", "\r\n差出人：[x@spam.jp]\r\nが迷惑メールとして登録されています。\r\n"},
        {"Killer@b.jp", "hi", 10, 2, "削除待", ""},
        {"a@b.jp", "=?ISO-2022-JP?B?GyRCTCQ+NUJ6OS05cCRHJDkbKEI=?=", 10, 1, "保留中",
         "\r\nタイトル：[未承諾広告です]\r\nが迷惑メールとして登録されています。\r\n"},
        {"a@b.jp", "plain", 10, 0, "", ""},
        {"a@b.jp", "you win big", 10, 2, "削除待", ""},
        {"a@b.jp", "ok", 1048577, 1, "保留中", "\r\nサイズ：[]\r\nが迷惑メールとして登録されています。\r\n"},
        {"a@b.jp", "ok2", 1048576, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.toStdString() + " " + c.subject.toStdString());
        // The cases share one table and its rows pile up, so each case is measured against the
        // count just before it.
        const int spamRows = Box(kSpam).rowCount();
        // The UIDL comes from the subject, so the first two cases both use "u-hi"; their senders
        // differ, and the second must still get a row of its own.
        EXPECT_EQ(Screen(HeaderOf(c.from, c.subject), c.size, 0, "u-" + c.subject), c.result);
        const bool entered = QString::fromUtf8(c.state).size() > 0;
        EXPECT_EQ(Box(kSpam).rowCount(), spamRows + (entered ? 1 : 0));
        if (entered) {
            EXPECT_EQ(Box(kSpam).cell(Box(kSpam).rowCount(), 0), QString::fromUtf8(c.state));
        }
        const QString notice = QString::fromUtf8(c.notice);
        // A row does not imply a notice: mail marked for deletion is entered in the table without
        // a file.
        EXPECT_EQ(QFile::exists(MailBoxPath(kSpam) + msid), !notice.isEmpty());
        if (!notice.isEmpty()) {
            EXPECT_TRUE(Notice().endsWith(notice)) << Notice().toStdString();
        }
    }
}

TEST_F(ScreeningTest, ANoticeOfAMultipartMailIsAPartOfItsBoundary) {
    Account("0001", "example.jp", 4, 1);
    EXPECT_EQ(Screen(HeaderOf("a@b.jp", "hi", "Content-Type: multipart/mixed; boundary=\"BB\"\r\n"), 10, 4), 1);
    // The notice sits between --BB and --BB--, so the file remains a well-formed multipart under
    // the Content-Type its header declares.
    EXPECT_TRUE(Notice().endsWith("\r\n--BB\r\n\r\n\r\n[ヘッダーのみ受信]設定によって登録されたメールです。\r\n"
                                  "取込みか削除を指定してください。\r\n--BB--\r\n\r\n"));
}

TEST_F(ScreeningTest, TheUsersChoiceAndTheRulesMeetAtTheNextCheck) {
    const QByteArray header = HeaderOf("a@b.jp", "hi");
    EXPECT_EQ(Screen(header, 10, 4), 1);
    // The file check in the loop uses this id, so it relies on the same header getting the same
    // MSID every time.
    const QString held = msid;
    struct Case {
        const char* state;
        int spamMode;
        int optionBits;
        const char* senderPattern;  // with the delete flag
        int result;
    };
    const Case cases[] = {
        {"取込待", 0, 4, "", 0},
        {"削除待", 0, 4, "", 2},
        {"保留中", 0, 0, "", 0},          // rules off: a held message is fetched
        {"取込待", 1, 0, "a@b.jp", 2},   // the delete rule wins over the user's fetch
        {"保留中", 1, 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Rows and sender patterns of the previous case go first; with the rules still off, the
        // next call enters the message through option value 4 alone.
        Box(kSpam).clearRows();
        SpamList(1)->clear();
        EXPECT_EQ(Screen(header, 10, 4), 1);  // entered again as held
        // Stands for the user's choice, made between two checks.
        Box(kSpam).setCell(1, 0, QString::fromUtf8(c.state));
        if (*c.senderPattern) SpamList(1)->addItem(c.senderPattern, 1);
        // Switched on only after the message is entered; otherwise the delete pattern would
        // already act on the entering call.
        options.spamMode = c.spamMode;
        EXPECT_EQ(Screen(header, 10, c.optionBits), c.result);
        EXPECT_EQ(Box(kSpam).rowCount(), c.result == 1 ? 1 : 0);
        if (c.result != 1) {
            EXPECT_FALSE(QFile::exists(MailBoxPath(kSpam) + held));
        }
        options.spamMode = 0;
    }
}

TEST_F(ScreeningTest, StoredMailIsHeldOrDeletedNeverFetched) {
    const QByteArray header = HeaderOf("a@b.jp", "hi");
    const QString now = QDateTime::currentDateTime().toString("yyyy/MM/dd hh:mm:ss");
    // Run once only to learn the MSID. The row it staged is then removed, so the zero count at the
    // end speaks for the two later calls.
    Screen(header, 10);
    const QString id = msid;
    run.stagingList().clearRows();
    Stored(5, id, "u1", "0001", now, header + "body");
    // Header, UIDL and stored copy are the same in both calls; only the option differs. With 16
    // the mail stays on the server, with 0 it is deleted there.
    EXPECT_EQ(Screen(header, 10, 16), 1);
    EXPECT_EQ(Screen(header, 10, 0), 2);
    EXPECT_EQ(run.stagingList().rowCount(), 0);
}

TEST_F(ScreeningTest, TheEndOfAConnectionDropsTheCarriedOutEntriesOfItsDomainOnly) {
    Table& spam = Box(kSpam);
    const QStringList states = {"保留中", "削除待", "取込待", "削除待", "削除待"};
    const QStringList domains = {"example.jp", "example.jp", "example.jp", "other.jp", "EXAMPLE.JP"};
    for (int i = 0; i < states.size(); ++i) {
        const int r = spam.addRow(states[i]);
        spam.setCell(r, 5, domains[i]);
        spam.setCell(r, 6, QStringLiteral("m%1").arg(i));
        // put takes a path relative to the folder, so the folder's own part is cut off.
        folder.put(MailBoxPath(kSpam).mid(folder.path().size()) + QStringLiteral("m%1").arg(i), "n");
    }
    run.screening().MeiwakuMailRightChk("example.jp");
    QStringList left;
    for (int r = 1; r <= spam.rowCount(); ++r) left << spam.cell(r, 6);
    // m1 and m2 are decided entries of example.jp and go. m0 is still undecided, m3 belongs to
    // another domain, and m4 shows that the domain is compared with regard to case.
    EXPECT_EQ(left, QStringList({"m0", "m3", "m4"}));
    EXPECT_FALSE(QFile::exists(MailBoxPath(kSpam) + "m1"));
    EXPECT_TRUE(QFile::exists(MailBoxPath(kSpam) + "m0"));
    // One line end for each of the three rows left, which shows that the clean-up also saved the
    // table.
    EXPECT_EQ(Cp932::decode(Read(TableFileName(kSpam))).count("\r\n"), 3);
}

TEST_F(ScreeningTest, AHeldMailFetchedAtLastLeavesTheTableButKeepsItsNotice) {
    const QByteArray header = HeaderOf("a@b.jp", "hi");
    EXPECT_EQ(Screen(header, 10, 4), 1);
    folder.put(WorkFolder().mid(folder.path().size()) + msid + ".txt", "x");
    // Tried before the exact id, because that call removes the row and would leave nothing to
    // compare.
    run.screening().MeiwakuMailChkOut(msid.toUpper(), "example.jp");
    EXPECT_EQ(Box(kSpam).rowCount(), 1) << "an MSID differing in case is another mail";
    run.screening().MeiwakuMailChkOut(msid, "example.jp");
    EXPECT_EQ(Box(kSpam).rowCount(), 0);
    EXPECT_FALSE(QFile::exists(WorkFolder() + msid + ".txt"));
    // Unlike a held mail decided at the next check, whose notice goes together with its row.
    EXPECT_TRUE(QFile::exists(MailBoxPath(kSpam) + msid));
}

}  // namespace
