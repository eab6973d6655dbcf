#include "speech/reader/speech_mail_opener.h"

#include "foundation/tables/table_kind.h"
#include "maillib/mime/display_files.h"
#include "maillib/mime/mail_text_boxes.h"
#include "speech/sentences/sentence_split.h"

SpeechMailOpener::SpeechMailOpener(qsizetype sentenceLimit, QObject* parent)
    : QObject(parent), limit_(sentenceLimit), worker_(new QObject) {
    worker_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.start();
}

SpeechMailOpener::~SpeechMailOpener() {
    thread_.quit();
    thread_.wait();
}

void SpeechMailOpener::open(const CompanionRecord& record) {
    const quint64 asked = ++asked_;
    const qsizetype limit = limit_;
    QMetaObject::invokeMethod(worker_, [this, record, asked, limit] {
        const Opened opened = Open(record, limit, [this, asked] { return asked != asked_.load(); });
        // Back on the owner's thread, where asked_ lives; a mail asked for
        // meanwhile supersedes this one.
        QMetaObject::invokeMethod(this, [this, opened, asked] {
            if (asked == asked_ && opened_) opened_(opened);
        }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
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
    CompanionRecord header = record;
    MailEasyOutModule::MailFileOpen(view, header);
    if (view.TooLargeBytes > 0) out.tooLarge = MailEasyOutModule::MailTooLargeNotice(view);
    if (cancelled && cancelled()) return out;
    out.empty = boxes.body.isEmpty();
    out.sentences = SpeechSentences::Split(boxes.body, sentenceLimit);
    return out;
}
