// The desk that hands open descriptors to another program of ours: what is
// asked for comes back with working copies of the holder's descriptors; a
// path nobody serves gives nothing at once; a holder that never answers
// keeps the asker only until its stop.
#include "platform/descriptor_desk.h"
#include "platform/event_wait.h"
#include "platform/kivo_map_folder.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QFile>

#include <atomic>
#include <optional>
#include <thread>

#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

class DescriptorDeskTest : public ::testing::Test {
protected:
    void SetUp() override { path = KivoMapFolder::ensure() + QStringLiteral("/desk-test"); }

    // Asks on a thread of its own while this one runs the desk's events.
    std::optional<DescriptorDesk::Parcel> ask(const QByteArray& request, const std::vector<int>& wake = {},
                                              const std::function<void()>& meanwhile = {}) {
        std::optional<DescriptorDesk::Parcel> answer;
        std::atomic<bool> done{false};
        std::thread asker([&] {
            answer = DescriptorDesk::Ask(path, request, wake);
            done = true;
        });
        if (meanwhile) meanwhile();
        EventWait::until([&] { return done.load(); }, 10000);
        asker.join();
        return answer;
    }

    kivotest::TempProgramFolder folder;
    QString path;
};

TEST_F(DescriptorDeskTest, HandsCopiesOfTheHoldersDescriptors) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    QByteArray asked;
    DescriptorDesk::Desk desk(path, [&](const QByteArray& request) {
        asked = request;
        return DescriptorDesk::Parcel{"here", {pipeFds[1]}};
    });
    ASSERT_TRUE(desk.listening());

    std::optional<DescriptorDesk::Parcel> answer = ask("PORT 1110");
    ASSERT_TRUE(answer);
    EXPECT_EQ(asked, "PORT 1110");
    EXPECT_EQ(answer->text, "here");
    ASSERT_EQ(answer->fds.size(), 1u);
    EXPECT_NE(answer->fds[0], pipeFds[1]);
    // A copy of the same pipe: written through it, read at the holder's end.
    ASSERT_EQ(::write(answer->fds[0], "x", 1), 1);
    char got = 0;
    EXPECT_EQ(::read(pipeFds[0], &got, 1), 1);
    EXPECT_EQ(got, 'x');
    for (int fd : answer->fds) ::close(fd);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
}

TEST_F(DescriptorDeskTest, APathNobodyServesGivesNothing) {
    EXPECT_FALSE(ask("PORT 1110"));
    // A socket a killed holder left behind.
    {
        DescriptorDesk::Desk gone(path, {});
        ASSERT_TRUE(gone.listening());
    }
    QFile(path).open(QIODevice::WriteOnly);
    EXPECT_FALSE(ask("PORT 1110"));
}

TEST_F(DescriptorDeskTest, AHolderThatNeverAnswersKeepsTheAskerOnlyUntilItsStop) {
    // Listens, and never reads.
    const int silent = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    ASSERT_TRUE(KivoMapFolder::socketAddress(path, address));
    ::unlink(QFile::encodeName(path).constData());
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(silent, 4), 0);
    const int stop = ::eventfd(0, EFD_CLOEXEC);
    std::optional<DescriptorDesk::Parcel> answer = ask("PORT 1110", {stop}, [&] {
        EventWait::pumpFor(300);
        const quint64 one = 1;
        ASSERT_EQ(::write(stop, &one, sizeof one), qint64(sizeof one));
    });
    EXPECT_FALSE(answer);
    ::close(stop);
    ::close(silent);
}

}  // namespace
