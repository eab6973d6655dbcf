/*
 * Decodes a stored mail on a worker thread and brings its sentences, part table and errors back to
 * the owner. open() queues a job that runs the static Open() and returns a closure carrying the
 * result to the handler.
 */
#include "speech/reader/speech_mail_opener.h"

#include "foundation/tables/table_kind.h"
#include "maillib/mime/display_files.h"
#include "maillib/mime/mail_text_boxes.h"
#include "speech/sentences/sentence_split.h"

void SpeechMailOpener::open(const CompanionRecord& record) {
    // Record and limit are copied, so the worker reads no member; this is used only in the
    // returned closure.
    thread_.open([this, record, limit = limit_](const MailOpenThread::Cancelled& cancelled) -> std::function<void()> {
        Opened opened = Open(record, limit, cancelled);
        return [this, opened = std::move(opened)] {
            if (opened_) opened_(opened);
        };
    });
}

SpeechMailOpener::Opened SpeechMailOpener::Open(const CompanionRecord& record, qsizetype sentenceLimit,
                                                const std::function<bool()>& cancelled) {
    Opened out;
    out.parts = std::make_shared<Table>();
    AllDEF::SetTableColumns(TableKinds::kMailPart, *out.parts);
    MailEasyOutModule::MailTextBoxes boxes;
    boxes.onError = [&out](const QString& description) { out.errors.append(description); };
    MailEasyOutModule::MailViewRecord view;
    view.SrcFile = record.FilePath;
    view.Views = &boxes;
    view.TmpList = out.parts.get();
    view.MostBytes = MailEasyOutModule::kMostCompanionMailBytes;
    view.Cancelled = cancelled;
    // A working copy, since record is const; what becomes of it is dropped.
    CompanionRecord header = record;
    MailEasyOutModule::MailFileOpen(view, header);
    if (view.TooLargeBytes > 0) out.tooLarge = MailEasyOutModule::MailTooLargeNotice(view);
    // A cancelled mail skips the sentence split and returns with empty still true.
    if (cancelled && cancelled()) return out;
    out.empty = boxes.body.isEmpty();
    out.sentences = SpeechSentences::Split(boxes.body, sentenceLimit);
    return out;
}
