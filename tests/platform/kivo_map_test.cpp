// The message service: delivery, waiting lines, slot holding, the private
// folder, strangers, and a holder that is killed.
#include "platform/cp932.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "platform/kivo_map_folder.h"
#include "platform/kivo_map_frame.h"
#include "tests/support/station_process.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

struct Received {
    int sender;
    QByteArray bytes;
};

// A holder of one slot that takes every line at its key-down, as the
// programs do.
class Listener {
public:
    explicit Listener(int slot) : slot_(slot) {
        QObject::connect(&window_, &KivoMapWindow::keyDown, [this](int keyCode) {
            keyCodes.push_back(keyCode);
            if (!takeAtKeyDown) return;
            int sender = -1;
            const int size = KivoMapDataGet(keyCode, &sender, nullptr);
            QByteArray bytes(size, '\0');
            KivoMapDataGet(keyCode, &sender, bytes.data());
            lines.push_back({sender, bytes});
        });
        QObject::connect(&window_, &KivoMapWindow::logArrived,
                         [this](int sender, const QByteArray& b) { logs.push_back({sender, b}); });
        held = KivoMapCreate() && KivoMapUseSet(slot, &window_);
    }
    ~Listener() { KivoMapClose(slot_); }

    bool waitFor(size_t count) {
        return EventWait::until([&] { return lines.size() >= count; }, 10000);
    }

    KivoMapWindow window_;
    int slot_;
    bool held = false;
    bool takeAtKeyDown = true;
    std::vector<int> keyCodes;
    std::vector<Received> lines;
    std::vector<Received> logs;
};

class KivoMapTest : public ::testing::Test {
protected:
    kivotest::TempProgramFolder folder;
};

TEST_F(KivoMapTest, LinesArriveInOrderWithTheirBytesAndSender) {
    Listener five(5);
    ASSERT_TRUE(five.held);
    QByteArray binary("a\0b\tc\x81\x5c\xff", 8);
    QByteArray big(1 << 20, 'x');
    ASSERT_TRUE(KivoMapDataSet(0, "Mail\tC:/x", 5));
    ASSERT_TRUE(KivoMapDataSet(3, binary, 5));
    ASSERT_TRUE(KivoMapDataSet(0, big, 5));
    ASSERT_TRUE(five.waitFor(3));
    EXPECT_EQ(five.lines[0].sender, 0);
    EXPECT_EQ(five.lines[0].bytes, QByteArray("Mail\tC:/x"));
    EXPECT_EQ(five.lines[1].sender, 3);
    EXPECT_EQ(five.lines[1].bytes, binary);
    EXPECT_EQ(five.lines[2].bytes, big);
    EXPECT_EQ(five.keyCodes, (std::vector<int>{0, 3, 0}));
}

TEST_F(KivoMapTest, SeveralLinesWaitUntilTakenBySenderKey) {
    Listener five(5);
    five.takeAtKeyDown = false;
    ASSERT_TRUE(KivoMapDataSet(0, "first", 5));
    ASSERT_TRUE(KivoMapDataSet(3, "engine", 5));
    ASSERT_TRUE(KivoMapDataSet(0, "second", 5));
    ASSERT_TRUE(EventWait::until([&] { return five.keyCodes.size() == 3; }, 10000));

    int sender = -1;
    char buffer[16];
    EXPECT_EQ(KivoMapDataGet(0, &sender, nullptr), 5);
    EXPECT_EQ(KivoMapDataGet(0, &sender, buffer), 5);
    EXPECT_EQ(QByteArray(buffer, 5), "first");
    EXPECT_EQ(sender, 0);
    EXPECT_EQ(KivoMapDataGet(3, &sender, buffer), 6);
    EXPECT_EQ(sender, 3);
    EXPECT_EQ(KivoMapDataGet(0, &sender, buffer), 6);
    EXPECT_EQ(QByteArray(buffer, 6), "second");
    EXPECT_EQ(KivoMapDataGet(0, &sender, nullptr), 0);
}

TEST_F(KivoMapTest, ProcessHoldingTwoSlotsTakesEachLineAtItsOwnSlot) {
    Listener four(4);
    Listener five(5);
    four.takeAtKeyDown = false;
    ASSERT_TRUE(KivoMapDataSet(0, "to four", 4));
    ASSERT_TRUE(EventWait::until([&] { return four.keyCodes.size() == 1; }, 10000));
    ASSERT_TRUE(KivoMapDataSet(0, "to five", 5));
    ASSERT_TRUE(five.waitFor(1));
    EXPECT_EQ(five.lines[0].bytes, "to five");
    char buffer[16];
    int sender = -1;
    ASSERT_EQ(KivoMapDataGet(0, &sender, buffer), 7);
    EXPECT_EQ(QByteArray(buffer, 7), "to four");
}

