// Opens stored mails on a thread of its own: decoding a mail of tens of
// megabytes takes seconds, and the windows and the main program's lines are
// answered meanwhile. Mails are opened one at a time in the order asked; only
// the mail asked for last is answered, and a mail no longer wanted is given
// up at the next piece of its decoding.
#pragma once

#include <QObject>
#include <QThread>

#include <atomic>
#include <functional>

class MailOpenThread {
public:
    // Asked on the thread between the pieces of the work: true once the mail
    // is no longer wanted.
    using Cancelled = std::function<bool()>;
    // The work, run on the thread. The answer it gives back is run on the
    // thread that made this object, unless another mail was asked for or the
    // mail was cancelled meanwhile.
    using Work = std::function<std::function<void()>(const Cancelled& cancelled)>;

    MailOpenThread();
    // Gives up the mail being opened and waits for its thread: a piece of the
    // decoding at most.
    ~MailOpenThread();
    MailOpenThread(const MailOpenThread&) = delete;
    MailOpenThread& operator=(const MailOpenThread&) = delete;

    void open(Work work);
    // The mail asked for last is not wanted any more.
    void cancel() { ++asked_; }

private:
    // Counts the mails asked for and the cancels; the thread reads it to see
    // whether its mail is still wanted.
    std::atomic<quint64> asked_ = 0;
    // Lives on the owner's thread: the answers run in its context.
    QObject owner_;
    QThread thread_;
    QObject* worker_;
};
