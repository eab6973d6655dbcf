#include "maillib/ui/web/page_watch.h"

#include "platform/process_use.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWebEnginePage>

#include <algorithm>
#include <utility>
#include <vector>

#include <signal.h>
#include <unistd.h>

namespace MailViewing {

namespace {

// The threads of this process that draw what the pages' processes hand
// them: the display compositor, the GPU thread where there is one, and the
// GL library's rasterising threads (no window of the program but its web
// views draws through GL).
const QByteArrayList& DrawingThreads() {
    static const QByteArrayList names{"VizCompositorTh", "CrGpuMain", "Chrome_InProcGp", "llvmpipe-*"};
    return names;
}

// What the kernel names the browser's own processes (zygotes, renderers,
// the GPU or a utility process where there are ones).
constexpr char kBrowserProcess[] = "QtWebEngineProc";

// What a set of threads or processes took since the last step.
struct Counter {
    qint64 processorMs = -1;
    qint64 demandMs = -1;
    // Returns what was taken since the last call (nothing the first time).
    ProcessUse::ThreadsUse since(const ProcessUse::ThreadsUse& now) {
        ProcessUse::ThreadsUse taken;
        if (processorMs >= 0) {
            taken.processorMs = std::max<qint64>(0, now.processorMs - processorMs);
            taken.demandMs = std::max<qint64>(0, now.demandMs - demandMs);
        }
        processorMs = now.processorMs;
        demandMs = now.demandMs;
        return taken;
    }
};

struct Watches {
    std::vector<PageWatch*> live;
    QTimer* timer = nullptr;
    QElapsedTimer sinceStep;
    Counter drawing;
    Counter mainThread;
    QHash<qint64, ProcessUse::Use> others;  // the browser's processes no page owns
};

Watches& All() {
    static Watches watches;
    return watches;
}

// What the browser's processes that are no watched page's took since the
// last step, and what they hold; each is counted from its first look.
ProcessUse::Use OthersSinceStep(const QList<qint64>& processes, const QSet<qint64>& pages) {
    Watches& all = All();
    ProcessUse::Use taken;
    QHash<qint64, ProcessUse::Use> seen;
    for (const qint64 pid : processes) {
        if (pages.contains(pid)) continue;
        const std::optional<ProcessUse::Use> use = ProcessUse::Of(pid);
        if (!use) continue;
        seen.insert(pid, *use);
        taken.residentBytes += use->residentBytes;
        const auto last = all.others.constFind(pid);
        if (last == all.others.cend()) continue;
        taken.processorMs += std::max<qint64>(0, use->processorMs - last->processorMs);
        taken.demandMs += std::max<qint64>(0, use->demandMs - last->demandMs);
    }
    all.others = std::move(seen);
    return taken;
}

// The proportional memory of the program and the processes, past which its
// resident sets alone (which count what they share once each) may already
// say it is within the bound.
qint64 ProgramProportionalBytes(const QList<qint64>& processes) {
    qint64 bytes = ProcessUse::ProportionalBytes(::getpid());
    for (const qint64 pid : processes) bytes += ProcessUse::ProportionalBytes(pid);
    return bytes;
}

}  // namespace

PageWatch::PageWatch(QWebEnginePage* page) : QObject(page), page_(page) {
    connect(page, &QWebEnginePage::loadStarted, this, [this] { loadStarted(); });
    // Told once the browser knows the process ended: a load asked before
    // then would go to the ended process and never show.
    connect(page, &QWebEnginePage::renderProcessTerminated, this, [this] {
        if (!ending_) return;
        const PageCost cost = *std::exchange(ending_, std::nullopt);
        if (stopped) stopped(cost);
    });
    Watches& all = All();
    all.live.push_back(this);
    if (!all.timer) {
        all.timer = new QTimer(QCoreApplication::instance());
        all.timer->setInterval(kPageWatchStepMs);
        QObject::connect(all.timer, &QTimer::timeout, [] { StepAll(); });
        all.timer->start();
        all.sinceStep.start();
    }
    processChanged(page->renderProcessPid());
}

PageWatch::~PageWatch() { std::erase(All().live, this); }

void PageWatch::loadStarted() { allowanceMs_ = kMostPageProcessorMs; }

void PageWatch::processChanged(qint64 pid) {
    pid_ = pid;
    // What the process took to start is not the page's.
    const std::optional<ProcessUse::Use> use = ProcessUse::Of(pid);
    last_ = use ? *use : ProcessUse::Use{};
    allowanceMs_ = kMostPageProcessorMs;
}

std::optional<PageWatch::Taken> PageWatch::takenSinceStep() {
    // Asked at each step: the browser does not tell every new process. The
    // one ended here is not looked at again (its number may be another's).
    qint64 pid = page_->renderProcessPid();
    if (pid == endedPid_) pid = 0;
    if (pid != pid_) processChanged(pid);
    const std::optional<ProcessUse::Use> use = ProcessUse::Of(pid_);
    if (!use) return std::nullopt;
    Taken taken;
    taken.residentBytes = use->residentBytes;
    taken.processorMs = std::max<qint64>(0, use->processorMs - last_.processorMs);
    taken.demandMs = std::max<qint64>(0, use->demandMs - last_.demandMs);
    last_ = *use;
    return taken;
}

bool PageWatch::charge(const Taken& taken, qint64 elapsedMs) {
    const qint64 earned = Resting(taken, elapsedMs) ? elapsedMs * kPageProcessorMsPerRestingSecond / 1000 : 0;
    allowanceMs_ = std::min(kMostPageProcessorMs, allowanceMs_ + earned) - taken.processorMs;
    return allowanceMs_ < 0;
}

bool PageWatch::Resting(const Taken& taken, qint64 elapsedMs) {
    // Its work neither ran nor waited to run for a tenth of the time
    // (waiting counts: on a busy machine a page drawing for ever waits).
    return taken.demandMs * 10 < elapsedMs;
}

void PageWatch::StepAll() {
    Watches& all = All();
    const qint64 elapsedMs = all.sinceStep.restart();
    if (all.live.empty()) return;
    const qint64 self = ::getpid();
    std::vector<std::pair<QPointer<PageWatch>, Taken>> steps;
    QSet<qint64> pages;
    for (PageWatch* watch : all.live) {
        if (const std::optional<Taken> taken = watch->takenSinceStep()) {
            steps.emplace_back(watch, *taken);
            pages.insert(watch->pid_);
        }
    }
    // The browser's other processes and the program's drawing work for the
    // pages whose processes worked (an animation's frames come from its
    // page's process), else for all.
    const QList<qint64> processes = ProcessUse::DescendantsNamed(self, kBrowserProcess);
    const ProcessUse::Use others = OthersSinceStep(processes, pages);
    const ProcessUse::ThreadsUse drawn = all.drawing.since(ProcessUse::OfThreads(self, DrawingThreads()));
    const ProcessUse::ThreadsUse main = all.mainThread.since(ProcessUse::OfMainThread(self));
    const auto busy = std::count_if(steps.begin(), steps.end(), [](const auto& s) { return s.second.demandMs > 0; });
    for (auto& [watch, taken] : steps) {
        const qint64 sharing = busy == 0 ? qint64(steps.size()) : (taken.demandMs > 0 ? qint64(busy) : 0);
        if (sharing == 0) continue;
        taken.processorMs += (drawn.processorMs + others.processorMs) / sharing;
        taken.demandMs += (drawn.demandMs + others.demandMs) / sharing;
    }
    // The main thread does the program's own work as well: it is counted
    // for the pages that work, while they work.
    const auto working =
        std::count_if(steps.begin(), steps.end(), [&](const auto& s) { return !Resting(s.second, elapsedMs); });
    for (auto& [watch, taken] : steps) {
        if (working == 0 || Resting(taken, elapsedMs)) continue;
        taken.processorMs += main.processorMs / working;
        taken.demandMs += main.demandMs / working;
    }

    std::vector<std::pair<QPointer<PageWatch>, PageCost>> stops;
    for (auto& [watch, taken] : steps)
        if (watch->charge(taken, elapsedMs)) stops.emplace_back(watch, PageCost::Processor);
    // Past the memory bound the largest page goes (the resident sets first:
    // the proportional sizes are dearer to read).
    qint64 resident = others.residentBytes;
    if (const std::optional<ProcessUse::Use> program = ProcessUse::Of(self)) resident += program->residentBytes;
    for (const auto& [watch, taken] : steps) resident += taken.residentBytes;
    if (resident > kMostProgramBytes && !steps.empty() && ProgramProportionalBytes(processes) > kMostProgramBytes) {
        const auto largest = std::max_element(steps.begin(), steps.end(), [](const auto& a, const auto& b) {
            return a.second.residentBytes < b.second.residentBytes;
        });
        if (std::none_of(stops.begin(), stops.end(), [&](const auto& s) { return s.first == largest->first; }))
            stops.emplace_back(largest->first, PageCost::Memory);
    }
    // A stop may close a window and its page with it.
    for (const auto& [watch, cost] : stops)
        if (watch) watch->stop(cost);
}

void PageWatch::stop(PageCost cost) {
    // Ended, not asked: a process busy drawing answers no request.
    if (pid_ > 0) ::kill(pid_t(pid_), SIGKILL);
    endedPid_ = std::exchange(pid_, 0);
    allowanceMs_ = kMostPageProcessorMs;
    ending_ = cost;
}

}  // namespace MailViewing