TEST_F(KivoMapTest, LogFramesAreNotChannelLines) {
    Listener zero(0);
    ASSERT_TRUE(KivoMapLogSet(3, "7\t-3\t12:00:00.000->[1]:x", 0));
    ASSERT_TRUE(KivoMapDataSet(3, "RES", 0));
    ASSERT_TRUE(zero.waitFor(1));
    ASSERT_EQ(zero.logs.size(), 1u);
    EXPECT_EQ(zero.logs[0].sender, 3);
    EXPECT_EQ(zero.logs[0].bytes, QByteArray("7\t-3\t12:00:00.000->[1]:x"));
    EXPECT_EQ(zero.keyCodes, std::vector<int>{3});
}

TEST_F(KivoMapTest, SlotIsHeldOnceAndFreedByClose) {
    {
        Listener first(4);
        ASSERT_TRUE(first.held);
        EXPECT_TRUE(KivoMapActiveChk(4));
        KivoMapWindow other;
        EXPECT_FALSE(KivoMapUseSet(4, &other));
        EXPECT_FALSE(KivoMapDataSet(0, "", 4)) << "an empty line is never sent";
    }
    EXPECT_FALSE(KivoMapActiveChk(4));
    EXPECT_FALSE(KivoMapDataSet(0, "to nobody", 4));
    Listener again(4);
    EXPECT_TRUE(again.held);
    ASSERT_TRUE(KivoMapDataSet(0, "after a new holder", 4));
    EXPECT_TRUE(again.waitFor(1));
}

// A program checking the slot holds its lock for a moment; a holder that
// starts meanwhile still gets the slot.
TEST_F(KivoMapTest, SlotCheckThatIsHeldUpDoesNotRefuseTheHolder) {
    ASSERT_TRUE(KivoMapCreate());
    const QByteArray lock = QFile::encodeName(KivoMapFolder::lockPath(KivoMapFolder::current(), 6));
    const int checker = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(checker, 0);
    ASSERT_EQ(::flock(checker, LOCK_SH), 0);
    std::thread done([checker] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ::close(checker);
    });
    KivoMapWindow window;
    EXPECT_TRUE(KivoMapUseSet(6, &window));
    done.join();
    KivoMapClose(6);
}

