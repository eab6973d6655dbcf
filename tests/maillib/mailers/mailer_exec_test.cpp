// Running mail clients: the process list, the window list, and starting the
// client of a mail-client row, with real processes standing in for clients.
#include "maillib/mailers/mailer_exec.h"
#include "maillib/mailers/mailer_find.h"

#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "maillib/headers/known_mailers.h"
#include "foundation/settings/settings_store.h"
#include "platform/cp932.h"
#include "platform/event_wait.h"
#include "platform/x11_windows.h"
#include "tests/maillib/companions/main_side.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

class MailerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        AllDEF::SetTableColumns(TableKinds::kMailer, mailers_);
        RegisterTable(MailBoxes::kMailers, &mailers_);
        // A name of this test's own, so that clients of tests running beside
        // it are never taken for ours.
        name_ = QStringLiteral("mc") + QDir(dir_.path()).dirName().remove(QLatin1Char('.'));
        // Saved before any test calls knownMailers, which overwrites these rows in place.
        savedKnown_ = MailBaseModule::KnownMailerTable;
        savedCount_ = MailBaseModule::KnownMailerCount;
        MainProgramHooks hooks;
        // The hooks capture this fixture, so TearDown must replace them before it is destroyed.
        hooks.beep = [this] { ++beeps_; };
        hooks.msgOk = [this](const QString& text, int) { messages_.append(text); };
        // Each question is recorded like a message and answered with answer_, so the order of
        // texts in messages_ is the order in which they were shown.
        hooks.msgYesNo = [this](const QString& text, int, int) {
            messages_.append(text);
            return answer_;
        };
        InstallMainProgramHooks(hooks);
    }
    void TearDown() override {
        // The clients run from files inside dir_, so they are ended and waited for before that
        // folder is removed with the fixture.
        for (QProcess* p : running_) {
            p->kill();
            p->waitForFinished(5000);
            delete p;
        }
        // The registry was given the address of mailers_, which is about to be destroyed.
        RegisterTable(MailBoxes::kMailers, nullptr);
        InstallMainProgramHooks({});
        X11Windows::SetWindowSource(std::nullopt);
        MailBaseModule::KnownMailerTable = savedKnown_;
        MailBaseModule::KnownMailerCount = savedCount_;
    }

    // Asking for a folder also creates it, and the path ends in a slash so that callers can append
    // a file name directly. Expected paths in the tests rely on that slash.
    QString folder(const QString& sub) const {
        const QString path = dir_.path() + QLatin1Char('/') + sub + QLatin1Char('/');
        QDir().mkpath(path);
        return path;
    }
    // A client that keeps running: a copy of sleep under the test's name.
    void runClient(const QString& sub) {
        // A real copy of the program is used so that the running process has a path and a name of
        // its own, which MailerProcessFind is expected to report.
        const QString exe = folder(sub) + name_;
        ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), exe));
        auto* p = new QProcess;
        // Sixty seconds outlast the longest wait in these tests; TearDown ends the process
        // earlier.
        p->start(exe, {QStringLiteral("60")});
        ASSERT_TRUE(p->waitForStarted(5000));
        running_.push_back(p);
    }
    // A client that only leaves a mark in its start folder.
    void putStartingClient(const QString& sub) {
        const QString exe = folder(sub) + name_;
        QFile f(exe);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The mark has a relative name, so it appears in the folder the client was started in.
        // Finding it there proves both the start and the working folder.
        f.write("#!/bin/sh\ntouch started\n");
        // Closing writes the buffered script out, and Linux refuses to execute a file that is
        // still open for writing.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The client starts on its own time, so the mark is waited for, up to three seconds. A test
    // that expects no start therefore spends that time too.
    bool started(const QString& sub) const {
        return EventWait::until([&] { return QFile::exists(folder(sub) + QStringLiteral("started")); }, 3000);
    }
    // Adds a client row and returns its number, which is what MailerExec takes. The id is that
    // number padded to four digits, so row 1 gets "0001". The folder is created, but no client is
    // put into it.
    int addMailer(const QString& nick, const QString& sub, int type = 0, int pexo = 0) {
        const int row = mailers_.addRow(nick);
        mailers_.setCell(row, MailerRow::kFolder, folder(sub));
        mailers_.setCell(row, MailerRow::kExeName, name_);
        mailers_.setCell(row, MailerRow::kMailerType, QString::number(type));
        mailers_.setCell(row, MailerRow::kMailerId, QStringLiteral("%1").arg(row, 4, 10, QLatin1Char('0')));
        mailers_.setCell(row, MailerRow::kPetKind, QStringLiteral("BEAR"));
        mailers_.setCell(row, MailerRow::kPexo, QString::number(pexo));
        return row;
    }
    // Rows are written from the start of the shared table, so at most kKnownMailerRows may be
    // given. Rows after the new count keep their old contents.
    void knownMailers(const std::vector<MailBaseModule::KnownMailerRow>& rows) {
        for (size_t i = 0; i < rows.size(); ++i) MailBaseModule::KnownMailerTable[i] = rows[i];
        MailBaseModule::KnownMailerCount = int(rows.size());
    }
    // The list is captured by value because the source is called after this function has returned.
    // Its exists answers true for any window, so a window given here never closes.
    static void windows(const std::vector<X11Windows::TopWindow>& list) {
        X11Windows::SetWindowSource([list] {
            X11Windows::WindowList w;
            w.windows = list;
            w.exists = [](quint64) { return true; };
            return w;
        });
    }

    QTemporaryDir dir_;
    Table mailers_;
    QString name_;
    std::vector<QProcess*> running_;
    int beeps_ = 0;
    // 7 is the answer No and 6 is Yes; No is the default, so a test that wants the other client
    // closed has to say so.
    int answer_ = 7;
    QStringList messages_;
    std::array<MailBaseModule::KnownMailerRow, MailBaseModule::kKnownMailerRows> savedKnown_;
    int savedCount_ = 0;
};

