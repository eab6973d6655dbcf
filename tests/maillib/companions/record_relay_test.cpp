// The record senders and the relay of companions' "Tran" lines, against the
// real composer and speech reader and stand-ins of the other companions: what
// each companion gets, and what is never sent.
#include "maillib/companions/record_senders.h"
#include "maillib/companions/tran_relay.h"

#include "foundation/files/program_folder.h"
#include "foundation/settings/dtalker_module.h"
#include "maillib/companions/companion_texts.h"
#include "foundation/settings/settings_names.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/mail_address.h"
#include "tests/maillib/companions/main_side.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using kivotest::MainSide;

// Ties a stored mail together: storeMail uses it as the file name in the mailbox and as the row's
// message id, and the "Tran" records name the mail by it.
const QString kMsid = QStringLiteral("0123456789abcdef0123456789abcdef");

// Holds the viewer's slot in this process and keeps what arrives there, so
// a relayed "Mail" record is read back exactly as it was sent.
class HeldViewerSlot {
public:
    HeldViewerSlot() {
        // With the slot taken here, a relayed "Mail" goes to this window and no viewer has to be
        // started. Taking it can fail, so a test asserts held() before it relays anything.
        held_ = QOR_Module::ChannelUseSet(SlotMailH, &window_);
        QObject::connect(&window_, &KivoMapWindow::keyDown, [this](int keyCode) {
            int from = 0;
            const QString line = QOR_Module::ChannelDataGet(keyCode, from, 1);
            // Empty results are not kept, so wait() counts only lines that carry text. The sender
            // is not recorded.
            if (!line.isEmpty()) lines << line;
        });
    }
    // Gives the slot back at the end of the test body, before the fixture's MainSide is destroyed.
    // MainSide sends "Quit" to every slot still active and waits up to 5 seconds for it, and this
    // window would not react to that.
    ~HeldViewerSlot() { QOR_Module::ChannelClose(SlotMailH); }
    // The keyDown handler holds a pointer to this object, so a copy would leave the handler
    // filling the original's lines.
    HeldViewerSlot(const HeldViewerSlot&) = delete;
    HeldViewerSlot& operator=(const HeldViewerSlot&) = delete;
    bool held() const { return held_; }
    bool wait(int n) const { return EventWait::until([&] { return lines.size() >= n; }, 10000); }
    QStringList lines;

private:
    KivoMapWindow window_;
    bool held_ = false;
};

class RelayFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(main_.holdsSlot());
        // Points the settings at a temporary folder of this test, so that what a test saves, such
        // as the column setting of the pop-up test, stays out of other tests and of the user's own
        // settings.
        settings_.set(settingsDir_.path());
        MainOptions::Current().dtalk = 0;
        AllDEF::SetTableColumns(TableKinds::kMail, receive_);
        AllDEF::SetTableColumns(TableKinds::kUser, users_);
        AllDEF::SetTableColumns(TableKinds::kMailer, mailers_);
        // The code under test finds its tables through the registry by box number, 0 being the
        // receive box. The registry is given plain pointers to members of this fixture.
        RegisterTable(0, &receive_);
        RegisterTable(MailBoxes::kUsers, &users_);
        RegisterTable(MailBoxes::kMailers, &mailers_);
    }
    // Takes the tables out of the registry while they still exist, as they are destroyed with the
    // fixture right after this. The speech option is shared by the whole process and goes back to
    // 0 for the next test.
    void TearDown() override {
        RegisterTable(0, nullptr);
        RegisterTable(MailBoxes::kUsers, nullptr);
        RegisterTable(MailBoxes::kMailers, nullptr);
        MainOptions::Current().dtalk = 0;
    }
    void speechOn() {
        // Speech needs both the installed reader and the option. A failing ASSERT leaves only this
        // helper, not the test that called it, and the option then stays off.
        ASSERT_EQ(DTalkerModule::DTalkerChk(), -1) << "the reader is installed in the stand-ins' folder";
        MainOptions::Current().dtalk = 1;
    }
    // A stored mail of the receive box whose user has an HTML code of his own.
    int storeMail(const QString& htmlCode) {
        QDir().mkpath(MailBoxPath(0));
        QFile f(MailBoxPath(0) + kMsid);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("From: a@example.jp\r\n\r\nbody\r\n");
        // The rows are linked by their ids: the mail's user info "0003" leads to this user, whose
        // HTML code the viewer tests expect, and the user's mailer id "0001" leads to the client
        // that the mailer test adds.
        const int user = users_.addRow(QStringLiteral("Friend"));
        users_.setCell(user, UserRow::kUserId, QStringLiteral("0003"));
        users_.setCell(user, UserRow::kHtmlInfo, htmlCode);
        users_.setCell(user, UserRow::kMailerId, QStringLiteral("0001"));
        const int row = receive_.addRow(QStringLiteral("subject"));
        receive_.setCell(row, MailRow::kMessageId, kMsid);
        receive_.setCell(row, MailRow::kUserInfo, QStringLiteral("0003"));
        receive_.setCell(row, MailRow::kAutoHtml, QStringLiteral("1"));
        return row;
    }

    // Members are destroyed from the bottom up: the tables go first, then the environment setting
    // before the folder it names, and MainSide last, which is when the companions are told to
    // quit.
    MainSide main_;
    QTemporaryDir settingsDir_;
    kivotest::ScopedEnvironment settings_{"KIVO_SETTINGS_DIR"};
    Table receive_;
    Table users_;
    Table mailers_;
};

