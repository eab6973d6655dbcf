#include "composer/window/mail_send_frm.h"

#include "composer/html/dhtml_module.h"
#include "composer/rules/reply_rules.h"
#include "composer/window/compose_texts.h"
#include "foundation/channel/qor_module.h"
#include "foundation/files/base_file_data.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/image_list_file.h"
#include "foundation/tables/rows/mail_part_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/mail_address.h"
#include "maillib/html/html_plain_text.h"
#include "maillib/mime/attachments.h"
#include "maillib/mime/display_files.h"
#include "maillib/mime/mail_text_boxes.h"
#include "maillib/mime/pane_text.h"
#include "maillib/rows/row_addresses.h"
#include "platform/cp932.h"

#include <QFileInfo>

namespace ComposeWindow {

namespace {

bool IsRegisteredAcount(const QString& address) {
    return !address.isEmpty() && LVModule::AcountRowFind(AllDEF::MailAddressGet(address, 0), 1) > 0;
}

}  // namespace

MailSendFrm::MailSendFrm(BodyEditorPort& editor, ComposeLinks links)
    : editor_(editor),
      links_(std::move(links)),
      recipients_(links_.sendListReq),
      senders_(settings_),
      attachments_(links_.attachDialog),
      signatures_(editor, links_),
      tools_(editor),
      source_(editor, links_),
      document_(editor, links_, tools_),
      clipboard_(editor, links_) {}

void MailSendFrm::Load() { settings_ = ComposeSettings::Load(); }

int MailSendFrm::ask(const QString& text, int defaultButton) const {
    if (!links_.msgYesNo) return defaultButton == 1 ? Texts::kYes : Texts::kNo;
    return links_.msgYesNo(text, defaultButton);
}

void MailSendFrm::focus(Field field) const {
    if (links_.focus) links_.focus(field);
}

void MailSendFrm::StartCom(const QString& requestLine) {
    bodyEdited_ = false;
    mailHandedOver_ = false;
    document_.setBasePath(WorkFolder());
    QOR_Module::CompanionRecordRead(requestLine, startRecord_, -1);
    replyPane_.clearPrefix();
    htmlSend_ = !links_.htmlAvailable ? 0 : links_.htmlComposeMode ? links_.htmlComposeMode() : 1;
    HtmlCheckClick(htmlSend_ == 1 ? 1 : 0);

    const qint16 mode = startRecord_.Mode;
    const QFileInfo base(startRecord_.FilePath);
    const bool baseMail = !startRecord_.FilePath.isEmpty() && base.isFile() && base.size() > 0;
    replyPane_.setShown(baseMail && startRecord_.SentFlag != 1);
    imageIndex_ = AllDEF::ImageIndexGet(startRecord_.OptionText);
    editor_.setUseDivOnCarriageReturn(true);

    QString proposed;
    if (!baseMail) {
        caption_ = T(Texts::kNewMailCaption);
        subject_ = startRecord_.OptionText;
        recipients_.setTo(startRecord_.ToText);
        recipients_.setCc(QString());
        proposed = proposedNewSender();
        document_.startEmpty();
    } else {
        openBaseMail();
        const bool carried = (mode == 2 && startRecord_.SentFlag == 0) || startRecord_.SentFlag == 1;
        // The mail's own HTML, its pictures pointed at their extracted parts;
        // a page that would pass the HTML views' bound is left as it is and
        // its text carried instead.
        QString html = QStringLiteral("-");
        qint64 tooLong = 0;
        if (links_.htmlAvailable && carried && !baseHtmlFile_.isEmpty() &&
            MailEasyOutModule::HtmlCidLinkChg(baseHtmlFile_, attachments_.rows(), html, &tooLong) == 0)
            html.clear();
        if ((!links_.htmlAvailable || tooLong > 0) && !baseHtmlFile_.isEmpty()) keepTextOfHtml(carried, tooLong);
        if (startRecord_.SentFlag == 0) applyQuotePrefix();
        caption_ = startRecord_.SubjectText;
        // The body: a forward or a re-edit carries the mail's text (an HTML
        // mail's HTML part comes with the HTML editor); a reply starts empty
        // beside its reply pane.
        if (carried && !baseHtmlFile_.isEmpty()) {
            HtmlCheckClick(1);
            const DHTMLModule::Prepared prepared =
                DHTMLModule::HtmlDocPrepare(html, DHTMLModule::kSourceIsText, WorkFolder());
            document_.setBasePath(prepared.baseFolder);
            editor_.setDocument(prepared.document, document_.basePath());
        } else if (carried) {
            const QString style = DHTMLModule::StyleBlockMake(DHTMLModule::DefaultFont::Load());
            editor_.setDocument(DHTMLModule::HtmlDocMake(replyPane_.text(), WorkFolder(), style, mode == 2),
                                document_.basePath());
        } else {
            document_.startEmpty();
        }
        const QString subject = startRecord_.SentFlag == 0
                                    ? ReplyRules::ReplySubject(startRecord_.SubjectText, mode)
                                    : startRecord_.SubjectText;
        if (!subject.isEmpty()) subject_ = subject;
        if (startRecord_.SentFlag != 0) {
            recipients_.setTo(startRecord_.ToText);
            senders_.setBoth(startRecord_.FromText);
            recipients_.setCc(mode == 2 ? QString() : startRecord_.CcText);
        } else {
            replyRecipients();
        }
        if (mode == 2) {
            recipients_.setTo(QString());
            // The block stands in lines of its own above the forwarded text,
            // plain or HTML alike; the caret waits below it.
            editor_.insertAbove(Texts::CrLf() + Texts::CrLf() + T(Texts::kForwardHeader) + Texts::CrLf() +
                              replyPane_.headerSummary() + Texts::CrLf() + Texts::CrLf());
        }
        proposed = startRecord_.SenderAddress;
    }
    SenderListSet(recipients_.to(), proposed);
    // The texts the edited check compares with.
    startRecord_.SubjectText = subject_;
    startRecord_.ToText = recipients_.to();
    startRecord_.CcText = recipients_.cc();
    startRecord_.FromText = ShownSender();
    editor_.focus();
}

QString MailSendFrm::proposedNewSender() const {
    if (!startRecord_.FromText.isEmpty()) return startRecord_.FromText;
    if (!settings_.LastSender.isEmpty() && settings_.LastAcountMode == 1 && IsRegisteredAcount(settings_.LastSender))
        return settings_.LastSender;
    return startRecord_.SenderAddress;
}

void MailSendFrm::openBaseMail() {
    attachments_.rows().clearRows();
    // The mail being answered, opened into the reply pane and the header summary.
    MailEasyOutModule::MailTextBoxes boxes;
    MailEasyOutModule::MailViewRecord view;
    view.SrcFile = startRecord_.FilePath;
    view.LinePrefix = replyPane_.quotePrefix();
    view.Views = &boxes;
    view.ShowIcons = -1;
    view.TmpList = &attachments_.rows();
    view.MostBytes = MailEasyOutModule::kMostCompanionMailBytes;
    MailEasyOutModule::MailFileOpen(view, startRecord_);
    // Nothing of a mail beyond the bound is read: the window opens without
    // its text, and the family is told why.
    if (view.TooLargeBytes > 0 && links_.msgOk) links_.msgOk(MailEasyOutModule::MailTooLargeNotice(view));
    // The pane shows lines ending in CR LF, as the mail's text file holds them.
    baseHtmlFile_ = view.HtmlExists != 0 ? view.HtmlFile : QString();
    replyPane_.setText(boxes.body);
    replyPane_.setHeaderSummary(boxes.header);
    replyPane_.setBaseSender(startRecord_.FromText);
}

void MailSendFrm::keepTextOfHtml(bool carried, qint64 tooLong) {
    // Where the browser engine cannot run, or the page is too long for it,
    // the mail's HTML cannot be edited: its text stands in (the HTML's own
    // when the mail has no text part), its pictures go, and a carried mail
    // says so.
    QString html;
    BaseModule::MyFileRead(baseHtmlFile_, html);
    if (replyPane_.text().trimmed().isEmpty())
        replyPane_.setText(Cp932::decode(HtmlPlainText::Of(Cp932::encode(html))));
    baseHtmlFile_.clear();
    if (!carried) return;
    Table& rows = attachments_.rows();
    for (int row = rows.rowCount(); row >= 1; --row) {
        const QString id = rows.cell(row, MailPartRow::kFileId);
        if (!id.isEmpty() && html.contains(QStringLiteral("cid:") + id, Qt::CaseInsensitive)) rows.removeRow(row);
    }
    if (links_.msgOk)
        links_.msgOk(tooLong > 0 ? MailEasyOutModule::PageTooLongNote(tooLong).trimmed() : T(Texts::kHtmlDropped));
}

void MailSendFrm::applyQuotePrefix() {
    if (startRecord_.SentFlag == 1) return;
    replyPane_.applyPrefix(GetRepMoji(settings_.PrefixKind, settings_.PrefixSeparator, replyPane_.baseSender()));
}

void MailSendFrm::RepMojiChg(int askMode) {
    if (askMode == -1) {
        if (!links_.repSetDialog) return;
        const QString answer = links_.repSetDialog(settings_.PrefixKind, settings_.PrefixSeparator);
        if (answer.isEmpty()) return;
        settings_.PrefixKind = answer.left(1).toInt();
        settings_.PrefixSeparator = answer.mid(1);
    }
    applyQuotePrefix();
}

void MailSendFrm::replyRecipients() {
    ReplyRules::ReplyBase base;
    base.from = startRecord_.FromText;
    base.replyTo = startRecord_.ExtraText;
    base.to = startRecord_.ToText;
    base.cc = startRecord_.CcText;
    base.senderAddress = startRecord_.SenderAddress;
    base.mode = startRecord_.Mode;
    ReplyRules::ReplyLookups lookups;
    lookups.isAccount = [](const QString& address) { return IsRegisteredAcount(address); };
    // Known otherwise: a user row whose address the mail really arrives at.
    lookups.isKnown = [](const QString& address) {
        const Table* users = TableList(MailBoxes::kUsers);
        return users && LVBaseModule::FindRowMulti(*users, 3, {UserRow::kOriginalHost, address}) > 0;
    };
    lookups.accountAddressOfRow = [](int row) { return LVModule::AcountAddressGet(row); };
    const ReplyRules::ReplyRecipients recipients = ReplyRules::ReplyRecipientsOf(base, lookups);
    recipients_.setTo(recipients.to);
    recipients_.setCc(recipients.cc);
    // The account the mail came to is the one to send from.
    if (!recipients.sender.isEmpty()) startRecord_.SenderAddress = recipients.sender;
    if (recipients.askForCc && ask(T(Texts::kAskReplyAll), 2) != Texts::kYes) recipients_.setCc(QString());
}

void MailSendFrm::HtmlCheckClick(int value) {
    if (!links_.htmlAvailable) value = 0;
    htmlCheck_ = value;
    htmlSend_ = value == 1 ? 1 : 0;
    editor_.setHtmlCommandsEnabled(htmlSend_ == 1);
}

EditMode MailSendFrm::CurrentEditMode() const {
    if (htmlSend_ != 1) return EditMode::Plain;
    return source_.shown() ? EditMode::Source : EditMode::Html;
}

void MailSendFrm::SourceSwitch() {
    QString basePath = document_.basePath();
    source_.toggle(basePath);
    document_.setBasePath(basePath);
}

bool MailSendFrm::MailClear() {
    if (ask(T(Texts::kAskClearMail), 2) != Texts::kYes) return false;
    document_.clear();
    attachments_.rows().clearRows();
    return true;
}

void MailSendFrm::ReplyCopy() {
    if (links_.setClipboardText) links_.setClipboardText(replyPane_.text());
    editor_.pasteText(replyPane_.text());
    // A paste is an edit.
    bodyEdited_ = true;
}

bool MailSendFrm::DHComExec(int command) {
    // The table dialog is the form's own, in either mode.
    if (command == kCmdCreateTable) {
        TableCreate();
        return false;
    }
    return document_.exec(command, htmlSend_ == 1);
}

int MailSendFrm::AppendTmpFile(QString& folder) {
    const QStringList chosen = attachments_.choose(folder);
    for (const QString& file : chosen) TmpFileAppendMailSend(file);
    return int(chosen.size());
}

int MailSendFrm::FilesDropped(const QList<QUrl>& urls) {
    const QStringList files = AttachmentRows::DroppedFiles(urls);
    for (const QString& file : files) TmpFileAppendMailSend(file);
    return int(files.size());
}

void MailSendFrm::EditComExec(int command) {
    if (clipboard_.exec(command, source_.shown())) bodyEdited_ = true;
}

}  // namespace ComposeWindow