// Table rows count from 1, so row 0 names no client.
TEST_F(MailerFixture, RowZeroBeepsAndStartsNothing) {
    EXPECT_EQ(MailModule::MailerExec(0, 0), 0);
    EXPECT_EQ(beeps_, 1);
}

// MailerExec returns -1 when it has started the client or handed the start on, and 0 when it has
// not.
TEST_F(MailerFixture, ClientThatIsNotRunningStartsInItsFolder) {
    putStartingClient(QStringLiteral("a"));
    const int row = addMailer(QStringLiteral("Mine"), QStringLiteral("a"));
    EXPECT_EQ(MailModule::MailerExec(0, row), -1);
    EXPECT_TRUE(started(QStringLiteral("a")));
}

// The running process has both the file name and the folder of the row, so no question is asked
// and no second copy is started. The result is 0 although nothing went wrong.
TEST_F(MailerFixture, SameClientAlreadyRunningIsOnlyBroughtForward) {
    runClient(QStringLiteral("a"));
    const int row = addMailer(QStringLiteral("Mine"), QStringLiteral("a"));
    MailerRecord found;
    ASSERT_EQ(MailModule::MailerProcessFind(0, name_, found), -1);
    EXPECT_EQ(found.ProcessPath, folder(QStringLiteral("a")) + name_);
    EXPECT_EQ(MailModule::MailerExec(0, row), 0);
    EXPECT_TRUE(messages_.isEmpty());
}

// The running copy has the right file name but lies in folder b, which no row names. There is no
// nickname to ask about, so the user is told to register it and the wanted client stays unstarted.
TEST_F(MailerFixture, CopyFromAnUnregisteredFolderAsksToRegisterIt) {
    runClient(QStringLiteral("b"));
    const int row = addMailer(QStringLiteral("Mine"), QStringLiteral("a"));
    EXPECT_EQ(MailModule::MailerExec(0, row), 0);
    EXPECT_EQ(messages_, QStringList{QStringLiteral("現在実行中のメーラーを登録してください！")});
}

// Here folder b does have a row, so the question names its nickname, "Other". One message and no
// start mark show that No ends the matter there.
TEST_F(MailerFixture, AnsweringNoToTheCloseQuestionStartsNothing) {
    runClient(QStringLiteral("b"));
    putStartingClient(QStringLiteral("a"));
    const int row = addMailer(QStringLiteral("Mine"), QStringLiteral("a"));
    addMailer(QStringLiteral("Other"), QStringLiteral("b"));
    answer_ = 7;
    EXPECT_EQ(MailModule::MailerExec(0, row), 0);
    EXPECT_EQ(messages_, QStringList{QStringLiteral("[Other]を終を強制終了しますか？")});
    EXPECT_FALSE(started(QStringLiteral("a")));
}

