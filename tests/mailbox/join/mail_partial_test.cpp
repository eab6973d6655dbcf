// Joining message/partial parts: parts made by Python's email package and by
// our own send run's splitter are joined back into the original and
// imported; missing or unreadable parts leave nothing behind; the parts go
// only once the joined mail is stored; split ids are compared as they are.
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/row_copy.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table_registry.h"
#include "maillib/companions/main_program_hooks.h"
#include "maillib/regist/mail_file_regist.h"
#include "mailbox/join/mail_partial.h"
#include "proxy/core/main_state.h"
#include "proxy/send/partial_split.h"
#include "tests/maillib/regist/station_boxes.h"
#include "tests/support/outside_tool.h"

#include <QDir>
#include <QFile>

#include <functional>

#include <gtest/gtest.h>

namespace {

using kivotest::StationBoxes;

const QString kJoinPartId = QStringLiteral("whole.1@family.example.jp");

// The original of the Python parts: its header in the order and spelling the
// join writes, so that the joined mail equals it byte for byte.
const QByteArray kJoinOriginalHeader =
    "From: mother@family.example.jp\r\n"
    "To: child@family.example.jp\r\n"
    "Date: Tue, 1 Dec 2026 10:00:00 +0900\r\n"
    "Message-Id: <whole.1@family.example.jp>\r\n"
    "Subject: the whole mail\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-type: text/plain; charset=us-ascii\r\n"
    "Content-Transfer-Encoding: quoted-printable\r\n";

// Writes original.eml and part1.eml .. part3.eml into the folder: message/
// partial parts with a folded outer Subject and a 7bit transfer code, the
// enclosed header in part 1, each part's body ending in blank lines.
const char* const kPythonSplitter = R"py(
import sys, email.message, email.policy
out = sys.argv[1]
header = sys.stdin.read().replace("\n", "\r\n").replace("\r\r\n", "\r\n")
lines = ["line %d of the original body, long enough to matter\r\n" % i for i in range(30)]
chunks = ["".join(lines[0:10]), "".join(lines[10:20]), "".join(lines[20:30])]
open(out + "/original.eml", "wb").write((header + "\r\n" + "".join(lines)).encode("ascii"))
enclosed = "".join(l + "\r\n" for l in header.split("\r\n")[3:] if l)
for n, chunk in enumerate(chunks, 1):
    m = email.message.Message()
    m["From"] = "mother@family.example.jp"
    m["To"] = "child@family.example.jp"
    m["Date"] = "Tue, 1 Dec 2026 10:00:00 +0900"
    m["Message-Id"] = "<part%d.1@family.example.jp>" % n
    m["Subject"] = "the whole mail, sent in three pieces because it was far too large to go in one (%d/3)" % n
    m["MIME-Version"] = "1.0"
    m["Content-Type"] = 'message/partial; id="whole.1@family.example.jp"; number=%d; total=3' % n
    m["Content-Transfer-Encoding"] = "7bit"
    m.set_payload((enclosed + "\r\n" if n == 1 else "") + chunk + "\r\n\r\n")
    open(out + "/part%d.eml" % n, "wb").write(m.as_bytes(policy=email.policy.SMTP))
)py";

class JoinStation {
public:
    JoinStation() {
        QDir().mkpath(WorkFolder());
        QDir().mkpath(boxes.folder().file(QStringLiteral("in")));
        MainState::PopUpShownBox = -1;
        MainProgramHooks hooks;
        hooks.msgOk = [this](const QString& text, int) { messages << text; };
        hooks.msgYesNo = [this](const QString& text, int, int) {
            messages << text;
            return deleteAnswer;
        };
        InstallMainProgramHooks(hooks);
        links.mailDelete = [this](Table& list, int box) {
            QStringList rows;
            for (int r = 1; r <= list.rowCount(); ++r)
                if (list.isSelected(r)) rows << list.cell(r, MailRow::kPartNumber);
            deleted << QStringLiteral("%1:").arg(box) + rows.join(u',');
        };
    }
    ~JoinStation() { InstallMainProgramHooks({}); }
    JoinStation(const JoinStation&) = delete;
    JoinStation& operator=(const JoinStation&) = delete;

