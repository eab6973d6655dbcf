// The road of a written mail with the real programs: the composer's writer
// puts the mail into 送信/ and tells KivoMail, KivoMail files it, and its
// send run hands it through KivoSock to aiosmtpd.
#include "companion/companion_link.h"
#include "composer/shell/composer_shell.h"
#include "composer/writer/outgoing_mail.h"
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/mail_part_row.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "maillib/msg_string.h"
#include "platform/cp932.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "tests/proxy/one_account_station.h"
#include "tests/support/outside_tool.h"
#include "tests/support/smtp_road_peer.h"
#include "tests/support/station_process.h"
#include "tests/support/station_waits.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <csignal>

namespace {

// The composer's side runs in the test process and KivoMail in a process of its own, both on the
// same mail folder. A test builds its link and shell, passes the shell to startStation, and then
// looks at what the peer received or what was filed in the boxes.
class ComposerRoad : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before any program starts, as a running process does not see later changes to this
        // environment.
        timeout.set("5000");
        ASSERT_GT(peer.port(), 0);
        station.WithoutDesktopTools();
        // Points this process at the station's folder, so the writer puts mail where KivoMail
        // looks and the tests can read the tables it files.
        MailFolderSet(station.folder.path());
    }
    void TearDown() override {
        // A test that has ended KivoMail itself skips this. SIGTERM lets the program end in its
        // own order, where a kill would cut it off.
        if (main.running()) {
            ::kill(pid_t(main.processId()), SIGTERM);
            EXPECT_TRUE(main.waitForExit(30000));
        }
    }

    // KivoMail with its engine, then the composer's shell in this process.
    void startStation(ComposerShell& shell) {
        // The shell starts last, when the station is up and there is a main program to announce
        // itself to.
        ASSERT_TRUE(main.start("KivoMail"));
        ASSERT_TRUE(kivotest::StationUp());
        ASSERT_TRUE(shell.start());
    }

    // A filled record for the given box. To holds two receivers parted by a comma, one with a name
    // and one bare, and Cc adds a third; a test that needs fewer clears or replaces the fields
    // afterwards.
    static CompanionRecord written(int box, const QString& subject, const QString& body) {
        CompanionRecord record;
        record.Kind = ChannelWord::SendMail;
        record.BoxNo = qint16(box);
        record.SentFlag = 1;
        record.FromText = QStringLiteral("太郎 <taro@example.jp>");
        record.ToText = QStringLiteral("花子 <hanako@example.com>,jiro@example.net");
        record.CcText = QStringLiteral("saburo@example.org");
        record.SubjectText = subject;
        // The body enters the record already converted, while the subject and the names stay as
        // typed.
        record.BodyText = MsgString::JisTextChg(body);
        return record;
    }

    // What Python's email reads of a mail that arrived (read_mail.py); empty,
    // with the test failed, when it could not. The station runs without a
    // PATH here; the reader is Debian's Python.
    static QJsonObject readBack(const QByteArray& sent) {
        QTemporaryDir out;
        QFile file(out.filePath("sent.eml"));
        // A short write counts as a failure too, or the reader would judge a mail that was cut off
        // here.
        if (!file.open(QIODevice::WriteOnly) || file.write(sent) != sent.size()) {
            ADD_FAILURE() << "the mail could not be kept for the reader";
            return {};
        }
        // QFile buffers what it writes; without the close the reader could find only part of the
        // mail.
        file.close();
        // The script gets the path of the mail through its input, not as an argument.
        const auto read = kivotest::RunTool(kivotest::kDebianPython3,
                                            {QStringLiteral(KIVO_SOURCE_DIR "/tests/composer/writer/read_mail.py")},
                                            file.fileName().toUtf8());
        // The script answers with a JSON array, of which the first object is taken. A failed run
        // gives an empty object, whose fields read as empty, so the caller's comparisons fail as
        // well.
        return read ? QJsonDocument::fromJson(*read).array().first().toObject() : QJsonObject();
    }

    kivotest::ScopedEnvironment timeout{"KIVO_NET_TIMEOUT_MS"};
    // The order of the members matters: the station is built with the peer's port, and folder is a
    // reference into the station.
    kivotest::SmtpPeer peer{"take"};
    kivotest::OneAccountStation station{peer.port()};
    kivotest::TempProgramFolder& folder = station.folder;
    kivotest::StationProcess main;
};

