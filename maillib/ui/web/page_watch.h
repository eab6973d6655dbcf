// The browser work a mail page causes is watched: whatever the page asks of
// the browser, past a bound of processor time or memory its process is ended
// and the window shows the mail as text, saying why. A page is still once
// drawn (HtmlStill), so a page that keeps the browser busy or swells it is
// one no mail needs.
#pragma once

#include "maillib/mime/page_stopped.h"
#include "platform/process_use.h"

#include <QObject>

#include <functional>
#include <optional>

class QWebEnginePage;

namespace MailViewing {

// The processor time a page may take without rest: its load and first
// drawing, counted in every process and thread the page keeps busy (its own
// process, the browser's other processes, the program's drawing threads and,
// while the page works, its main thread).
// A page of half a megabyte of table cells takes well under a second.
inline constexpr qint64 kMostPageProcessorMs = 5000;
// What the page earns back for each second the engine rests from it (all
// that is counted for it runs or waits to run for less than a tenth of the
// time): a page that draws for ever never rests, however busy the machine,
// and spends its allowance whatever share of a core it gets; a page
// scrolled or resized rests between the family's moves and keeps it.
inline constexpr qint64 kPageProcessorMsPerRestingSecond = 1000;
// The memory the program may hold with its pages, the browser's processes
// counted (proportional set sizes): past it, its largest page is stopped.
// A program showing a small page holds about 260 MiB, one with half a
// megabyte of table cells under 600 MiB; the bound leaves room below a
// gigabyte for what grows between two looks.
inline constexpr qint64 kMostProgramBytes = qint64(900) << 20;
// How often the pages' processes are looked at.
inline constexpr int kPageWatchStepMs = 200;

using MailEasyOutModule::PageCost;

class PageWatch : public QObject {
public:
    explicit PageWatch(QWebEnginePage* page);
    ~PageWatch() override;

    // Called once the page's process is ended and the browser knows it: the
    // page is no longer drawn, and a new load starts another process.
    std::function<void(PageCost)> stopped;

    // Looks at every watched page's process once (all watches step together:
    // the browser's other processes and the program's drawing work for all
    // of them).
    static void StepAll();

private:
    // A load gives the page its whole allowance again.
    void loadStarted();
    // The page's process is another one: what it took so far is not counted.
    void processChanged(qint64 pid);
    // What the page's process took since the last step: processor time and
    // demand (ms), and its resident memory; nothing when it is gone.
    struct Taken {
        qint64 processorMs = 0;
        qint64 demandMs = 0;
        qint64 residentBytes = 0;
    };
    std::optional<Taken> takenSinceStep();
    // Charges what the page caused over `elapsedMs`; true when it is past
    // its allowance.
    bool charge(const Taken& taken, qint64 elapsedMs);
    static bool Resting(const Taken& taken, qint64 elapsedMs);
    void stop(PageCost cost);

    QWebEnginePage* page_;
    qint64 pid_ = 0;
    qint64 endedPid_ = 0;  // the process this watch ended
    std::optional<PageCost> ending_;  // why, until the browser knows it ended
    ProcessUse::Use last_;
    qint64 allowanceMs_ = kMostPageProcessorMs;
};

}  // namespace MailViewing