// The question is answered Yes, but the window of the other copy never goes away. MailerExec must
// then give up, report it in a second message and leave the wanted client unstarted.
TEST_F(MailerFixture, OtherCopyWhoseWindowStaysEndsTheWaitAfterTenSeconds) {
    runClient(QStringLiteral("b"));
    putStartingClient(QStringLiteral("a"));
    const int row = addMailer(QStringLiteral("Mine"), QStringLiteral("a"));
    addMailer(QStringLiteral("Other"), QStringLiteral("b"));
    // The title begins with the nickname of the other row. The next test is set up alike but
    // without this window, and there the client does start.
    windows({{7, 0, QStringLiteral("Other - 受信トレイ"), true}});
    answer_ = 6;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(MailModule::MailerExec(1, row), 0);
    // The 100 ms of slack allow for timers that fire a little early.
    EXPECT_GE(clock.elapsed(), MailModule::kMailerCloseWaitMs - 100);
    ASSERT_EQ(messages_.size(), 2);
    EXPECT_EQ(messages_[1], QStringLiteral("[Other]が終了しませんでした。"));
    EXPECT_FALSE(started(QStringLiteral("a")));
}

// With no window to wait for, a Yes is enough: the wanted client starts even though the other copy
// was running.
TEST_F(MailerFixture, OtherCopyWithoutAWindowLetsTheClientStart) {
    runClient(QStringLiteral("b"));
    putStartingClient(QStringLiteral("a"));
    const int row = addMailer(QStringLiteral("Mine"), QStringLiteral("a"));
    addMailer(QStringLiteral("Other"), QStringLiteral("b"));
    answer_ = 6;
    EXPECT_EQ(MailModule::MailerExec(0, row), -1);
    EXPECT_TRUE(started(QStringLiteral("a")));
}

