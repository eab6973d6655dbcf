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
    qint64 lastDrawingMs = -1;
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
    lastProcessorMs_ = use ? use->processorMs : 0;
    allowanceMs_ = kMostPageProcessorMs;
}

qint64 PageWatch::takenSinceStep(bool& tooLarge) {
    // Asked at each step: the browser does not tell every new process. The
    // one ended here is not looked at again (its number may be another's).
    qint64 pid = page_->renderProcessPid();
    if (pid == endedPid_) pid = 0;
    if (pid != pid_) processChanged(pid);
    const std::optional<ProcessUse::Use> use = ProcessUse::Of(pid_);
    if (!use) return -1;
    tooLarge = use->residentBytes > kMostPageResidentBytes;
    const qint64 taken = std::max<qint64>(0, use->processorMs - lastProcessorMs_);
    lastProcessorMs_ = use->processorMs;
    return taken;
}

bool PageWatch::charge(qint64 takenMs, qint64 elapsedMs) {
    const bool resting = takenMs * 10 < elapsedMs;
    const qint64 earned = resting ? elapsedMs * kPageProcessorMsPerRestingSecond / 1000 : 0;
    allowanceMs_ = std::min(kMostPageProcessorMs, allowanceMs_ + earned) - takenMs;
    return allowanceMs_ < 0;
}

void PageWatch::StepAll() {
    Watches& all = All();
    const qint64 elapsedMs = all.sinceStep.restart();
    if (all.live.empty()) return;
    const qint64 drawingMs = ProcessUse::ThreadsProcessorMs(::getpid(), DrawingThreads());
    const qint64 drawn = all.lastDrawingMs < 0 ? 0 : std::max<qint64>(0, drawingMs - all.lastDrawingMs);
    all.lastDrawingMs = drawingMs;

    struct Step {
        QPointer<PageWatch> watch;
        qint64 taken = -1;
        bool tooLarge = false;
    };
    std::vector<Step> steps;
    for (PageWatch* watch : all.live) {
        Step step{watch};
        step.taken = watch->takenSinceStep(step.tooLarge);
        if (step.taken >= 0) steps.push_back(step);
    }
    // The compositor's work goes to the pages whose processes worked (an
    // animation's frames come from its page's process), else to all.
    const auto busy = std::count_if(steps.begin(), steps.end(), [](const Step& s) { return s.taken > 0; });
    std::vector<std::pair<QPointer<PageWatch>, PageCost>> stops;
    for (const Step& step : steps) {
        const qint64 share = busy == 0 ? drawn / qint64(steps.size()) : (step.taken > 0 ? drawn / busy : 0);
        if (step.tooLarge)
            stops.emplace_back(step.watch, PageCost::Memory);
        else if (step.watch->charge(step.taken + share, elapsedMs))
            stops.emplace_back(step.watch, PageCost::Processor);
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
