// The viewer program itself, started as the main program starts it, on the
// real channel.
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/files/program_folder.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "maillib/mime/display_files.h"
#include "tests/maillib/companions/main_side.h"
#include "tests/support/peak_memory.h"
#include "tests/support/station_process.h"
#include "tests/support/station_waits.h"
#include "tests/support/thread_hold.h"
#include "tests/viewer/fixtures/long_text_mail.h"
#include "tests/viewer/fixtures/viewer_mails.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>

namespace {

using kivotest::MainSide;

const QString kActive = QStringLiteral("Active\t0001");
const QString kQuit = QStringLiteral("Quit\t0001");

QString MailLine(const QString& path) { return QStringLiteral("Mail\t%1\t0\tme@example.jp\t0\t\t\t\t\t0").arg(path); }

class ViewerProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(main_.holdsSlot());
        viewer_.keepStandardError();
        ASSERT_TRUE(viewer_.start(QStringLiteral("QOR_MailH")));
        ASSERT_TRUE(EventWait::until([&] { return main_.count(SlotMailH, kActive) == 1; }, kivotest::kRoadWaitMs))
            << viewer_.standardError().toStdString();
    }
    void fromMain(const QString& line) { ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, line, SlotMailH)); }
    QString storedMail() {
        const QString path = ProgramFolder() + QStringLiteral("受信/c0ffee");
        QDir().mkpath(ProgramFolder() + QStringLiteral("受信"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(viewertest::MakeMail({}));
        return path;
    }

    MainSide main_;
    kivotest::StationProcess viewer_;
};

TEST_F(ViewerProgram, ASecondStartOnlyAnnouncesAndTheFirstWaitsUntilQ) {
    EXPECT_EQ(kivotest::runStationProgram(QStringLiteral("QOR_MailH"), {}, 15000), 0);
    ASSERT_TRUE(EventWait::until([&] { return main_.count(SlotMailH, kActive) == 2; }, 5000));
    EventWait::pumpFor(600);
    EXPECT_TRUE(viewer_.running()) << "without a record the viewer waits";
    EXPECT_NE(KivoMapActiveChk(SlotMailH), 0);
    fromMain(QStringLiteral("Q"));
    ASSERT_TRUE(viewer_.waitForExit(10000));
    EXPECT_EQ(viewer_.exitCode(), 0);
    EXPECT_EQ(KivoMapActiveChk(SlotMailH), 0);
    EXPECT_EQ(main_.count(SlotMailH, kQuit), 0) << "no Quit after the main program's Q";
}

TEST_F(ViewerProgram, AStoredMailIsAcknowledgedAndShownUntilQ) {
    fromMain(MailLine(storedMail()));
    ASSERT_TRUE(EventWait::until([&] { return main_.count(SlotMailH, ChannelWord::Ack) == 1; }, 10000));
    fromMain(QStringLiteral("mail\tlower case is not the viewer's"));
    EventWait::pumpFor(600);
    EXPECT_EQ(main_.count(SlotMailH, ChannelWord::Ack), 1);
    EXPECT_TRUE(viewer_.running()) << "its window keeps it";
    fromMain(QStringLiteral("Q"));
    ASSERT_TRUE(viewer_.waitForExit(10000));
    EXPECT_FALSE(viewer_.crashed());
    EXPECT_EQ(viewer_.exitCode(), 0);
}

TEST_F(ViewerProgram, AMissingMailIsToldAndTheProgramEndsByItselfWithQuit) {
    fromMain(MailLine(ProgramFolder() + QStringLiteral("受信/gone")));
    ASSERT_TRUE(EventWait::until([&] { return main_.count(SlotMailH, ChannelWord::Ack) == 1; }, 10000));
    ASSERT_TRUE(viewer_.waitForExit(10000)) << "no window left: the tick ends it";
    EXPECT_EQ(viewer_.exitCode(), 0);
    EXPECT_TRUE(EventWait::until([&] { return main_.count(SlotMailH, kQuit) == 1; }, 5000));
    EXPECT_TRUE(viewer_.standardError().contains(QStringLiteral("メールファイルが見つかりません")))
        << viewer_.standardError().toStdString();
}

// A mail as long as the companions open, 64 MB of text, its opening held
// under way (the thread that decodes it held still once the mail's text file
// is made, before any text is in it): the viewer goes on taking the main
// program's lines, and "Q" ends it with the open given up, no display file
// left of the mail (an open run to its end leaves the mail's text there).
TEST_F(ViewerProgram, QWhileALongMailOpensEndsItAndGivesTheOpenUp) {
    const QString name = QStringLiteral("10f9");
    const QString path = ProgramFolder() + QStringLiteral("受信/") + name;
    QDir().mkpath(ProgramFolder() + QStringLiteral("受信"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_GT(file.write(viewertest::LongTextMail(MailEasyOutModule::kMostCompanionMailBytes)), 0);
    }
    const QString text = ProgramFolder() + QStringLiteral("WORK/") + name + QStringLiteral(".txt");
    QFile::remove(text);
    fromMain(MailLine(path));
    ASSERT_TRUE(EventWait::until([&] { return main_.count(SlotMailH, ChannelWord::Ack) == 1; }, 10000));
    ASSERT_TRUE(EventWait::until([&] { return QFileInfo::exists(text); }, kivotest::kRoadWaitMs))
        << "the opening did not begin";
    const pid_t opener = kivotest::ThreadHold::Find(viewer_.processId(), QStringLiteral("MailOpen"));
    ASSERT_NE(opener, 0) << "the viewer has no opening thread";
    kivotest::ThreadHold hold;
    if (!hold.hold(opener) && hold.refused())
        GTEST_SKIP() << "the system lets no test hold a program's thread: " << hold.why().toStdString();
    ASSERT_TRUE(hold.why().isEmpty()) << hold.why().toStdString();
    ASSERT_EQ(QFileInfo(text).size(), 0) << "the mail's text was written before its opening was held";
    // Two more mails, the second once the first has been shown a while.
    fromMain(MailLine(storedMail()));
    ASSERT_TRUE(EventWait::until([&] { return main_.count(SlotMailH, ChannelWord::Ack) == 2; }, 60000));
    EventWait::pumpFor(500);
    fromMain(MailLine(storedMail()));
    ASSERT_TRUE(EventWait::until([&] { return main_.count(SlotMailH, ChannelWord::Ack) == 3; }, 60000));
    fromMain(QStringLiteral("Q"));
    // The windows go and the slot is let go before the program waits for the
    // opening it gave up.
    ASSERT_TRUE(EventWait::until([] { return KivoMapActiveChk(SlotMailH) == 0; }, kivotest::kRoadWaitMs))
        << "Q was not taken";
    hold.release();
    ASSERT_TRUE(viewer_.waitForExit(60000));
    EXPECT_FALSE(viewer_.crashed());
    EXPECT_EQ(viewer_.exitCode(), 0);
    EXPECT_EQ(main_.count(SlotMailH, kQuit), 0);
    EXPECT_FALSE(QFileInfo::exists(text)) << "the long mail was opened to its end though Q came first";
    QFile::remove(path);
}

// A mail longer than the companions open, from just over the bound to a
// sparse gigabyte: the viewer reads none of it, tells the family in
// Japanese which mail and why, and ends by itself with Quit; its memory
// stays far below the mail's length. A mail within the bound opens as
// before (the tests above).
TEST(ViewerProgramBound, AMailLongerThanTheBoundIsToldAndNotRead) {
    struct Case {
        const char* name;
        qint64 length;
    };
    const Case cases[] = {
        {"a byte over the bound", MailEasyOutModule::kMostCompanionMailBytes + 1},
        {"a sparse gigabyte", qint64(1) << 30},
    };
    // Generous: the sanitizer keeps freed memory, and the bound itself is
    // 64 MB.
    constexpr qint64 kMemoryBoundMiB = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainSide main;
        ASSERT_TRUE(main.holdsSlot());
        kivotest::StationProcess viewer;
        viewer.keepStandardError();
        ASSERT_TRUE(viewer.start(QStringLiteral("QOR_MailH")));
        ASSERT_TRUE(EventWait::until([&] { return main.count(SlotMailH, kActive) == 1; }, kivotest::kRoadWaitMs));
        const QString path = ProgramFolder() + QStringLiteral("受信/big.eml");
        QDir().mkpath(ProgramFolder() + QStringLiteral("受信"));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_TRUE(file.resize(c.length));
        }
        ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, MailLine(path), SlotMailH));
        qint64 peak = 0;
        const bool ended = EventWait::until(
            [&] {
                peak = std::max(peak, kivotest::ProcessResidentMiB(viewer.processId()));
                return !viewer.running();
            },
            60000);
        ASSERT_TRUE(ended) << "no window left: the tick ends it";
        EXPECT_EQ(viewer.exitCode(), 0);
        EXPECT_TRUE(EventWait::until([&] { return main.count(SlotMailH, kQuit) == 1; }, 5000));
        EXPECT_TRUE(viewer.standardError().contains(QStringLiteral("メールが大きすぎるため開けません")))
            << viewer.standardError().toStdString();
        EXPECT_TRUE(viewer.standardError().contains(path));
        EXPECT_LT(peak, kMemoryBoundMiB);
        QFile::remove(path);
    }
}