TEST_F(RelayFixture, MailRelayOfAnUnknownMailGoesOnWithTheDefaultCodeAndSender) {
    // The standard account, whose address a record without a sender takes:
    // the viewer answers the mail from it (a domain alone went out as
    // "example.jp@local").
    Table acounts;
    AllDEF::SetTableColumns(TableKinds::kAcount, acounts);
    const int row = acounts.addRow(QStringLiteral("taro"));
    acounts.setCell(row, AcountRow::kDomain, QStringLiteral("example.jp"));
    acounts.setCell(row, AcountRow::kMaster, QStringLiteral("0000"));
    // Carrying the id held in the options is what makes this row the standard account.
    acounts.setCell(row, AcountRow::kAcountId, MainOptions::Current().standardAccount);
    RegisterTable(MailBoxes::kAcounts, &acounts);
    AllDEF::DefaultDomain = QStringLiteral("example.jp");
    HeldViewerSlot viewer;
    ASSERT_TRUE(viewer.held());
    Companions::TranRelay(QStringLiteral("Tran\tMail\t/x/abc\t0\t\t1\tabc\t\t\t\t0"));
    ASSERT_TRUE(viewer.wait(1));
    // The table is local to this test, so it leaves the registry before the test ends, and the
    // default domain is cleared because it is global.
    RegisterTable(MailBoxes::kAcounts, nullptr);
    AllDEF::DefaultDomain.clear();
    EXPECT_EQ(viewer.lines, QStringList{QStringLiteral("Mail\t/x/abc\t0\ttaro@example.jp\t1\t") +
                                                ChannelWord::DefaultHtmlInfo + QStringLiteral("\t\t\t\t0")});
    EXPECT_TRUE(main_.logged.isEmpty()) << "a relay goes at once, outside the logged send";
}

TEST_F(RelayFixture, MailRelayOfAStoredMailTakesItsUsersCodeAndMarksItRead) {
    const int row = storeMail(QStringLiteral("OWNCODE"));
    int blinkStops = 0;
    std::vector<std::pair<int, int>> reads;
    // Starts from the installed hooks because installing replaces the whole set. A fresh object
    // would lose MainSide's recording of log lines and notices.
    MainProgramHooks hooks = InstalledMainProgramHooks();
    hooks.trayBlinkStop = [&] { ++blinkStops; };
    hooks.markMailRead = [&](int box, int r) { reads.emplace_back(box, r); };
    InstallMainProgramHooks(hooks);
    HeldViewerSlot viewer;
    ASSERT_TRUE(viewer.held());
    Companions::TranRelay(QStringLiteral("Tran\tMail\t/x/m\t0\tme@example.jp\t0\t") + kMsid + QStringLiteral("\t\t\t\t0"));
    ASSERT_TRUE(viewer.wait(1));
    // The sender was filled in and stays as it was. Only the id field changes: it gives way to
    // OWNCODE, found through the mail's row and its user.
    EXPECT_EQ(viewer.lines, QStringList{QStringLiteral("Mail\t/x/m\t0\tme@example.jp\t0\tOWNCODE\t\t\t\t0")});
    EXPECT_EQ(blinkStops, 1);
    EXPECT_EQ(reads, (std::vector<std::pair<int, int>>{{0, row}}));
}

