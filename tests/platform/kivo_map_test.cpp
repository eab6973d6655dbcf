// The message service: delivery, waiting lines, slot holding, the private
// folder, strangers, and a holder that is killed.
#include "platform/cp932.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "platform/kivo_map_folder.h"
#include "platform/kivo_map_frame.h"
#include "tests/platform/channel_listener.h"
#include "tests/support/station_process.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using kivotest::Listener;
using kivotest::WarningLog;

// GoogleTest builds a new fixture for each test, so the folder exists before the body runs and
// outlives the listeners and windows that the body declares.
class KivoMapTest : public ::testing::Test {
protected:
    kivotest::TempProgramFolder folder;
};

TEST_F(KivoMapTest, LinesArriveInOrderWithTheirBytesAndSender) {
    Listener five(5);
    ASSERT_TRUE(five.held);
    // The length of 8 is given because the text holds a NUL; without it the array would end after
    // "a".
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
    // The key code of each keyDown is the sender's slot number, which is what the window passes to
    // KivoMapDataGet to fetch the line.
    EXPECT_EQ(five.keyCodes, (std::vector<int>{0, 3, 0}));
}

TEST_F(KivoMapTest, SeveralLinesWaitUntilTakenBySenderKey) {
    Listener five(5);
    // The listener only notes the key codes here, so the lines stay waiting and the test can take
    // them itself.
    five.takeAtKeyDown = false;
    ASSERT_TRUE(KivoMapDataSet(0, "first", 5));
    ASSERT_TRUE(KivoMapDataSet(3, "engine", 5));
    ASSERT_TRUE(KivoMapDataSet(0, "second", 5));
    ASSERT_TRUE(EventWait::until([&] { return five.keyCodes.size() == 3; }, 10000));

    int sender = -1;
    char buffer[16];
    // A null buffer asks for the length and leaves the line waiting; the same call with a buffer
    // then takes it. That is why both calls return 5.
    EXPECT_EQ(KivoMapDataGet(0, &sender, nullptr), 5);
    EXPECT_EQ(KivoMapDataGet(0, &sender, buffer), 5);
    EXPECT_EQ(QByteArray(buffer, 5), "first");
    EXPECT_EQ(sender, 0);
    // The key picks the oldest line of that sender, not the oldest of all: "engine" leaves after
    // "first", and "second" keeps its place under key 0.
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
    // Both lines come from sender 0 and "to four" has waited longer, so choosing by sender alone
    // would hand slot 4's line to the listener of slot 5.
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
    // The log is sent before the line, so once the line has arrived the log must be there too and
    // needs no wait of its own.
    ASSERT_TRUE(KivoMapLogSet(3, "7\t-3\t12:00:00.000->[1]:x", 0));
    ASSERT_TRUE(KivoMapDataSet(3, "RES", 0));
    ASSERT_TRUE(zero.waitFor(1));
    ASSERT_EQ(zero.logs.size(), 1u);
    EXPECT_EQ(zero.logs[0].sender, 3);
    EXPECT_EQ(zero.logs[0].bytes, QByteArray("7\t-3\t12:00:00.000->[1]:x"));
    // One key code for two frames: the log reached the listener without raising a keyDown.
    EXPECT_EQ(zero.keyCodes, std::vector<int>{3});
}

TEST_F(KivoMapTest, SlotIsHeldOnceAndFreedByClose) {
    {
        // The inner block ends this listener's life, and its destruction has to free the slot for
        // the checks that follow.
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
    // Must come before the lock is opened: O_CREAT makes the lock file but not the folder it lies
    // in.
    ASSERT_TRUE(KivoMapCreate());
    const QByteArray lock = QFile::encodeName(KivoMapFolder::lockPath(KivoMapFolder::current(), 6));
    const int checker = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(checker, 0);
    // A flock belongs to the open file, not to the process, so this shared lock stands in the way
    // of an exclusive one taken through another open in the same process.
    ASSERT_EQ(::flock(checker, LOCK_SH), 0);
    // The lock has to be let go from another thread, since this one is inside KivoMapUseSet by
    // then. Closing the only descriptor releases it after 50 ms, and the claim must outlast that.
    std::thread done([checker] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ::close(checker);
    });
    KivoMapWindow window;
    EXPECT_TRUE(KivoMapUseSet(6, &window));
    // A std::thread destroyed while still joinable ends the program, so it is joined before the
    // test returns.
    done.join();
    KivoMapClose(6);
}

