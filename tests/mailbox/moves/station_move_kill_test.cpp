// kill -9 of the real KivoMail while it moves 1,000 mails as the viewer's
// user asks ("Command\tMOVE" to 受信済, "Command\tDEL" to 削除, one mail a
// line on the channel): afterwards every mail's bytes lie in a box folder.
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "maillib/regist/mail_file_regist.h"
#include "tests/mailbox/moves/move_station.h"
#include "tests/proxy/receive/receive_road_fixture.h"

#include <array>

namespace {

using namespace receiveroad;

constexpr int kStationMails = 1000;
constexpr int kKilledAt = 500;

class StationMoveKill : public ReceiveRoadTest {
protected:
    StationMoveKill() { withDovecot = false; }

    // The mails registered once through the registration, their files and
    // index kept aside; copied into the station's 受信 for each case. The box
    // folders' names kept.
    void Prepare() {
        if (ids.isEmpty()) {
            kivotest::StationBoxes boxes;
            ids = kivotest::RegisterReceivedMails(boxes, kStationMails);
            const QDir root(boxes.folder().path());
            for (int box = 0; box <= MailBoxes::kLastMail; ++box)
                boxFolders[size_t(box)] = root.relativeFilePath(MailBoxPath(box));
            ASSERT_TRUE(LVBaseModule::SaveTableFile(boxes.box(0), TableFileName(0), 1, -1));
            const QString receive = MailBoxPath(0);
            for (const QString& name : QDir(receive).entryList(QDir::Files))
                ASSERT_TRUE(QFile::copy(receive + name, registered.filePath(name)));
        }
        for (int box = 0; box <= MailBoxes::kLastMail; ++box)
            ASSERT_TRUE(QDir().mkpath(folder.file(boxFolders[size_t(box)])));
        for (const QString& name : QDir(registered.path()).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(registered.filePath(name), folder.file(boxFolders[0] + QLatin1Char('/') + name)));
    }

    // The digests of the files of every box folder but the index files.
    QSet<QByteArray> MailDigests() const {
        QSet<QByteArray> digests;
        for (const QString& box : boxFolders)
            for (const QString& name : QDir(folder.file(box)).entryList(QDir::Files))
                if (!name.endsWith(QStringLiteral(".inf"))) digests.insert(Sha(folder.get(box + QLatin1Char('/') + name)));
        return digests;
    }
    int FilesIn(int box) const { return int(QDir(folder.file(boxFolders[size_t(box)])).entryList(QDir::Files).size()); }

    std::array<QString, MailBoxes::kLastMail + 1> boxFolders;
    QTemporaryDir registered;
    QStringList ids;
};

TEST_F(StationMoveKill, AKilledMoveOrDeleteLeavesEveryMailInABoxFolder) {
    struct Case {
        const char* verb;
        int target;
    } const cases[] = {{"MOVE", MailBoxes::kReceived}, {"DEL", MailBoxes::kDeleted}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.verb);
        for (const QString& box : boxFolders)
            if (!box.isEmpty()) QDir(folder.file(box)).removeRecursively();
        Prepare();
        const QSet<QByteArray> before = MailDigests();
        ASSERT_EQ(before.size(), kStationMails);
        // With an account the program starts without asking for its first one.
        Accounts();
        ASSERT_TRUE(Start());
        const int already = FilesIn(c.target);
        // One line a mail, each sent once the former was carried out.
        for (int i = 0; i < kKilledAt; ++i) {
            QOR_Module::ChannelDataSet(SlotMailH, QStringLiteral("Command\t%1\t").arg(QLatin1String(c.verb)) + ids[i],
                                       SlotMain);
            ASSERT_TRUE(EventWait::until([&] { return FilesIn(c.target) >= already + i + 1; }, 10000)) << i;
        }
        // The rest goes out at once; the program dies among them.
        for (int i = kKilledAt; i < kStationMails; ++i)
            QOR_Module::ChannelDataSet(SlotMailH, QStringLiteral("Command\t%1\t").arg(QLatin1String(c.verb)) + ids[i],
                                       SlotMain);
        station.kill();
        QOR_Module::ChannelDataSet(SlotMain, ChannelWord::Quit, SlotSock);
        ASSERT_TRUE(EventWait::until([] { return KivoMapActiveChk(SlotSock) == 0; }, 20000));
        const QSet<QByteArray> after = MailDigests();
        EXPECT_TRUE(after.contains(before)) << (before - after).size() << " mails lost";
        EXPECT_GE(FilesIn(c.target), already + kKilledAt);
        // Each line takes the program some milliseconds: the kill came before the last.
        EXPECT_LT(FilesIn(c.target), already + kStationMails) << "killed in the middle";
    }
}

}  // namespace