TEST_F(RelayFixture, SendRelayGoesToTheComposerUnchanged) {
    const QString record = QStringLiteral("Send\t/x/orig\t1\tme@example.jp\t1\tBEAR\tto@example.jp\t\t\t1");
    Companions::TranRelay(QStringLiteral("Tran\t") + record);
    // The relay logs nothing; the real composer's answer shows it took a record.
    ASSERT_TRUE(EventWait::until([&] { return main_.count(SlotMailS, ChannelWord::Ack) == 1; }, 15000));
    // Nothing in this test started the composer beforehand, so an active slot shows that the relay
    // starts its receiver on demand.
    EXPECT_EQ(Companions::SlotStates[SlotMailS], SlotStateActive);
}

TEST_F(RelayFixture, SpeakRelayWaitsForTheSpeechReaderAndItsUse) {
    const QString record = QStringLiteral("Speak\tこんにちは\t0\t\t1\t\t\t\t\t0");
    // Speech not chosen: the pop-up's summary and the viewer's mail are
    // each answered with where speech is switched on.
    Companions::TranRelay(QStringLiteral("Tran\t") + record);
    // The two records differ in the field after the empty one: 1 goes with a text to be spoken, 0
    // with the path of a mail file. Both are refused in the same way while speech is off.
    Companions::TranRelay(QStringLiteral("Tran\tSpeak\t") + MailBoxPath(0) + kMsid + QStringLiteral("\t0\t\t0\t\t\t\t\t0"));
    EXPECT_EQ(main_.noticed, QStringList({CompanionTexts::kSpeechOff, CompanionTexts::kSpeechOff}));
    main_.noticed.clear();
    // Set directly, since speechOn() also asserts that the reader is installed, which is just what
    // the next block takes away.
    MainOptions::Current().dtalk = 1;
    {
        // A station without the reader: its folder of companions lacks it.
        QTemporaryDir withoutReader;
        Companions::SetCompanionFolderForTest(withoutReader.path() + QLatin1Char('/'));
        Companions::TranRelay(QStringLiteral("Tran\t") + record);
        // Put back before the temporary folder is deleted at the end of the block. speechOn()
        // below needs the reader to be found again.
        Companions::SetCompanionFolderForTest(kivotest::StandInFolder());
    }
    EventWait::pumpFor(300);
    EXPECT_EQ(KivoMapActiveChk(SlotSpeak), 0) << "dropped: the speech reader is not even started";
    EXPECT_TRUE(main_.noticed.isEmpty()) << "without the reader the entry is not offered";
    speechOn();
    Companions::TranRelay(QStringLiteral("Tran\t") + record);
    // The relay logs nothing; the real reader's answer shows it took the record.
    ASSERT_TRUE(EventWait::until([&] { return main_.count(SlotSpeak, ChannelWord::Ack) == 1; }, 15000));
    EXPECT_EQ(Companions::SlotStates[SlotSpeak], SlotStateActive);
}