TEST_F(ComposerRoad, AWrittenMailReachesTheProviderAsWritten) {
    CompanionLink link(SlotMailS);
    ComposerShell shell(link, {});
    startStation(shell);
    // A failed ASSERT in startStation leaves only that function, so the test has to stop itself
    // here.
    if (HasFatalFailure()) return;

    // 5011 bytes with zeros and values above 7F among them, which would not survive being handled
    // as text; the hex comparison at the end covers each one.
    const QByteArray photo = QByteArray::fromHex("ffd8ffe000104a46494600") + QByteArray(5000, '\x7f');
    const QString photoPath = folder.file(QStringLiteral("写真.jpg"));
    folder.put(QStringLiteral("写真.jpg"), photo);
    Table attachments;
    AllDEF::SetTableColumns(TableKinds::kMailPart, attachments);
    // The row is added with the bare name and its cell gets the full path of the file; the
    // receiver must see the name alone.
    const int row = attachments.addRow(QStringLiteral("写真.jpg"));
    attachments.setCell(row, MailPartRow::kFileName, photoPath);

    CompanionRecord record =
        written(MailBoxes::kSend, QStringLiteral("週末の予定について"), QStringLiteral("土曜日はどうですか。\r\n"));
    QString error;
    // The file is written before the notice goes out, as KivoMail acts on the mail it is told of.
    ASSERT_TRUE(OutgoingMail::MakeSendMailFile(attachments, record, nullptr, &error)) << error.toStdString();
    EXPECT_EQ(shell.NotifyMailWritten(SlotMailS, record), QString());
    // The request waits behind the mail in KivoMail's ring of companion requests.
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMailS, QStringLiteral("Command\tSEND\t"), SlotMain));

    ASSERT_TRUE(EventWait::until([&] { return peer.received() == 1; }, 60000)) << "the mail was not sent";
    // The sender comes first, then the receivers of To and Cc in their order, as bare addresses
    // without the names.
    EXPECT_EQ(peer.envelope(1), QStringList({"taro@example.jp", "hanako@example.com", "jiro@example.net",
                                             "saburo@example.org"}));
    const QByteArray sent = peer.mail(1);
    // The record names no blind receiver. The leading line break limits the search to the start of
    // a line, so the same letters elsewhere do not count.
    EXPECT_FALSE(sent.contains("\r\nBcc:"));

    const QJsonObject mail = readBack(sent);
    EXPECT_EQ(mail[u"subject"].toString(), QStringLiteral("週末の予定について"));
    EXPECT_EQ(mail[u"from"].toArray(), QJsonArray{QStringLiteral("taro@example.jp")});
    EXPECT_EQ(mail[u"to"].toArray(), (QJsonArray{QStringLiteral("hanako@example.com"), QStringLiteral("jiro@example.net")}));
    EXPECT_EQ(mail[u"cc"].toArray(), QJsonArray{QStringLiteral("saburo@example.org")});
    const QJsonArray parts = mail[u"body"].toObject()[u"parts"].toArray();
    ASSERT_EQ(parts.size(), 2);
    // The text arrives with one line break more than the body was given.
    EXPECT_EQ(parts[0].toObject()[u"text"].toString(), QStringLiteral("土曜日はどうですか。\r\n\r\n"));
    EXPECT_EQ(parts[1].toObject()[u"filename"].toString(), QStringLiteral("写真.jpg"));
    EXPECT_EQ(parts[1].toObject()[u"hex"].toString().toLatin1(), photo.toHex());
}