TEST_F(MailerFixture, PostPetWithPetsGoesThroughThePetSwitcher) {
    // The pet switcher knows the client and one pet, asleep in its folder.
    putStartingClient(QStringLiteral("p"));
    const QString program = folder(QStringLiteral("p")) + name_;
    // The switcher learns from this setting which program to start, here the script that leaves
    // the mark.
    ASSERT_TRUE(SettingsStore::SaveSetting(QStringLiteral("Mopsel"), QStringLiteral("PexoForm"),
                                           QStringLiteral("ペット実行"), program));
    const QString petFolder = folder(QStringLiteral("p/ペットの部屋/ミミ"));
    // A pet is asleep while its settings file lies in its own folder; waking it moves the file
    // next to the client. The content "mimi" lets the test recognise the file afterwards.
    QFile settings(petFolder + QStringLiteral("PostPet設定.ppc"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("mimi");
    settings.close();
    QFile list(folder(QStringLiteral("p/ペットの部屋")) + QStringLiteral("Pexo.ini"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // One line per pet, in Shift-JIS with quoted fields: name, kind, folder and an empty last
    // field. The name must equal the one in brackets in the nickname used below.
    list.write(Cp932::encode(QStringLiteral("\"ミミ\",\"BEAR\",\"") + petFolder + QStringLiteral("\",\"\"\r\n")));
    list.close();

    kivotest::MainSide main;
    // The switcher answers over this slot, so the test has to hold it before the first MailerExec,
    // or there would be no answer to count.
    ASSERT_TRUE(main.holdsSlot());
    // A client whose nickname names no pet: the switcher answers and wakes nothing.
    const int other = addMailer(QStringLiteral("ぽすぺ"), QStringLiteral("p"), 1, 1);
    // The result is -1 even though no pet wakes, because the request did reach the switcher.
    EXPECT_EQ(MailModule::MailerExec(0, other), -1);
    // The answer is awaited first; only then does a missing start mark mean that nothing was
    // woken.
    ASSERT_TRUE(EventWait::until([&] { return main.count(SlotMopsel, ChannelWord::Ack) >= 1; }, 15000));
    EXPECT_FALSE(QFile::exists(folder(QStringLiteral("p")) + QStringLiteral("started")));

    const int row = addMailer(QStringLiteral("ぽすぺ（ミミ）"), QStringLiteral("p"), 1, 1);
    EXPECT_EQ(MailModule::MailerExec(0, row), -1);
    // The count runs on from the first request, so the second answer makes it 2.
    ASSERT_TRUE(EventWait::until([&] { return main.count(SlotMopsel, ChannelWord::Ack) >= 2; }, 15000));
    EXPECT_TRUE(started(QStringLiteral("p"))) << "the pet woke and its PostPet started";
    QFile awake(folder(QStringLiteral("p")) + QStringLiteral("PostPet設定.ppc"));
    ASSERT_TRUE(awake.open(QIODevice::ReadOnly));
    // The file has to be moved, not copied: it is in the client's folder with its content and gone
    // from the pet's folder.
    EXPECT_EQ(awake.readAll(), "mimi");
    EXPECT_FALSE(QFile::exists(petFolder + QStringLiteral("PostPet設定.ppc")));
}

TEST_F(MailerFixture, WindowSearchReportsTheLastUnregisteredClientWindow) {
    knownMailers({{QStringLiteral("0"), QStringLiteral("msimn.exe"), QStringLiteral("Outlook Express")},
                  {QStringLiteral("1"), QStringLiteral("PostPet.exe"), QStringLiteral("PostPet")}});
    MailerRecord record;
    EXPECT_EQ(MailModule::MailerWindowFind(0, record), 0) << "no windows (offscreen): nothing found";
    // Windows 1 and 2 both match a known title, and the later one wins. Window 3 matches too, but
    // its last field is false and it is passed over.
    windows({{1, 0, QStringLiteral("受信トレイ - Outlook Express"), true},
             {2, 0, QStringLiteral("PostPet  ぽすぺ"), true},
             {3, 0, QStringLiteral("Outlook Express"), false}});
    ASSERT_EQ(MailModule::MailerWindowFind(0, record), -1);
    EXPECT_EQ(record.MailType, 1);
    EXPECT_EQ(record.ExeName, QStringLiteral("PostPet*.exe"));
    EXPECT_EQ(record.Title, QStringLiteral("PostPet  ぽすぺ"));

    // A nickname equal to the window title counts as registered, so window 2 drops out and the
    // search falls back to window 1.
    mailers_.addRow(QStringLiteral("PostPet  ぽすぺ"));
    ASSERT_EQ(MailModule::MailerWindowFind(0, record), -1);
    EXPECT_EQ(record.MailType, 0);
    EXPECT_EQ(record.TableIndex, 0);
    EXPECT_EQ(record.ExeName, QStringLiteral("msimn.exe"));
    EXPECT_EQ(record.Title, QStringLiteral("受信トレイ - Outlook Express"));
}

// An empty program name searches the running processes for any known client. The record is filled
// from the path of the process, and the title stays empty as no window is involved.
TEST_F(MailerFixture, ProcessSearchOffersAKnownClientUntilItIsRegistered) {
    knownMailers({{QStringLiteral("0"), name_, QStringLiteral("no such title")}});
    runClient(QStringLiteral("b"));
    MailerRecord record;
    ASSERT_EQ(MailModule::MailerProcessFind(0, QString(), record), -1);
    EXPECT_EQ(record.FullPath, folder(QStringLiteral("b")) + name_);
    EXPECT_EQ(record.Folder, folder(QStringLiteral("b")));
    EXPECT_EQ(record.ExeName, name_);
    EXPECT_EQ(record.Title, QString());

    // The row has no nickname, so it is the folder and file name that mark the client as
    // registered.
    addMailer(QString(), QStringLiteral("b"));
    MailerRecord again;
    EXPECT_EQ(MailModule::MailerProcessFind(0, QString(), again), 0);
}

// The whole file name has to match, ignoring case. A longer name that begins with "evolution" does
// not count, nor does a folder of that name in the path, while "/usr/bin/Evolution" does.
TEST_F(MailerFixture, AKnownClientIsItsOwnFileNotAHelperNamedLikeIt) {
    knownMailers({{QStringLiteral("0"), QStringLiteral("evolution"), QStringLiteral("Evolution")}});
    MailerRecord record;
    for (const char* helper : {"/usr/libexec/evolution-source-registry", "/usr/libexec/evolution/evolution-alarm-notify",
                               "/opt/evolution2"})
        EXPECT_EQ(MailModule::MailerInfMatch(0, QString::fromLatin1(helper), record), 0) << helper;
    ASSERT_EQ(MailModule::MailerInfMatch(0, QStringLiteral("/usr/bin/Evolution"), record), -1);
    EXPECT_EQ(record.Folder, QStringLiteral("/usr/bin/"));
}

TEST_F(MailerFixture, BareExecutableNameIsFoundOnThePath) {
    knownMailers({{QStringLiteral("0"), name_, QStringLiteral("no such title")}});
    putStartingClient(QStringLiteral("bin"));
    kivotest::ScopedEnvironment path("PATH");
    // The slash that folder() adds is cut off, so that the path found has a single slash before
    // the file name and equals the expected text.
    path.set(folder(QStringLiteral("bin")).chopped(1) + QStringLiteral(":/usr/bin:/bin"));
    EXPECT_EQ(MailModule::AppPathGet(name_), folder(QStringLiteral("bin")) + name_);
    EXPECT_EQ(MailModule::AppPathGet(QStringLiteral("no-such-program-here")), QString());
    MailerRecord record;
    // A name without a folder is looked up on the PATH first, so the record holds the full path
    // and the folder, again with its closing slash.
    ASSERT_EQ(MailModule::MailerInfMatch(0, name_, record), -1);
    EXPECT_EQ(record.FullPath, folder(QStringLiteral("bin")) + name_);
    EXPECT_EQ(record.Folder, folder(QStringLiteral("bin")));
}

}  // namespace
