// The viewer program itself, started as the main program starts it, on the
// real channel.
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/files/program_folder.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "tests/maillib/companions/main_side.h"
#include "tests/support/station_process.h"
#include "tests/viewer/fixtures/viewer_mails.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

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
        ASSERT_TRUE(EventWait::until([&] { return main_.count(SlotMailH, kActive) == 1; }, 15000))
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

}  // namespace