// Half-width katakana typed in the subject, a name and the text leave in
// their full-width forms, which ISO-2022-JP holds: Python's email reads
// them, and glibc's iconv reads the whole mail as ISO-2022-JP, every escape
// known.
TEST_F(ComposerRoad, HalfWidthKatakanaArriveInTheirFullWidthForms) {
    // glibc's own iconv: the station runs without a PATH here.
    KIVO_SKIP_WITHOUT_TOOL("/usr/bin/iconv");
    CompanionLink link(SlotMailS);
    ComposerShell shell(link, {});
    startStation(shell);
    if (HasFatalFailure()) return;
    // In half-width text the voicing marks are characters of their own and have to be joined to
    // the letter before them: ﾊ and ﾟ become パ, ｶ and ﾞ become ガ.
    CompanionRecord record = written(MailBoxes::kSend, QStringLiteral("ﾊﾟｰﾃｨｰのｵｼﾗｾ"),
                                     QStringLiteral("ﾀｲﾄﾙ　： ｶﾞｲﾄﾞﾌﾞｯｸ｡\r\n"));
    record.ToText = QStringLiteral("ﾊﾅｺ <hanako@example.com>");
    record.CcText.clear();
    Table none;
    AllDEF::SetTableColumns(TableKinds::kMailPart, none);
    QString error;
    ASSERT_TRUE(OutgoingMail::MakeSendMailFile(none, record, nullptr, &error)) << error.toStdString();
    EXPECT_EQ(shell.NotifyMailWritten(SlotMailS, record), QString());
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMailS, QStringLiteral("Command\tSEND\t"), SlotMain));

    ASSERT_TRUE(EventWait::until([&] { return peer.received() == 1; }, 60000)) << "the mail was not sent";
    const QByteArray sent = peer.mail(1);
    // This escape switches to the half-width katakana set, which ISO-2022-JP does not include.
    EXPECT_FALSE(sent.contains("\x1b(I"));
    // glibc passes an escape it does not know through as it stands.
    const auto utf8 = kivotest::RunTool(QStringLiteral("/usr/bin/iconv"),
                                        {QStringLiteral("-f"), QStringLiteral("ISO-2022-JP"), QStringLiteral("-t"),
                                         QStringLiteral("UTF-8")},
                                        sent);
    ASSERT_TRUE(utf8.has_value());
    EXPECT_FALSE(utf8->contains('\x1b')) << utf8->toStdString();
    EXPECT_TRUE(QString::fromUtf8(*utf8).contains(QStringLiteral("タイトル　： ガイドブック。"))) << utf8->toStdString();
    const QJsonObject mail = readBack(sent);
    EXPECT_EQ(mail[u"subject"].toString(), QStringLiteral("パーティーのオシラセ"));
    EXPECT_EQ(mail[u"body"].toObject()[u"text"].toString(), QStringLiteral("タイトル　： ガイドブック。\r\n\r\n"));
    // The reader lists addresses without names, so the converted name is looked for in the raw
    // header, where it is encoded apart from its address.
    EXPECT_TRUE(sent.contains("To: =?ISO-2022-JP?B?" + MsgString::JisTextChgBytes(QStringLiteral("ハナコ")).toBase64() +
                              "?= <hanako@example.com>"))
        << sent.toStdString();
}

