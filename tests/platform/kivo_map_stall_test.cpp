// A receiver that takes nothing never freezes its sender: the sender's events
// go on while a line waits for room, and a line that gets none within the
// stall limit is dropped, logged and reported as not sent.
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "platform/kivo_map_folder.h"
#include "tests/platform/channel_listener.h"
#include "tests/support/station_process.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using kivotest::WarningLog;

constexpr int kStallMs = 150;
// Larger than any socket buffer: such a line never fits while nobody reads.
const QByteArray kBigLine(4 * 1024 * 1024, 'x');

// Holds a slot the way a hung program does: the lock and a listening socket,
// and then nothing; with `accepting` it takes connections but reads none.
class HungHolder {
public:
    HungHolder(int slot, bool accepting) {
        const QString folder = KivoMapFolder::ensure();
        lockFd_ = ::open(QFile::encodeName(KivoMapFolder::lockPath(folder, slot)).constData(),
                         O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        sockaddr_un addr {};
        const QString path = KivoMapFolder::socketPath(folder, slot);
        listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        held = lockFd_ >= 0 && ::flock(lockFd_, LOCK_EX | LOCK_NB) == 0 && listenFd_ >= 0 &&
               KivoMapFolder::socketAddress(path, addr) &&
               ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
               ::listen(listenFd_, 4) == 0;
        if (held && accepting) {
            notifier_ = std::make_unique<QSocketNotifier>(listenFd_, QSocketNotifier::Read);
            QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
                for (int fd; (fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;)
                    accepted_.push_back(fd);
            });
        }
    }
    ~HungHolder() {
        notifier_.reset();
        for (int fd : accepted_) ::close(fd);
        if (listenFd_ >= 0) ::close(listenFd_);
        if (lockFd_ >= 0) ::close(lockFd_);
    }

    bool held = false;

private:
    int lockFd_ = -1;
    int listenFd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::vector<int> accepted_;
};

// Sends lines while a timer ticks, and notes whether the sender's events
// went on inside the sends.
struct SendLog {
    int sent = 0;
    int dropped = 0;
    int sendsThatFroze = 0;  // took long enough to see ticks, saw none
    qint64 msInside = 0;
    int ticksInside = 0;

    bool eventsRan() const { return sendsThatFroze == 0 && (msInside < 200 || ticksInside > 0); }
};

SendLog sendWhileTicking(const QByteArray& line, int count, int target) {
    SendLog log;
    bool inside = false;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { log.ticksInside += inside; });
    ticker.start(5);
    for (int i = 0; i < count; ++i) {
        const int before = log.ticksInside;
        QElapsedTimer took;
        took.start();
        inside = true;
        const bool ok = KivoMapDataSet(0, line, target) != 0;
        inside = false;
        (ok ? log.sent : log.dropped)++;
        log.msInside += took.elapsed();
        if (took.elapsed() >= 60 && log.ticksInside == before) ++log.sendsThatFroze;
        EventWait::pumpFor(1);  // a program runs its events between lines
    }
    return log;
}

class KivoMapStallTest : public ::testing::Test {
protected:
    KivoMapStallTest() { KivoMapStallLimitForTest(kStallMs); }
    ~KivoMapStallTest() override { KivoMapStallLimitForTest(5000); }
    kivotest::TempProgramFolder folder;
    WarningLog warnings;
};

TEST_F(KivoMapStallTest, HolderThatNeverReads) {
    HungHolder holder(5, true);
    ASSERT_TRUE(holder.held);
    const SendLog log = sendWhileTicking(kBigLine, 3, 5);
    EXPECT_EQ(log.dropped, 3);
    EXPECT_TRUE(log.eventsRan());
    EXPECT_TRUE(WarningLog::saw(QStringLiteral("dropped")));
}

// The holder is stopped with a line half taken; the line is dropped, and once
// the holder runs again the next line reaches it whole.
TEST_F(KivoMapStallTest, HolderStoppedInTheMiddleOfALine) {
    kivotest::StationProcess chan;
    ASSERT_TRUE(chan.start(QStringLiteral("kivochan"), {QStringLiteral("listen"), QStringLiteral("5")}));
    ASSERT_TRUE(EventWait::until([] { return KivoMapActiveChk(5) != 0; }, 10000));
    ASSERT_TRUE(KivoMapDataSet(0, "before", 5));
    ASSERT_TRUE(chan.waitForLine(QStringLiteral("0\tbefore"), 10000));
    ASSERT_EQ(::kill(pid_t(chan.processId()), SIGSTOP), 0);
    const SendLog log = sendWhileTicking(kBigLine, 2, 5);
    ::kill(pid_t(chan.processId()), SIGCONT);
    EXPECT_EQ(log.dropped, 2);
    EXPECT_TRUE(log.eventsRan());
    ASSERT_TRUE(KivoMapDataSet(0, "after", 5));
    EXPECT_TRUE(chan.waitForLine(QStringLiteral("0\tafter"), 10000));
}

// Every dropped half line costs a connection that a hung holder never
// accepts; once its listen queue is full, connecting fails at once and is
// tried again until the stall limit instead of blocking.
TEST_F(KivoMapStallTest, TwoHundredReconnectsToAHungHolder) {
    KivoMapStallLimitForTest(20);
    {
        HungHolder holder(5, false);
        ASSERT_TRUE(holder.held);
        const SendLog log = sendWhileTicking(kBigLine, 200, 5);
        EXPECT_EQ(log.dropped, 200);
        EXPECT_TRUE(log.eventsRan());
    }
    EXPECT_TRUE(kivotest::newHolderGetsALine(5));
}

// The receiving window goes, without closing its slot, while lines are on
// their way: the slot is freed, the sender learns at once that nobody takes
// its lines (no line is dropped for want of room), and the next holder is
// served. The sends are quick ones that never wait for room, so how long
// they took says nothing on a loaded machine.
TEST_F(KivoMapStallTest, WindowDeletedWhileHoldingItsSlot) {
    auto window = std::make_unique<KivoMapWindow>();
    ASSERT_TRUE(KivoMapCreate() && KivoMapUseSet(6, window.get()));
    QTimer::singleShot(50, [&window] { window.reset(); });
    const SendLog log = sendWhileTicking("line", 200, 6);
    EXPECT_FALSE(window);
    EXPECT_GT(log.dropped, 0);
    EXPECT_FALSE(WarningLog::saw(QStringLiteral("took nothing")));
    EXPECT_FALSE(KivoMapActiveChk(6));
    EXPECT_TRUE(kivotest::newHolderGetsALine(6));
}

}  // namespace
