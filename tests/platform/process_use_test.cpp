// What a process uses, read from /proc: the processor time and demand of its
// threads, all of them or those of a name, grow by the work they did; its
// resident memory by what it touched; a process gone reads as nothing.
#include "platform/process_use.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <thread>
#include <vector>

namespace {

qint64 ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Works this thread for `ms` of its own processor time.
void Work(qint64 ms) {
    const qint64 until = ThreadCpuMs() + ms;
    volatile unsigned sink = 0;
    while (ThreadCpuMs() < until) sink = sink + 1;
}

TEST(ProcessUse, ProcessorTimeAndMemoryGrowWithTheWorkDone) {
    const std::optional<ProcessUse::Use> before = ProcessUse::Of(::getpid());
    ASSERT_TRUE(before);
    Work(300);
    std::vector<char> touched(64 << 20, 1);
    const std::optional<ProcessUse::Use> after = ProcessUse::Of(::getpid());
    ASSERT_TRUE(after);
    EXPECT_GE(after->processorMs - before->processorMs, 250);
    EXPECT_GE(after->demandMs - before->demandMs, 250);
    EXPECT_GE(after->residentBytes - before->residentBytes, qint64(60) << 20);
    EXPECT_EQ(touched[touched.size() / 2], 1);
}

TEST(ProcessUse, ThreadsOfANameCountOnlyTheirOwnWork) {
    qint64 named = -1;
    qint64 demand = -1;
    std::thread worker([&] {
        pthread_setname_np(pthread_self(), "KivoUseWorker");
        Work(300);
        const ProcessUse::ThreadsUse use = ProcessUse::OfThreads(::getpid(), {"KivoUseWorker"});
        named = use.processorMs;
        demand = use.demandMs;
    });
    worker.join();
    EXPECT_GE(named, 250);
    EXPECT_GE(demand, 250);
    EXPECT_EQ(ProcessUse::OfThreads(::getpid(), {"NoSuchThread"}).processorMs, 0);
}

TEST(ProcessUse, AProcessGoneReadsAsNothing) {
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForStarted(10000));
    const qint64 pid = ended.processId();
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(ended.waitForFinished(10000));
    EXPECT_FALSE(ProcessUse::Of(pid));
    EXPECT_FALSE(ProcessUse::Of(0));
}

}  // namespace
