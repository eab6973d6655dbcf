#include "maillib/ui/web/page_watch.h"

#include "platform/process_use.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>

#include <algorithm>
#include <utility>
#include <vector>

#include <signal.h>
#include <unistd.h>

namespace MailViewing {

namespace {

// The browser's threads in this process that draw what the pages' processes
// hand them: the display compositor, and the GPU thread where there is one.
const QByteArrayList& DrawingThreads() {
    static const QByteArrayList names{"VizCompositorTh", "CrGpuMain"};
    return names;
}

struct Watches {
    std::vector<PageWatch*> live;
    QTimer* timer = nullptr;
    QElapsedTimer sinceStep;
    ProcessUse::ThreadsUse lastDrawing{-1, -1};
};

Watches& All() {
    static Watches watches;
    return watches;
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
    taken.tooLarge = use->residentBytes > kMostPageResidentBytes;
    taken.processorMs = std::max<qint64>(0, use->processorMs - last_.processorMs);
    taken.demandMs = std::max<qint64>(0, use->demandMs - last_.demandMs);
    last_ = *use;
    return taken;
}

bool PageWatch::charge(const Taken& taken, qint64 elapsedMs) {
    // Resting: its threads neither ran nor waited to run for a tenth of the
    // time (waiting counts: on a busy machine a page drawing for ever waits).
    const bool resting = taken.demandMs * 10 < elapsedMs;
    const qint64 earned = resting ? elapsedMs * kPageProcessorMsPerRestingSecond / 1000 : 0;
    allowanceMs_ = std::min(kMostPageProcessorMs, allowanceMs_ + earned) - taken.processorMs;
    return allowanceMs_ < 0;
}

void PageWatch::StepAll() {
    Watches& all = All();
    const qint64 elapsedMs = all.sinceStep.restart();
    if (all.live.empty()) return;
    const ProcessUse::ThreadsUse drawing = ProcessUse::OfThreads(::getpid(), DrawingThreads());
    Taken drawn;
    if (all.lastDrawing.processorMs >= 0) {
        drawn.processorMs = std::max<qint64>(0, drawing.processorMs - all.lastDrawing.processorMs);
        drawn.demandMs = std::max<qint64>(0, drawing.demandMs - all.lastDrawing.demandMs);
    }
    all.lastDrawing = drawing;

    std::vector<std::pair<QPointer<PageWatch>, Taken>> steps;
    for (PageWatch* watch : all.live)
        if (const std::optional<Taken> taken = watch->takenSinceStep()) steps.emplace_back(watch, *taken);
    // The compositor's work goes to the pages whose processes worked (an
    // animation's frames come from its page's process), else to all.
    const auto busy = std::count_if(steps.begin(), steps.end(), [](const auto& s) { return s.second.demandMs > 0; });
    std::vector<std::pair<QPointer<PageWatch>, PageCost>> stops;
    for (auto& [watch, taken] : steps) {
        const qint64 sharing = busy == 0 ? qint64(steps.size()) : (taken.demandMs > 0 ? qint64(busy) : 0);
        if (sharing > 0) {
            taken.processorMs += drawn.processorMs / sharing;
            taken.demandMs += drawn.demandMs / sharing;
        }
        if (taken.tooLarge)
            stops.emplace_back(watch, PageCost::Memory);
        else if (watch->charge(taken, elapsedMs))
            stops.emplace_back(watch, PageCost::Processor);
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
