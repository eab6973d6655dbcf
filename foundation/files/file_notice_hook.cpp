/*
 * Passes file failures to functions that the program installs, and holds back repeats of a failed
 * save. TellSaveOutcome sends a success to SaveSucceeded, which forgets the path, and a failure to
 * TellSaveFailure, which tells it only when the path was not yet remembered. Telling writes the
 * warning log at once, then runs the logger before the teller on the application's thread.
 * ShowFileNotice stands apart: it calls its shower directly on the caller's thread.
 */
#include "foundation/files/file_notice_hook.h"

#include "foundation/files/write_cause.h"
#include "foundation/hook_registry.h"
#include "platform/atomic_file.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMutex>
#include <QSet>
#include <QThread>

#include <atomic>

namespace {
// Atomic, since a worker thread may load a hook while another thread installs one.
std::atomic<FileNoticeShower> g_shower{nullptr};
std::atomic<FileNoticeShower> g_teller{nullptr};
std::atomic<FileNoticeShower> g_logger{nullptr};
// The files whose last save failed and was told.
QMutex g_failedMutex;
QSet<QString> g_failed;
[[maybe_unused]] const bool fileNoticeHooks =
    HookRegistry::Add("InstallFileNoticeShower", [] { return g_shower.load() != nullptr; });
}  // namespace

void InstallFileNoticeShower(FileNoticeShower shower) { g_shower.store(shower); }

void ShowFileNotice(const QString& text) {
    if (const FileNoticeShower shower = g_shower.load()) shower(text);
}

void InstallFileFailureTeller(FileNoticeShower teller) { g_teller.store(teller); }
void InstallFileFailureLogger(FileNoticeShower logger) { g_logger.store(logger); }

namespace {

// The log window and the boxes belong to the window thread: a save on a
// worker thread is told there later.
void OnWindowThread(FileNoticeShower first, FileNoticeShower second, const QString& text) {
    if (!first && !second) return;
    // Functions and text are captured by value, because a queued call runs after this function has
    // returned.
    const auto run = [first, second, text] {
        if (first) first(text);
        if (second) second(text);
    };
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no thread to queue to, so the call runs here.
    if (app && QThread::currentThread() != app->thread())
        QMetaObject::invokeMethod(app, run, Qt::QueuedConnection);
    else
        run();
}

}  // namespace

void LogFileFailure(const QString& text) {
    qWarning().noquote() << text;
    OnWindowThread(g_logger.load(), nullptr, text);
}

void TellFileFailure(const QString& text) {
    qWarning().noquote() << text;
    OnWindowThread(g_logger.load(), g_teller.load(), text);
}

void TellSaveFailure(const QString& path, const QString& text) {
    {
        // The lock ends with this block, before the telling, so a teller that saves a file itself
        // can come back here without a deadlock.
        const QMutexLocker locker(&g_failedMutex);
        if (g_failed.contains(path)) {
            qWarning().noquote() << text;
            return;
        }
        g_failed.insert(path);
    }
    TellFileFailure(text);
}

void SaveSucceeded(const QString& path) {
    const QMutexLocker locker(&g_failedMutex);
    g_failed.remove(path);
}

bool TellSaveOutcome(const QString& path, const QString& message, int error) {
    if (error == 0)
        SaveSucceeded(path);
    else
        TellSaveFailure(path, WriteCause::Told(message + path, error));
    return error == 0;
}

bool WriteFileTold(const QString& path, QByteArrayView bytes, const QString& message) {
    return TellSaveOutcome(path, message, AtomicFile::write(path, bytes).error());
}