// A holder that has taken the slot's lock but does not listen yet (its socket
// is not there, or is the dead one of the last holder) gets the line once it
// listens; a slot nobody holds refuses at once.
TEST_F(KivoMapTest, LineWaitsForAHolderThatDoesNotListenYet) {
    for (const bool staleSocket : {false, true}) {
        SCOPED_TRACE(staleSocket ? "stale socket" : "no socket");
        ASSERT_TRUE(KivoMapCreate());
        const QString folderPath = KivoMapFolder::current();
        if (staleSocket) {
            // Binding creates the socket file and closing the descriptor does not remove it. What
            // remains is a path that exists but refuses connections, as a dead holder leaves it.
            const int dead = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un addr{};
            ASSERT_TRUE(KivoMapFolder::socketAddress(KivoMapFolder::socketPath(folderPath, 6), addr));
            ASSERT_EQ(::bind(dead, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
            ::close(dead);
            EXPECT_FALSE(KivoMapDataSet(0, "to nobody", 6)) << "no holder: refused at once";
        }
        const QByteArray lock = QFile::encodeName(KivoMapFolder::lockPath(folderPath, 6));
        const int starting = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(starting, 0);
        // The exclusive lock without a listening socket is what a sender sees of a holder that is
        // still starting. It tells this case from the unheld slot above, where the line is refused
        // at once.
        ASSERT_EQ(::flock(starting, LOCK_EX), 0);
        // Lives outside the callback, which only fills it in, so the listener is still there when
        // the line is checked.
        std::unique_ptr<Listener> six;
        QTimer::singleShot(300, [&] {
            ::close(starting);
            six = std::make_unique<Listener>(6);
        });
        EXPECT_TRUE(KivoMapDataSet(0, "early", 6));
        ASSERT_TRUE(six && six->held);
        ASSERT_TRUE(six->waitFor(1));
        EXPECT_EQ(six->lines[0].bytes, "early");
        // The listener goes before its socket path is removed. The path must be gone for the next
        // round, whose bind would fail on an existing file.
        six.reset();
        ::unlink(QFile::encodeName(KivoMapFolder::socketPath(folderPath, 6)).constData());
    }
}

TEST_F(KivoMapTest, ChannelFolderIsPrivateToTheUser) {
    ASSERT_TRUE(KivoMapCreate());
    const QString dir = KivoMapFolder::current();
    for (const QString& path : {KivoMapFolder::base(), dir}) {
        // Uses lstat, not stat, so a symbolic link would be judged itself instead of the folder it
        // points to.
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << path.toStdString();
        EXPECT_EQ(st.st_uid, ::getuid());
    }
}

// A channel folder made first by someone else, or left open, is never used:
// through it another user could stop the station or hear it.
TEST_F(KivoMapTest, AChannelFolderNotOursAndPrivateIsRefusedWithItsOwner) {
    using R = KivoMapFolder::Refusal;
    struct Case {
        const char* name;
        R::Kind kind;
        // Puts the unsuitable entry at the path it is given, before the service has looked there.
        std::function<void(const QByteArray&)> make;
    };
    const QByteArray elsewhere = QFile::encodeName(folder.file("elsewhere"));
    const std::vector<Case> cases = {
        {"open to others", R::OpenToOthers, [](const QByteArray& p) { ::mkdir(p.constData(), 0755); }},
        {"open to all", R::OpenToOthers, [](const QByteArray& p) { ::mkdir(p.constData(), 0777); }},
        {"a link to a folder of ours", R::NotFolder,
         [&](const QByteArray& p) {
             ::mkdir(elsewhere.constData(), 0700);
             // ASSERT inside the lambda leaves only the lambda; the checks in the loop still run
             // afterwards.
             ASSERT_EQ(::symlink(elsewhere.constData(), p.constData()), 0);
         }},
        {"another user's", R::OtherOwner,
         [](const QByteArray& p) {
             ::mkdir(p.constData(), 0700);
             ASSERT_EQ(::chown(p.constData(), 65534, 65534), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.kind == R::OtherOwner && ::getuid() != 0) continue;  // only root can give a folder away
        QTemporaryDir runtime;
        // Declared after the temporary folder and so destroyed before it: the variable is put back
        // while the folder still exists.
        kivotest::ScopedEnvironment runtimeDir("XDG_RUNTIME_DIR");
        runtimeDir.set(runtime.path());
        // Asked for only after the variable is set, because the base path follows XDG_RUNTIME_DIR.
        const QString base = KivoMapFolder::base();
        c.make(QFile::encodeName(base));
        R refusal;
        // A refusal shows as an empty path; the reason, the folder and its owner come back through
        // the argument.
        EXPECT_TRUE(KivoMapFolder::ensure(&refusal).isEmpty());
        EXPECT_EQ(refusal.kind, c.kind);
        EXPECT_EQ(refusal.folder, base);
        EXPECT_FALSE(refusal.owner.isEmpty());
        EXPECT_FALSE(KivoMapCreate());
        struct stat st {};
        ::lstat(QFile::encodeName(base).constData(), &st);
        if (c.kind == R::OpenToOthers) {
            // Some group or other permission bits must still be set, which shows that ensure() did
            // not quietly tighten the folder to 0700 and go on.
            EXPECT_NE(st.st_mode & 077, 0u) << "a refused folder is left as it was";
        }
        if (c.kind == R::OtherOwner) {
            EXPECT_EQ(refusal.owner, QStringLiteral("nobody"));
        }
    }
    // The loop's scoped variables are gone here, so a refusal in one round must not stick to a
    // later call in the same process.
    R mine;
    EXPECT_FALSE(KivoMapFolder::ensure(&mine).isEmpty()) << "the test's own runtime folder again";
    EXPECT_EQ(mine.kind, R::None);
}

// Without a runtime folder the channel lies in the user's own home, never in
// a shared folder where another user could make its name first.
TEST_F(KivoMapTest, WithoutARuntimeFolderTheChannelLiesInTheHome) {
    QTemporaryDir home;
    kivotest::ScopedEnvironment homeDir("HOME");
    homeDir.set(home.path());
    kivotest::ScopedEnvironment runtimeDir("XDG_RUNTIME_DIR");
    runtimeDir.unset();
    const QString taken = QStringLiteral("/tmp/kivomail-%1").arg(::getuid());
    // Occupies a name in the shared folder as another user could. The result is kept so that the
    // end of the test removes the folder only if it was made here.
    const bool made = ::mkdir(QFile::encodeName(taken).constData(), 0755) == 0;
    // The slash is part of the comparison, so a sibling such as /tmp/ab1 does not pass for
    // something inside /tmp/ab.
    EXPECT_TRUE(KivoMapFolder::base().startsWith(home.path() + QLatin1Char('/')));
    EXPECT_FALSE(KivoMapFolder::ensure().isEmpty());
    Listener five(5);
    EXPECT_TRUE(five.held);
    EXPECT_TRUE(KivoMapDataSet(0, "home", 5));
    EXPECT_TRUE(five.waitFor(1));
    if (made) ::rmdir(QFile::encodeName(taken).constData());
}

TEST_F(KivoMapTest, TwoProgramFoldersNeverMeet) {
    Listener five(5);
    ASSERT_TRUE(five.held);
    // Constructing a second program folder moves this process to another station. The listener
    // still holds slot 5 in the first one, yet the slot must look free from here.
    kivotest::TempProgramFolder otherStation;
    EXPECT_FALSE(KivoMapActiveChk(5));
    EXPECT_FALSE(KivoMapDataSet(0, "wrong station", 5));
}

TEST_F(KivoMapTest, MessageOfAnotherUserNeverReachesTheWindowAndIsLogged) {
    Listener five(5);
    WarningLog warnings;
    // Moves the trusted user id away from our own, so that this very process plays the stranger
    // without needing a second account.
    KivoMapTrustUidForTest(::getuid() + 1);
    // The sender is told of success because the line is dropped on the receiving side; the warning
    // is the only sign of it.
    EXPECT_TRUE(KivoMapDataSet(0, "from a stranger", 5));
    const bool logged = EventWait::until(
        [] { return WarningLog::saw(QStringLiteral("dropped")); }, 10000);
    // Put back before the first ASSERT that could leave the test, since the setting would
    // otherwise carry over into later tests.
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
    // Written straight to the socket because KivoMapDataSet refuses a sender outside the slots.
    // Both frames share one connection, so the arrival of "good" shows that a bad sender costs
    // only its own frame.
    const int fd = kivotest::writeRaw(5, KivoMapFrame::header(KivoMapFrame::Line, 200, 3) + "bad" +
                                             KivoMapFrame::header(KivoMapFrame::Line, 2, 4) + "good");
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(five.waitFor(1));
    ::close(fd);
    EXPECT_EQ(five.keyCodes, std::vector<int>{2});
    EXPECT_EQ(five.lines[0].bytes, "good");
    EXPECT_TRUE(WarningLog::saw(QStringLiteral("dropped")));
}

// A length beyond the guard ends that connection unread; other senders and
// later connections are served as before. The sender refuses such a line.
TEST_F(KivoMapTest, OverLongFrameEndsItsConnectionOnly) {
    Listener five(5);
    ASSERT_TRUE(five.held);
    WarningLog warnings;
    // The second header announces one byte more than allowed but only 6 bytes follow, so the
    // holder must act on the length alone and not wait for the rest.
    const int fd = kivotest::writeRaw(
        5, KivoMapFrame::header(KivoMapFrame::Line, 2, 4) + "fine" +
               KivoMapFrame::header(KivoMapFrame::Line, 2, KivoMapFrame::kMaxBytes + 1) + "beyond");
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(five.waitFor(1));
    char byte;
    // A result of 0 means the other end has closed. MSG_DONTWAIT returns at once when there is
    // nothing yet, which matters because the holder runs in this same process and needs its events
    // to close the connection.
    EXPECT_TRUE(EventWait::until([fd, &byte] { return ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0; }, 10000))
        << "the holder closes the connection";
    ::close(fd);
    EXPECT_TRUE(WarningLog::saw(QStringLiteral("malformed")));
    EXPECT_FALSE(KivoMapDataSet(0, QByteArray(KivoMapFrame::kMaxBytes + 1, 'x'), 5));
    ASSERT_TRUE(KivoMapDataSet(0, "next", 5));
    ASSERT_TRUE(five.waitFor(2));
    EXPECT_EQ(five.lines[0].bytes, "fine");
    EXPECT_EQ(five.lines[1].bytes, "next");
    EXPECT_EQ(five.lines.size(), 2u);
}

TEST_F(KivoMapTest, SlotNumbersOutsideTheRangeAreRefusedEverywhere) {
    Listener five(5);
    ASSERT_TRUE(five.held);
    KivoMapWindow window;
    // Cut to eight bits, 256 and -256 would both become slot 0 and -1 would become 255, so the
    // range has to be checked on the whole number.
    for (int bad : {-1, kKivoMapMaxSlot + 1, 255, 256, -256}) {
        EXPECT_EQ(KivoMapUseSet(bad, &window), 0) << bad;
        EXPECT_EQ(KivoMapActiveChk(bad), 0) << bad;
        EXPECT_EQ(KivoMapDataSet(bad, "line", 5), 0) << "sender " << bad;
        EXPECT_EQ(KivoMapDataSet(0, "line", bad), 0) << "target " << bad;
        EXPECT_EQ(KivoMapLogSet(bad, "log", 5), 0) << "sender " << bad;
        EXPECT_EQ(KivoMapDataGet(bad, nullptr, nullptr), 0) << bad;
        EXPECT_EQ(KivoMapClose(bad), 0) << bad;
    }
    EXPECT_EQ(KivoMapClose(7), 0) << "a slot not held here";
    ASSERT_TRUE(KivoMapDataSet(0, "still served", 5));
    ASSERT_TRUE(five.waitFor(1));
    // A single key code shows that none of the refused sends reached the window.
    EXPECT_EQ(five.keyCodes, std::vector<int>{0});
}

// Lines not yet taken belong to the holder that closes; a later holder of
// the slot starts empty, and lines for another slot of the process stay.
TEST_F(KivoMapTest, CloseDropsTheLinesStillWaitingForThatSlot) {
    Listener four(4);
    four.takeAtKeyDown = false;
    // Held by pointer so that it can be destroyed in mid-test while the other listener goes on.
    auto five = std::make_unique<Listener>(5);
    five->takeAtKeyDown = false;
    ASSERT_TRUE(KivoMapDataSet(0, "for four", 4));
    ASSERT_TRUE(KivoMapDataSet(0, "for five", 5));
    ASSERT_TRUE(KivoMapDataSet(3, "also five", 5));
    // The two listeners are counted together, 1 + 2 lines, so all three are waiting before slot 5
    // is closed.
    ASSERT_TRUE(EventWait::until([&] { return four.keyCodes.size() + five->keyCodes.size() == 3; }, 10000));
    five.reset();

    Listener again(5);
    ASSERT_TRUE(again.held);
    EXPECT_EQ(KivoMapDataGet(3, nullptr, nullptr), 0);
    char buffer[16];
    int sender = -1;
    // Sender 0 had a line waiting at each slot. Only the 8 bytes of "for four" remain, and the
    // next call finds nothing.
    ASSERT_EQ(KivoMapDataGet(0, &sender, buffer), 8);
    EXPECT_EQ(QByteArray(buffer, 8), "for four");
    EXPECT_EQ(KivoMapDataGet(0, &sender, nullptr), 0);
    ASSERT_TRUE(KivoMapDataSet(0, "fresh", 5));
    ASSERT_TRUE(again.waitFor(1));
    EXPECT_EQ(again.lines[0].bytes, "fresh");
}

// A handler that waits (pumping events) while more lines of the same sender
// come in still takes them in the order they were sent.
TEST_F(KivoMapTest, LinesOfOneSenderKeepTheirOrderWhenAHandlerWaits) {
    KivoMapWindow window;
    ASSERT_TRUE(KivoMapCreate() && KivoMapUseSet(5, &window));
    QList<QByteArray> taken;
    QObject::connect(&window, &KivoMapWindow::keyDown, [&](int keyCode) {
        int sender = -1;
        // The first call gives only the length, so the array can be sized before the second call
        // copies the line into it.
        QByteArray bytes(KivoMapDataGet(keyCode, &sender, nullptr), '\0');
        KivoMapDataGet(keyCode, &sender, bytes.data());
        // Noted before the wait below: the nested handler adds "second" during that wait, and
        // noting "first" afterwards would reverse the two.
        taken << bytes;
        if (bytes != "first") return;
        // Sent while "second" is still to be taken. The wait then runs events until another line
        // is taken, and that has to be "second", not the newer "third".
        KivoMapDataSet(0, "third", 5);
        EventWait::until([&] { return taken.size() >= 2; }, 10000);
    });
    ASSERT_TRUE(KivoMapDataSet(0, "first", 5));
    ASSERT_TRUE(KivoMapDataSet(0, "second", 5));
    EXPECT_TRUE(EventWait::until([&] { return taken.size() >= 3; }, 10000));
    EXPECT_EQ(taken, (QList<QByteArray>{"first", "second", "third"}));
    // The list is destroyed before the window whose handler writes to it, so the slot is closed
    // while both still exist.
    KivoMapClose(5);
}

// kivochan in a process of its own holds a slot, answers "Ack", and its slot
// is free the moment it is killed.
TEST_F(KivoMapTest, RealHolderAnswersAndIsFreedAtOnceByKill) {
    // The answer goes back to the slot the line came from, so the test holds slot 0 to receive it.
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

    // The program is given a backslash and a "t", not a tab, and turns them into the tab expected
    // below.
    EXPECT_EQ(kivotest::runStationProgram(QStringLiteral("kivochan"), {QStringLiteral("send"), QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("Quit\\t0005")}), 0);
    ASSERT_TRUE(zero.waitFor(2));
    EXPECT_EQ(zero.lines[1].bytes, "Quit\t0005");

    chan.kill();
    // Checked without waiting: the kernel closes a killed process's descriptors, and the slot's
    // lock goes with them, so no cleanup by the holder is needed.
    EXPECT_FALSE(KivoMapActiveChk(5));
    EXPECT_EQ(kivotest::runStationProgram(QStringLiteral("kivochan"), {QStringLiteral("active"), QStringLiteral("5")}), 1);
    EXPECT_FALSE(KivoMapDataSet(0, "to the dead", 5));
}

// Our connection to a holder that was killed is stale; the next line goes to
// the new holder of the slot over a fresh one.
TEST_F(KivoMapTest, LineAfterTheHolderWasReplacedTakesAFreshConnection) {
    kivotest::StationProcess first;
    ASSERT_TRUE(first.start(QStringLiteral("kivochan"), {QStringLiteral("listen"), QStringLiteral("5")}));
    ASSERT_TRUE(EventWait::until([] { return KivoMapActiveChk(5) != 0; }, 10000));
    // This send opens the connection that goes stale when the holder is killed; without it the
    // later line would have nothing old to trip over.
    ASSERT_TRUE(KivoMapDataSet(0, "to the first", 5));
    EXPECT_TRUE(first.waitForLine(QStringLiteral("0\tto the first"), 10000));
    first.kill();
    // The slot must be free before the next holder counts as active.
    ASSERT_TRUE(EventWait::until([] { return KivoMapActiveChk(5) == 0; }, 10000));

    kivotest::StationProcess second;
    ASSERT_TRUE(second.start(QStringLiteral("kivochan"), {QStringLiteral("listen"), QStringLiteral("5")}));
    ASSERT_TRUE(EventWait::until([] { return KivoMapActiveChk(5) != 0; }, 10000));
    // Has to succeed at the first try: the caller gets no failure for the old connection and does
    // not send the line again.
    EXPECT_TRUE(KivoMapDataSet(0, "to the second", 5));
    EXPECT_TRUE(second.waitForLine(QStringLiteral("0\tto the second"), 10000));
}

}  // namespace
