#include "maillib/mime/mail_open_thread.h"

MailOpenThread::MailOpenThread() : worker_(new QObject) {
    // Named, so that the system's tools (ps, a debugger, the tests) find it.
    thread_.setObjectName(QStringLiteral("MailOpen"));
    worker_->moveToThread(&thread_);
    QObject::connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.start();
}

MailOpenThread::~MailOpenThread() {
    cancel();
    thread_.quit();
    thread_.wait();
}

void MailOpenThread::open(Work work) {
    const quint64 asked = ++asked_;
    QMetaObject::invokeMethod(worker_, [this, work = std::move(work), asked] {
        std::function<void()> answer = work([this, asked] { return asked != asked_.load(); });
        // Back on the owner's thread; a mail asked for meanwhile supersedes
        // this one.
        QMetaObject::invokeMethod(&owner_, [this, answer = std::move(answer), asked] {
            if (asked == asked_ && answer) answer();
        }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}