// A mail file the family may not read, named itself or through a link: the
// viewer (run without root's rights over files) says so with the path and
// ends by itself with Quit, leaving no window standing empty.
TEST(ViewerProgramUnreadable, AnUnreadableMailIsToldWithItsPath) {
    const QString box = ProgramFolder() + QStringLiteral("受信/");
    const QString locked = ProgramFolder() + QStringLiteral("locked/");
    QDir().mkpath(box);
    QDir().mkpath(locked);
    const QByteArray mail = viewertest::MakeMail({});
    // A mail of mode 000.
    const QString closed = box + QStringLiteral("c105ed");
    {
        QFile file(closed);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(mail);
    }
    ASSERT_TRUE(QFile::setPermissions(closed, {}));
    // A link to a mail in a folder that may not be entered.
    {
        QFile file(locked + QStringLiteral("mail"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(mail);
    }
    const QString linked = box + QStringLiteral("11ced");
    ASSERT_TRUE(QFile::link(locked + QStringLiteral("mail"), linked));
    ASSERT_TRUE(QFile::setPermissions(locked, {}));
    // The test's folder goes at its end, whoever runs it.
    const auto reopen = qScopeGuard([&] {
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    if (kivotest::StationProcess::ReadableWithoutFileRights(closed))
        GTEST_SKIP() << "a program here reads a file of mode 000 whatever its rights";

    for (const QString& path : {closed, linked}) {
        SCOPED_TRACE(path.toStdString());
        MainSide main;
        ASSERT_TRUE(main.holdsSlot());
        kivotest::StationProcess viewer;
        viewer.keepStandardError();
        viewer.withoutFileRights();
        ASSERT_TRUE(viewer.start(QStringLiteral("QOR_MailH")));
        ASSERT_TRUE(EventWait::until([&] { return main.count(SlotMailH, kActive) == 1; }, kivotest::kRoadWaitMs))
            << viewer.standardError().toStdString();
        ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, MailLine(path), SlotMailH));
        ASSERT_TRUE(viewer.waitForExit(20000)) << "a window stays open without its mail";
        EXPECT_EQ(viewer.exitCode(), 0);
        EXPECT_TRUE(EventWait::until([&] { return main.count(SlotMailH, kQuit) == 1; }, 5000));
        const QString told = viewer.standardError();
        EXPECT_TRUE(told.contains(QStringLiteral("メールファイルを読む権限がありません。"))) << told.toStdString();
        EXPECT_TRUE(told.contains(path)) << told.toStdString();
    }
}

}  // namespace