// A draft kept before its sender was chosen reaches the memo box with its
// row: KivoMail lists it in メモ帳.
TEST_F(ComposerRoad, AMemoWithoutSenderIsFiledWithItsRow) {
    CompanionLink link(SlotMailS);
    ComposerShell shell(link, {});
    startStation(shell);
    if (HasFatalFailure()) return;
    CompanionRecord record =
        written(MailBoxes::kMemo, QStringLiteral("書きかけ"), QStringLiteral("まだ途中です。\r\n"));
    record.FromText.clear();
    Table none;
    AllDEF::SetTableColumns(TableKinds::kMailPart, none);
    QString error;
    ASSERT_TRUE(OutgoingMail::MakeSendMailFile(none, record, nullptr, &error)) << error.toStdString();
    EXPECT_EQ(shell.NotifyMailWritten(SlotMailS, record), QString());

    Table memos;
    AllDEF::SetTableColumns(TableKinds::kMail, memos);
    ASSERT_TRUE(EventWait::until(
        [&] {
            // Each try starts from an empty table, so the count is that of the latest load alone.
            memos.clearRows();
            LVBaseModule::LoadTableFile(memos, TableFileName(MailBoxes::kMemo), 100, 0);
            return memos.rowCount() == 1;
        },
        60000))
        << "KivoMail filed no row for the memo";
    // Rows count from 1, so this is the single row just waited for.
    EXPECT_EQ(memos.cell(1, MailRow::kTitle), QStringLiteral("書きかけ"));
    // The message id in the row is also the name of the mail's file in its box folder, so row and
    // file are checked together.
    EXPECT_TRUE(QFile::exists(MailBoxPath(MailBoxes::kMemo) + memos.cell(1, MailRow::kMessageId)));
}

// A compose window that holds typed mail: on the main program's end it keeps
// the mail as a memo, as the real window does.
class TypedWindow : public ComposeWindowPort {
public:
    // Registers with the shell at once and keeps a reference to it, so the shell has to outlive
    // the window.
    explicit TypedWindow(ComposerShell& shell) : shell_(shell) { shell_.windowLoaded(this); }
    void startCom(const QString&) override {}
    // Writes, notifies and unloads within the one call. The unloading comes last, after the notice
    // is out, and also happens when the writing fails, so the shell is not left holding a window
    // that has nothing more to do.
    void closeForQuit() override {
        CompanionRecord record = typed;
        Table none;
        AllDEF::SetTableColumns(TableKinds::kMailPart, none);
        if (OutgoingMail::MakeSendMailFile(none, record, nullptr)) {
            memo = record.BodyText;
            EXPECT_EQ(shell_.NotifyMailWritten(SlotMailS, record), QString());
        }
        shell_.windowUnloaded(this);
    }
    // Keeps no memo, so a filled memo shows that the window was closed by the quit order.
    void closeAsking() override { shell_.windowUnloaded(this); }

    CompanionRecord typed;
    // Stays empty until closeForQuit has written the mail; the test reads it as the sign that this
    // happened.
    QString memo;

private:
    ComposerShell& shell_;
};

TEST_F(ComposerRoad, AtTheMainProgramsEndTypedMailBecomesAFiledMemo) {
    CompanionLink link(SlotMailS);
    ComposerShell shell(link, {});
    startStation(shell);
    if (HasFatalFailure()) return;
    TypedWindow window(shell);
    window.typed = written(MailBoxes::kMemo, QStringLiteral("書きかけ"), QStringLiteral("まだ途中です。\r\n"));
    EventWait::pumpFor(500);  // KivoMail takes the composer's "Active"

    ::kill(pid_t(main.processId()), SIGTERM);
    // The shell lives in this process and has to take the order and hand over the memo while this
    // wait runs; on return both must be done.
    ASSERT_TRUE(main.waitForExit(30000));
    EXPECT_TRUE(shell.QuitOrdered());
    ASSERT_FALSE(window.memo.isEmpty()) << "the memo was written";
    Table memos;
    AllDEF::SetTableColumns(TableKinds::kMail, memos);
    // One load is enough here: KivoMail has ended, so a row it has not filed by now will not come.
    LVBaseModule::LoadTableFile(memos, TableFileName(MailBoxes::kMemo), 100, 0);
    ASSERT_EQ(memos.rowCount(), 1) << "KivoMail filed the memo before it ended";
    EXPECT_TRUE(QFile::exists(MailBoxPath(MailBoxes::kMemo) + memos.cell(1, MailRow::kMessageId)));
}

}  // namespace
