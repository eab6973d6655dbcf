// Opens a stored mail for reading aloud on a thread of its own: decoding a
// big mail (tens of megabytes) takes seconds, and the window and the main
// program's lines are answered meanwhile. Mails are opened one at a time in
// the order asked; only the mail asked for last is answered, and a mail no
// longer wanted stops being decoded at the next piece. A mail longer than
// the companions open is not read at all.
#pragma once

#include "foundation/channel/companion_record.h"
#include "foundation/tables/table.h"
#include "maillib/mime/mail_open_thread.h"

#include <QStringList>

#include <functional>
#include <memory>

class SpeechMailOpener {
public:
    struct Opened {
        // The mail gave no text (missing, not a mail file, no text part).
        bool empty = true;
        // Its text cut into sentences, at most the limit given.
        QStringList sentences;
        // Its part table, as the mail library wrote it.
        std::shared_ptr<Table> parts;
        // The mail library's faults while it wrote the display files.
        QStringList errors;
        // What the family is told of a mail too long to be read; "" else.
        QString tooLarge;
    };

    // sentenceLimit: the most sentences a mail gives.
    explicit SpeechMailOpener(qsizetype sentenceLimit) : limit_(sentenceLimit) {}

    // Told on the owner's thread with the mail asked for last.
    void setOpened(std::function<void(const Opened&)> handler) { opened_ = std::move(handler); }
    // Opens the mail the record names (its FilePath).
    void open(const CompanionRecord& record);
    // The mail asked for last is not wanted any more.
    void cancel() { thread_.cancel(); }

    // The work itself, on the calling thread; cancelled is asked between the
    // pieces of the decoding.
    static Opened Open(const CompanionRecord& record, qsizetype sentenceLimit,
                       const std::function<bool()>& cancelled = {});

private:
    qsizetype limit_;
    std::function<void(const Opened&)> opened_;
    MailOpenThread thread_;
};