TEST_F(KivoMapTest, ChannelFolderIsPrivateToTheUser) {
    ASSERT_TRUE(KivoMapCreate());
    const QString dir = KivoMapFolder::current();
    for (const QString& path : {KivoMapFolder::base(), dir}) {
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << path.toStdString();
        EXPECT_EQ(st.st_uid, ::getuid());
    }
    ::chmod(QFile::encodeName(dir).constData(), 0755);
    EXPECT_TRUE(KivoMapFolder::isPrivate(dir)) << "our own loose folder is closed again";
    struct stat st {};
    ::lstat(QFile::encodeName(dir).constData(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    const QString link = folder.file(QStringLiteral("link"));
    ASSERT_EQ(::symlink(QFile::encodeName(dir).constData(), QFile::encodeName(link).constData()), 0);
    EXPECT_FALSE(KivoMapFolder::isPrivate(link)) << "a link is not a folder of ours";
}

TEST_F(KivoMapTest, TwoProgramFoldersNeverMeet) {
    Listener five(5);
    ASSERT_TRUE(five.held);
    kivotest::TempProgramFolder otherStation;
    EXPECT_FALSE(KivoMapActiveChk(5));
    EXPECT_FALSE(KivoMapDataSet(0, "wrong station", 5));
}

// Keeps the warnings logged while it lives.
class WarningLog {
public:
    WarningLog() { previous_ = qInstallMessageHandler(&WarningLog::take); }
    ~WarningLog() {
        qInstallMessageHandler(previous_);
        lines().clear();
    }
    static QStringList& lines() {
        static QStringList l;
        return l;
    }

private:
    static void take(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg) lines() << text;
    }
    QtMessageHandler previous_ = nullptr;
};

TEST_F(KivoMapTest, MessageOfAnotherUserNeverReachesTheWindowAndIsLogged) {
    Listener five(5);
    WarningLog warnings;
    KivoMapTrustUidForTest(::getuid() + 1);
    EXPECT_TRUE(KivoMapDataSet(0, "from a stranger", 5));
    const bool logged = EventWait::until(
        [] { return !WarningLog::lines().filter(QStringLiteral("dropped")).isEmpty(); }, 10000);
    KivoMapTrustUidForTest(::getuid());
    EXPECT_TRUE(logged);
    EXPECT_TRUE(five.keyCodes.empty());
    ASSERT_TRUE(KivoMapDataSet(0, "from us", 5));
    ASSERT_TRUE(five.waitFor(1));
    EXPECT_EQ(five.lines[0].bytes, "from us");
}

TEST_F(KivoMapTest, FrameFromOutsideTheSlotsIsDropped) {
    Listener five(5);
    ASSERT_TRUE(five.held);
    WarningLog warnings;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(KivoMapFolder::socketPath(KivoMapFolder::current(), 5));
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    const QByteArray frames = KivoMapFrame::header(KivoMapFrame::Line, 200, 3) + "bad" +
                              KivoMapFrame::header(KivoMapFrame::Line, 2, 4) + "good";
    ASSERT_EQ(::write(fd, frames.constData(), size_t(frames.size())), frames.size());
    EXPECT_TRUE(five.waitFor(1));
    ::close(fd);
    EXPECT_EQ(five.keyCodes, std::vector<int>{2});
    EXPECT_EQ(five.lines[0].bytes, "good");
    EXPECT_FALSE(WarningLog::lines().filter(QStringLiteral("dropped")).isEmpty());
}

// A handler that waits (pumping events) while more lines of the same sender
// come in still takes them in the order they were sent.
TEST_F(KivoMapTest, LinesOfOneSenderKeepTheirOrderWhenAHandlerWaits) {
    KivoMapWindow window;
    ASSERT_TRUE(KivoMapCreate() && KivoMapUseSet(5, &window));
    QList<QByteArray> taken;
    QObject::connect(&window, &KivoMapWindow::keyDown, [&](int keyCode) {
        int sender = -1;
        QByteArray bytes(KivoMapDataGet(keyCode, &sender, nullptr), '\0');
        KivoMapDataGet(keyCode, &sender, bytes.data());
        taken << bytes;
        if (bytes != "first") return;
        KivoMapDataSet(0, "third", 5);
        EventWait::until([&] { return taken.size() >= 2; }, 10000);
    });
    ASSERT_TRUE(KivoMapDataSet(0, "first", 5));
    ASSERT_TRUE(KivoMapDataSet(0, "second", 5));
    EXPECT_TRUE(EventWait::until([&] { return taken.size() >= 3; }, 10000));
    EXPECT_EQ(taken, (QList<QByteArray>{"first", "second", "third"}));
    KivoMapClose(5);
}

TEST(KivoMapFrameTest, FramesAreTakenWholeAndGarbageIsRefused) {
    QByteArray stream = KivoMapFrame::header(KivoMapFrame::Line, 3, 5) + "Hello" +
                        KivoMapFrame::header(KivoMapFrame::Log, 8, 2) + "ab";
    bool broken = false;
    QByteArray partial = stream.left(8);
    EXPECT_FALSE(KivoMapFrame::take(partial, broken));
    EXPECT_FALSE(broken);
    auto first = KivoMapFrame::take(stream, broken);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->type, KivoMapFrame::Line);
    EXPECT_EQ(first->sender, 3);
    EXPECT_EQ(first->bytes, "Hello");
    auto second = KivoMapFrame::take(stream, broken);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->type, KivoMapFrame::Log);
    EXPECT_EQ(second->sender, 8);
    EXPECT_TRUE(stream.isEmpty());

    QByteArray garbage("\x01\x00\xff\xff\xff\xff", 6);
    EXPECT_FALSE(KivoMapFrame::take(garbage, broken));
    EXPECT_TRUE(broken);
}

// kivochan in a process of its own holds a slot, answers "Ack", and its slot
// is free the moment it is killed.
TEST_F(KivoMapTest, RealHolderAnswersAndIsFreedAtOnceByKill) {
    Listener zero(0);
    kivotest::StationProcess chan;
    ASSERT_TRUE(chan.start(QStringLiteral("kivochan"), {QStringLiteral("listen"), QStringLiteral("5"), QStringLiteral("--ack")}));
    ASSERT_TRUE(EventWait::until([] { return KivoMapActiveChk(5) != 0; }, 10000));
    EXPECT_EQ(kivotest::runStationProgram(QStringLiteral("kivochan"), {QStringLiteral("active"), QStringLiteral("5")}), 0);
    EXPECT_EQ(kivotest::runStationProgram(QStringLiteral("kivochan"), {QStringLiteral("listen"), QStringLiteral("5")}), 1)
        << "a second holder of slot 5 is refused";

    ASSERT_TRUE(KivoMapDataSet(0, Cp932::encode(u"Mail\tパス\t2"), 5));
    ASSERT_TRUE(zero.waitFor(1));
    EXPECT_EQ(zero.lines[0].sender, 5);
    EXPECT_EQ(zero.lines[0].bytes, "Ack");
    EXPECT_TRUE(chan.waitForLine(QStringLiteral("0\tMail\tパス\t2"), 10000));

    EXPECT_EQ(kivotest::runStationProgram(QStringLiteral("kivochan"), {QStringLiteral("send"), QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("Quit\\t0005")}), 0);
    ASSERT_TRUE(zero.waitFor(2));
    EXPECT_EQ(zero.lines[1].bytes, "Quit\t0005");

    chan.kill();
    EXPECT_FALSE(KivoMapActiveChk(5));
    EXPECT_EQ(kivotest::runStationProgram(QStringLiteral("kivochan"), {QStringLiteral("active"), QStringLiteral("5")}), 1);
    EXPECT_FALSE(KivoMapDataSet(0, "to the dead", 5));
}

}  // namespace