TEST_F(RelayFixture, MailerRelayStartsTheUsersMailClientAndSendsNothing) {
    const int row = storeMail({});
    QTemporaryDir clientDir;
    // A name no other process of the machine has.
    const QString name = QStringLiteral("mc") + QDir(clientDir.path()).dirName().remove(QLatin1Char('.'));
    const QString exe = clientDir.path() + QLatin1Char('/') + name;
    QFile script(exe);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script creates "started" by a relative path, and the test looks for it in the client's
    // own folder. The relay must therefore start the client with that folder as its working
    // directory.
    script.write("#!/bin/sh\ntouch started\n");
    // Closed before it is run: the text has to be written out, and Linux refuses to execute a file
    // that is still open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const int mailer = mailers_.addRow(QStringLiteral("Client"));
    mailers_.setCell(mailer, MailerRow::kFolder, clientDir.path() + QLatin1Char('/'));
    mailers_.setCell(mailer, MailerRow::kExeName, name);
    mailers_.setCell(mailer, MailerRow::kMailerType, QStringLiteral("0"));
    // Matches the mailer id that storeMail gave the user, which is how this client is found for
    // the mail.
    mailers_.setCell(mailer, MailerRow::kMailerId, QStringLiteral("0001"));
    MainProgramHooks hooks = InstalledMainProgramHooks();
    hooks.mailUserLookup = [&](int direction, int r, Table&) { return direction == 0 && r == row ? 1 : 0; };
    InstallMainProgramHooks(hooks);

    Companions::TranRelay(QStringLiteral("Tran\tMe\t") + kMsid + QStringLiteral("\t0\t\t0\t\t\t\t\t0"));
    EXPECT_TRUE(EventWait::until([&] { return QFile::exists(clientDir.path() + QStringLiteral("/started")); }, 3000));
    // Begins at 1 because slot 0 is held by MainSide itself. None of the companions may have been
    // started for a mail client.
    for (int slot = 1; slot < kChannelSlotCount; ++slot) EXPECT_EQ(KivoMapActiveChk(slot), 0) << slot;
}

TEST_F(RelayFixture, OtherKindsAreDropped) {
    // A line kind the pop-up does take from the launcher is still not relayed for another
    // companion. The second call has the word alone, with no kind behind it.
    Companions::TranRelay(QStringLiteral("Tran\tPopUp\tx\t0"));
    Companions::TranRelay(QStringLiteral("Tran"));
    EventWait::pumpFor(300);
    for (int slot = 1; slot < kChannelSlotCount; ++slot) EXPECT_EQ(KivoMapActiveChk(slot), 0) << slot;
}

TEST_F(RelayFixture, SpeakRequestTellsAFileFromAText) {
    speechOn();
    const QString file = ProgramFolder() + QStringLiteral("WORK.txt");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // An empty file is enough, as the record carries its path and not its contents.
    f.close();
    Companions::SpeakReq(QStringLiteral("メールを読みます"));
    Companions::SpeakReq(file);
    ASSERT_TRUE(main_.waitReaderTook(2));
    // The plain text is sent with 1 after the empty field, the existing file with 0, and the order
    // of the requests is kept.
    EXPECT_EQ(main_.readerTook(), (QStringList{QStringLiteral("Speak\tメールを読みます\t0\t\t1\t\t\t\t\t0"),
                                                  QStringLiteral("Speak\t") + file + QStringLiteral("\t0\t\t0\t\t\t\t\t0")}));
}

TEST_F(RelayFixture, ViewRequestOfARowNeedsItsFile) {
    const int row = storeMail(QStringLiteral("CODE"));
    // The row is valid but its file does not exist in this folder, so nothing may be sent. Had it
    // been, it would be logged first and the comparison below would meet it instead of the second
    // request.
    Companions::MailViewReqRow(0, receive_, QStringLiteral("/nowhere/"), row, -1);
    Companions::MailViewReqRow(0, receive_, MailBoxPath(0), row, 3);
    ASSERT_TRUE(main_.waitTook(SlotMailH, 1));
    EventWait::pumpFor(200);
    // The 3 is the last argument of the request, and CODE comes from the user the row points to.
    EXPECT_EQ(main_.took(SlotMailH), QStringList{QStringLiteral("Mail\t") + MailBoxPath(0) + kMsid +
                                                QStringLiteral("\t3\tNormal@local\t1\tCODE\t\t\t\t0")});
}