    // Registers a file into a box without questions; its row.
    int regist(int box, const QString& path) {
        MailRegistRecord record;
        std::int32_t answer = 6;
        if (MailModule::MailFileRegist(boxes.box(box), box, record, path, 0, -1, 0, QString(), answer) != -1) return 0;
        return record.Row;
    }
    QString in(const QString& name) const { return boxes.folder().file(QStringLiteral("in/") + name); }
    static QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QStringList workFiles() {
        return QDir(WorkFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // The Python parts in "in/"; false (with the test failed) when Python failed.
    bool pythonParts() {
        return kivotest::RunTool(QStringLiteral("python3"),
                                 {QStringLiteral("-c"), QString::fromLatin1(kPythonSplitter), in(QString())},
                                 kJoinOriginalHeader)
            .has_value();
    }

    StationBoxes boxes;
    QStringList messages;
    QStringList deleted;
    int deleteAnswer = 6;
    MailJoin::JoinLinks links;
};

TEST(MailPartialJoin, PythonPartsJoinIntoTheOriginalAndThePartsGoAfterTheImport) {
    KIVO_SKIP_WITHOUT_TOOL("python3");
    JoinStation s;
    ASSERT_TRUE(s.pythonParts());
    ASSERT_TRUE(JoinStation::read(s.in(QStringLiteral("part1.eml"))).contains("Subject: the whole mail, sent in three"));
    ASSERT_TRUE(JoinStation::read(s.in(QStringLiteral("part1.eml"))).contains("\r\n "));  // folded
    for (const char* part : {"part3.eml", "part1.eml", "part2.eml"})
        ASSERT_GT(s.regist(MailBoxes::kReceive, s.in(QString::fromLatin1(part))), 0) << part;
    s.boxes.prompts.answers = {6};  // the import's 実行(E)

    MailJoin::MailPartial(s.boxes.box(MailBoxes::kReceive), 1, s.links);

    const QByteArray original = JoinStation::read(s.in(QStringLiteral("original.eml")));
    Table& receive = s.boxes.box(MailBoxes::kReceive);
    ASSERT_EQ(receive.rowCount(), 4);
    EXPECT_EQ(receive.cell(4, MailRow::kTitle), QStringLiteral("the whole mail"));
    EXPECT_EQ(JoinStation::read(MailBoxPath(MailBoxes::kReceive) + receive.cell(4, MailRow::kMessageId)), original);
    EXPECT_EQ(s.messages, QStringList{QStringLiteral("分割メールの結合に成功しました。\r\nオリジナルのメールを削除しますか？")});
    EXPECT_EQ(s.deleted, QStringList{QStringLiteral("0: 3, 1, 2")});
    // The joined file waits in WORK for the end of the run, alone.
    const QStringList work = JoinStation::workFiles();
    ASSERT_EQ(work.size(), 1);
    EXPECT_EQ(JoinStation::read(WorkFolder() + work[0]), original);
}

TEST(MailPartialJoin, OurSplittersPartsFromTheSentBoxJoinIntoTheSendBox) {
    KIVO_SKIP_WITHOUT_TOOL("nkf");
    JoinStation s;
    s.boxes.addAccount(QStringLiteral("child"), QStringLiteral("family.example.jp"), QStringLiteral("0001"));
    // A Japanese body in ISO-2022-JP, no blank line in it, split by the send run.
    QByteArray text;
    for (int i = 0; i < 60; ++i) text += "家族のメールの本文、" + QByteArray::number(i) + "行目です。\n";
    const auto jis = kivotest::RunTool(QStringLiteral("nkf"), {QStringLiteral("-j"), QStringLiteral("-Lw")}, text);
    ASSERT_TRUE(jis.has_value());
    const QByteArray original = "Message-Id: <big.7@family.example.jp>\r\nFrom: child@family.example.jp\r\n"
                                "To: grandma@example.jp\r\nDate: Wed, 2 Dec 2026 09:00:00 +0900\r\n"
                                "Subject: =?ISO-2022-JP?B?GyRCQmc0ViROJWEhPCVrGyhC?=\r\n"
                                "MIME-Version: 1.0\r\nContent-type: text/plain; charset=ISO-2022-JP\r\n\r\n" +
                                *jis;
    s.boxes.folder().put(QStringLiteral("in/big.eml"), original);
    const int row = s.regist(MailBoxes::kSend, s.in(QStringLiteral("big.eml")));
    ASSERT_GT(row, 0);
    const QString msid = s.boxes.box(MailBoxes::kSend).cell(row, MailRow::kMessageId);
    Table staging;
    AllDEF::SetTableColumns(TableKinds::kMail, staging);
    const int parts = SendRun::SMTPPartialMailChk(staging, MailBoxes::kSend, row, QStringLiteral("family.example.jp"),
                                                  {1, 1});
    ASSERT_GE(parts, 3);
    for (int n = 1; n <= parts; ++n) {
        const QString part = WorkFolder() + PartialSplit::PartMsid(msid, n);
        ASSERT_TRUE(QFile::rename(part, s.in(QStringLiteral("p%1").arg(n))));
        ASSERT_GT(s.regist(MailBoxes::kSent, s.in(QStringLiteral("p%1").arg(n))), 0);
    }
    // The original leaves the send box, as it does once sent.
    s.boxes.box(MailBoxes::kSend).removeRow(row);
    ASSERT_TRUE(QFile::remove(MailBoxPath(MailBoxes::kSend) + msid));
    s.boxes.prompts.answers = {6};
    s.deleteAnswer = 7;  // いいえ(N): the parts stay

    MailJoin::MailPartial(s.boxes.box(MailBoxes::kSent), 2, s.links);

    Table& send = s.boxes.box(MailBoxes::kSend);
    ASSERT_EQ(send.rowCount(), 1);
    EXPECT_EQ(JoinStation::read(MailBoxPath(MailBoxes::kSend) + send.cell(1, MailRow::kMessageId)), original);
    EXPECT_TRUE(s.deleted.isEmpty());
    EXPECT_EQ(s.boxes.box(MailBoxes::kSent).rowCount(), parts);
}

struct JoinFailureCase {
    const char* name;
    const char* message;
};

class MailPartialFailure : public ::testing::TestWithParam<JoinFailureCase> {};

// Three parts of which the third is missing (part 1 with or without its
// total, which only the last part must carry), the second is a packed part
// whose archive is damaged, or the second holds only its header: the
// message, no question, nothing imported or deleted, nothing left in WORK.
TEST_P(MailPartialFailure, LeavesNothingBehind) {
    KIVO_SKIP_WITHOUT_TOOL("python3");
    const JoinFailureCase& c = GetParam();
    JoinStation s;
    ASSERT_TRUE(s.pythonParts());
    const std::string name = c.name;
    const bool damaged = name == "DamagedArchive";
    const auto rewrite = [&s](const char* part, const std::function<QByteArray(QByteArray)>& change) {
        QFile file(s.in(QString::fromLatin1(part)));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QByteArray bytes = change(file.readAll());
        ASSERT_TRUE(file.resize(0) && file.seek(0) && file.write(bytes) == bytes.size());
    };
    if (name == "FirstWithoutTotal")
        rewrite("part1.eml", [](QByteArray bytes) { return bytes.replace("; total=3", ""); });
    if (name == "HeaderOnlySecond")
        rewrite("part2.eml", [](const QByteArray& bytes) { return bytes.left(bytes.indexOf("\r\n\r\n") + 4); });
    ASSERT_GT(s.regist(MailBoxes::kReceived, s.in(QStringLiteral("part1.eml"))), 0);
    if (damaged) {
        const int row = s.regist(MailBoxes::kPacked, s.in(QStringLiteral("part2.eml")));
        ASSERT_GT(row, 0);
        const QString archive =
            MailBoxPath(MailBoxes::kPacked) + s.boxes.box(MailBoxes::kPacked).cell(row, MailRow::kMessageId) + ".lzh";
        QByteArray bytes = JoinStation::read(archive);
        bytes[bytes.size() - 5] = char(bytes[bytes.size() - 5] ^ 0x5a);
        QFile out(archive);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
        out.close();
        LVModule::CopyRow(s.boxes.box(MailBoxes::kReceived), s.boxes.box(MailBoxes::kPacked), row, 0, -1);
    } else {
        ASSERT_GT(s.regist(MailBoxes::kReceived, s.in(QStringLiteral("part2.eml"))), 0);
    }
    if (damaged || name == "HeaderOnlySecond") {
        ASSERT_GT(s.regist(MailBoxes::kReceived, s.in(QStringLiteral("part3.eml"))), 0);
    }
    const int before = s.boxes.box(MailBoxes::kReceive).rowCount();
    // What the packed box's registration kept in WORK goes first.
    QDir(WorkFolder()).removeRecursively();
    QDir().mkpath(WorkFolder());

    MailJoin::MailPartial(s.boxes.box(MailBoxes::kReceived), 1, s.links);

    EXPECT_EQ(s.messages, QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(s.boxes.box(MailBoxes::kReceive).rowCount(), before);
    EXPECT_TRUE(s.deleted.isEmpty());
    EXPECT_EQ(JoinStation::workFiles(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Parts, MailPartialFailure,
    ::testing::Values(JoinFailureCase{"MissingThird", "分割メールの[3]がありません\r\n分割メールを同じホルダーに集めてください "},
                      JoinFailureCase{"FirstWithoutTotal",
                                      "分割メールの[3]がありません\r\n分割メールを同じホルダーに集めてください "},
                      JoinFailureCase{"DamagedArchive",
                                      "分割メールの[2]を読み込めません\r\n分割メールは結合されませんでした "},
                      JoinFailureCase{"HeaderOnlySecond",
                                      "分割メールの[2]を読み込めません\r\n分割メールは結合されませんでした "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MailPartialJoin, RefusedImportKeepsThePartsAndAsksNothing) {
    KIVO_SKIP_WITHOUT_TOOL("python3");
    JoinStation s;
    ASSERT_TRUE(s.pythonParts());
    for (const char* part : {"part1.eml", "part2.eml", "part3.eml"})
        ASSERT_GT(s.regist(MailBoxes::kReceived, s.in(QString::fromLatin1(part))), 0);
    s.boxes.prompts.answers = {3};  // ｽｷｯﾌﾟ(S) at the import's question

    MailJoin::MailPartial(s.boxes.box(MailBoxes::kReceived), 2, s.links);

    EXPECT_EQ(s.boxes.box(MailBoxes::kReceive).rowCount(), 0);
    EXPECT_TRUE(s.messages.isEmpty());
    EXPECT_TRUE(s.deleted.isEmpty());
    EXPECT_EQ(s.boxes.box(MailBoxes::kReceived).rowCount(), 3);
}

// Split ids are texts, not patterns: an id with "[" finds itself, one with
// "*" or "?" finds no part of another mail.
TEST(MailPartialJoin, SplitIdsAreComparedExactly) {
    JoinStation s;
    struct Row {
        const char* id;
        const char* number;
    };
    Table& list = s.boxes.box(MailBoxes::kReceived);
    for (const Row& r : {Row{"a*", " 2"}, Row{"ab", " 1"}, Row{"x[1]", " 1"}, Row{"q?", " 2"}, Row{"qq", " 1"}}) {
        const int row = list.addRow(QStringLiteral("part"));
        list.setCell(row, MailRow::kPartId, QString::fromLatin1(r.id));
        list.setCell(row, MailRow::kPartNumber, QString::fromLatin1(r.number));
        list.setCell(row, MailRow::kPartTotal, QStringLiteral(" 2"));
        list.setCell(row, MailRow::kMessageId, QStringLiteral("nofile%1").arg(row));
    }
    MailJoin::MailPartial(list, 1, s.links);  // "a*": part 1 is not "ab"'s
    MailJoin::MailPartial(list, 3, s.links);  // "x[1]" finds itself, which has no file
    MailJoin::MailPartial(list, 4, s.links);  // "q?": part 1 is not "qq"'s
    const QString noFirst = QStringLiteral("分割メールの[1]がありません\r\n分割メールを同じホルダーに集めてください ");
    const QString noFile =
        QStringLiteral("分割メールの実体が存在しません\r\nメニューのなんかへんを実施してから再度トライしてください ");
    EXPECT_EQ(s.messages, (QStringList{noFirst, noFile, noFirst}));
}

}  // namespace