TEST_F(RelayFixture, ReplyToAMissingOriginalBeepsAndSendsNothing) {
    int beeps = 0;
    MainProgramHooks hooks = InstalledMainProgramHooks();
    hooks.beep = [&] { ++beeps; };
    InstallMainProgramHooks(hooks);
    const int row = receive_.addRow(QStringLiteral("gone"));
    // No file of this name is created in the mailbox, so the row exists while its original does
    // not.
    receive_.setCell(row, MailRow::kMessageId, QStringLiteral("missing"));
    Companions::MailSendReqRow(0, 1, receive_, MailBoxPath(0), row, -1);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(KivoMapActiveChk(SlotMailS), 0);
    // With 2 as the first argument no original is needed: the empty folder leads to an empty path
    // field, the 2 follows it, and the composer is started without a further beep being asked for.
    Companions::MailSendReqRow(2, 0, receive_, QString(), 0, -1);
    ASSERT_TRUE(main_.waitComposerTook(1));
    EXPECT_EQ(main_.composerTook(), QStringList{QStringLiteral("Send\t\t2\tNormal@local\t0\t\t\t\t\t1")});
}

TEST_F(RelayFixture, PetLinesWriteTheirNumbersAsThePetReadsThem) {
    MainOptions::Current().packRule = AgeRules::Parse(QStringLiteral("130"));
    // Numbers that are not negative get a blank where the minus sign would stand: 2 becomes " 2"
    // while -1 stays "-1". The last number is the exception and is written as a bare 7.
    Companions::WandrelReq(2, -1, 0, 5, -3, QStringLiteral("BEAR"), QStringLiteral("/pets/bear/"), 7);
    ASSERT_TRUE(main_.waitPetTook(1));
    EXPECT_EQ(main_.petTook(), QStringList{QStringLiteral("Wandrel\t 2\t-1\t 0\t 5\t-3\tBEAR\t/pets/bear/\t7")});
}

TEST_F(RelayFixture, PopUpRequestNamesTheListAndThePackingRule) {
    QDir().mkpath(MailBoxPath(0));
    QFile index(TableFileName(0));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.close();
    // This list file does not exist, so the request is dropped. The next one names the index
    // created above and is the only one to arrive.
    Companions::PopUpReq(MailBoxPath(0), QStringLiteral("/no/such.ini"), 0, QString());
    Companions::PopUpReq(MailBoxPath(0), TableFileName(0), 0, QStringLiteral("x"));
    ASSERT_TRUE(main_.waitTook(SlotPopUp, 1));
    EventWait::pumpFor(200);
    EXPECT_EQ(main_.took(SlotPopUp), QStringList{QStringLiteral("PopUp\t") + TableFileName(0) + QLatin1Char('\t') +
                                                MailBoxPath(0) + QStringLiteral("\t1111\t0\t0\t1\t30\tx")});

    // The mail lists' columns: as stored by the mailbox window, and as a
    // loaded window shows them.
    struct ShownColumns : MailListColumnSource {
        Table* shownMailList() override { return nullptr; }
        // Only list kind 7 has a text here, and it differs from the saved "1011", so the record
        // shows which of the two sources was used.
        QString visibilityText(int listKind) override { return listKind == 7 ? QStringLiteral("0111") : QString(); }
        QString orderText(int) override { return {}; }
        void setVisibilityText(int, const QString&) override {}
    } shown;
    SettingsStore::SaveSetting(SettingsNames::kAppOstrel, QStringLiteral("TreeForm"), QStringLiteral("ツリーメール表示項目"),
                               QStringLiteral("1011"));
    // No column source is installed yet, so the saved setting decides. In the next request the
    // installed source goes before it, though the setting is still there.
    Companions::PopUpReq(MailBoxPath(0), TableFileName(0), 0, QStringLiteral("x"));
    SetMailListColumnSource(&shown);
    Companions::PopUpReq(MailBoxPath(0), TableFileName(0), 0, QStringLiteral("x"));
    // The source is a local object and is taken out again before any ASSERT can leave the test.
    SetMailListColumnSource(nullptr);
    ASSERT_TRUE(main_.waitTook(SlotPopUp, 3));
    const QStringList lines = main_.took(SlotPopUp);
    EXPECT_EQ(lines.value(1).section(QLatin1Char('\t'), 3, 3), QStringLiteral("1011"));
    EXPECT_EQ(lines.value(2).section(QLatin1Char('\t'), 3, 3), QStringLiteral("0111"));
}

}  // namespace
