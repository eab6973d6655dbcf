#include "viewer/window/mail_form.h"

#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/files/base_file_data.h"
#include "foundation/files/base_files.h"
#include "foundation/files/base_paths.h"
#include "foundation/tables/table_kind.h"
#include "foundation/text/base_texts.h"
#include "foundation/text/mail_address.h"
#include "foundation/truth.h"
#include "maillib/headers/header_fields.h"
#include "maillib/html/html_info.h"
#include "maillib/html/html_template.h"
#include "maillib/html/mail_view_links.h"
#include "maillib/html/text_to_html.h"
#include "maillib/mime/attachments.h"
#include "maillib/mime/given_page.h"
#include "maillib/mime/mail_text_boxes.h"
#include "maillib/mime/pane_text.h"
#include "maillib/mime/work_paths.h"
#include "viewer/shell/viewer_state.h"
#include "viewer/shell/viewer_texts.h"
#include "viewer/window/text_view_slices.h"
#include "viewer/window/mail_file_check.h"
#include "viewer/window/mail_form_texts.h"

#include <QFileInfo>

using namespace MailFormTexts;

namespace {

constexpr int kWholeFile = 2;
constexpr int kHtmlSource = 3;
// The most characters the text view and the source pane each hold (a book of
// some five hundred pages): a text view lays out and keeps all it holds, and
// one of tens of megabytes held the window for seconds and took a gigabyte.
constexpr qsizetype kMostPaneChars = qsizetype(1) << 20;

QString tab() { return QStringLiteral("\t"); }

}  // namespace

MailForm::MailForm(MailFormView& view, ViewerState& state, std::function<void(const QString&)> sendToMain)
    : view_(view), state_(state), sendToMain_(std::move(sendToMain)) {
    AllDEF::SetTableColumns(TableKinds::kMailPart, parts_);
}

// A piece of work that answers the window's events on the way (filling the
// panes, making the page line by line): a window closed meanwhile is told
// when the last such piece is over, so that it goes after it, not under it.
class MailForm::Working {
public:
    explicit Working(MailForm& form) : form_(form) { ++form_.working_; }
    ~Working() {
        if (--form_.working_ == 0) form_.view_.workEnded();
    }
    Working(const Working&) = delete;
    Working& operator=(const Working&) = delete;

private:
    MailForm& form_;
};

// A mail as it came out of its decoding: the record and what the views and
// the part list were given.
struct MailForm::Opened {
    int result = 0;
    MailEasyOutModule::MailViewRecord view;
    CompanionRecord record;
    MailEasyOutModule::MailTextBoxes boxes;
    QStringList errors;
    Table parts;
};

// Decodes the mail of the record on the opener's thread, into views and a
// part list of its own; the window is given them on its own thread.
std::shared_ptr<const MailForm::Opened> MailForm::openAway(MailEasyOutModule::MailViewRecord view,
                                                            CompanionRecord record,
                                                            const MailOpenThread::Cancelled& cancelled) {
    auto out = std::make_shared<Opened>();
    AllDEF::SetTableColumns(TableKinds::kMailPart, out->parts);
    out->boxes.onError = [errors = &out->errors](const QString& description) { errors->append(description); };
    view.Views = &out->boxes;
    view.TmpList = &out->parts;
    // Icons are pictures of the windows' thread.
    view.ShowIcons = 0;
    view.Cancelled = cancelled;
    out->result = MailEasyOutModule::MailFileOpen(view, record);
    view.Views = nullptr;
    view.TmpList = nullptr;
    view.Cancelled = {};
    out->view = std::move(view);
    out->record = std::move(record);
    return out;
}

void MailForm::Open() {
    mailRecord_ = {};
    QOR_Module::CompanionRecordRead(startText_, mailRecord_, -1);
    const QString path = mailRecord_.FilePath;
    // A window without its mail is not left standing empty: the reader is
    // told which file it names and what stands there instead.
    if (const MailFileCheck::Kind kind = MailFileCheck::Of(path); kind != MailFileCheck::Kind::Mail) {
        view_.notice(MailFileCheck::Notice(kind, path));
        view_.unloadSelf();
        return;
    }
    htmlAvailable_ = false;
    htmlShown_ = 0;
    pageNoteShown_ = false;
    pageStopped_ = false;
    stopNoteShown_ = false;
    sourceToggle_ = 1;
    if (!opening_) view_.setBusy(true);
    headerPaneApply(state_.HeaderPaneMode == 1);
    view_.TextSizeChg();

    view_.showTextView();
    view_.setChgCaption(kShowHtml);
    viewRecord_ = {};
    viewRecord_.SrcFile = path;
    viewRecord_.LinePrefix.clear();
    viewRecord_.SrcViewMode = kWholeFile;
    viewRecord_.NoUI = 0;
    viewRecord_.MostBytes = MailEasyOutModule::kMostCompanionMailBytes;
    viewRecord_.MostShownChars = kMostPaneChars;
    parts_.clearRows();
    // Decoding a mail of tens of megabytes takes seconds: the window goes on
    // answering meanwhile, and a mail asked for again supersedes it.
    opening_ = true;
    if (!opener_) opener_ = std::make_unique<MailOpenThread>();
    opener_->open([this, view = viewRecord_, record = mailRecord_](const MailOpenThread::Cancelled& cancelled) {
        std::shared_ptr<const Opened> out = openAway(view, record, cancelled);
        return std::function<void()>([this, out] { opened(*out); });
    });
}

void MailForm::Unloading() {
    unloaded_ = true;
    if (opener_) opener_->cancel();
    if (opening_) view_.setBusy(false);
    opening_ = false;
}

// A long text goes into the text view a piece at a time, with the window's
// events between: a "Q" or a close is answered while a million characters
// are laid in, and the rest is then left out.
void MailForm::insertBodyInPieces(MailEasyOutModule::MailViewBoxes& boxes, const QString& body) {
    for (qsizetype from = 0; from < body.size() && !unloaded_;) {
        const qsizetype to = TextViewSlices::End(body, from);
        boxes.insertBodyText(body.mid(from, to - from));
        boxes.partDone();
        from = to;
    }
}

void MailForm::opened(const Opened& opened) {
    const Working working(*this);
    opening_ = false;
    mailRecord_ = opened.record;
    // The record as the open left it (no views: the window's are filled below).
    viewRecord_ = opened.view;
    if (opened.result == -1) htmlAvailable_ = viewRecord_.HtmlExists != 0;
    if (viewRecord_.TooLargeBytes > 0) {
        // Nothing of it was read: the reader is told which mail and why, and
        // the window goes as for a missing mail.
        view_.setBusy(false);
        view_.notice(MailEasyOutModule::MailTooLargeNotice(viewRecord_));
        view_.unloadSelf();
        return;
    }
    if (MailEasyOutModule::MailViewBoxes* boxes = view_.boxes()) {
        for (const QString& error : opened.errors) boxes->showError(error);
        boxes->setHeaderText(opened.boxes.header);
        boxes->setSourceText(opened.boxes.source);
        boxes->moveSourceCaretToStart();
        boxes->clearBody();
        if (opened.boxes.bodyRich)
            boxes->setBodyRichText(opened.boxes.body);
        else
            insertBodyInPieces(*boxes, opened.boxes.body);
        if (unloaded_) {
            view_.setBusy(false);
            return;
        }
        boxes->moveBodyCaretToStart();
    }
    std::vector<TableRow> rows;
    for (int row = 1; row <= opened.parts.rowCount(); ++row) rows.push_back(*opened.parts.row(row));
    parts_.clearRows();
    parts_.appendRows(std::move(rows));
    parts_.setVisible(opened.parts.isVisible());
    MailEasyOutModule::PartIconsSet(parts_);

    view_.setCaption(mailRecord_.SubjectText);
    view_.TextSizeChg();

    htmlRecord_ = {};
    htmlRecord_.TextFile = viewRecord_.TxtFile;
    // ".html" becomes ".htm": the converted page never overwrites the mail's
    // own HTML part.
    htmlRecord_.HtmlFile = viewRecord_.HtmlFile.isEmpty()
                               ? QString()
                               : viewRecord_.HtmlFile.chopped(1);
    QString sender = AllDEF::AddressNameGet(mailRecord_.FromText);
    if (sender.isEmpty()) sender = AllDEF::AddressLocalGet(mailRecord_.FromText);
    htmlRecord_.SenderText = sender;
    htmlRecord_.DateLine = mailRecord_.DateText;
    htmlRecord_.TitleText = mailRecord_.SubjectText;
    htmlRecord_.HTMLInfo = mailRecord_.OptionText;
    htmlRecord_.HtmlMode = -1;

    if (mailRecord_.Mode == 1) M_H_Html();
    if (unloaded_) {
        view_.setBusy(false);
        return;
    }
    view_.buttonEnabledSet(kKeyHtml, htmlAvailable_);
    viewButtonsSet();
    view_.toFront();
    view_.setBusy(false);
}

void MailForm::viewButtonsSet() {
    view_.buttonPressedSet(kKeyText, htmlShown_ == 0);
    view_.buttonPressedSet(kKeyHtml, htmlShown_ == 1);
}

void MailForm::headerPaneApply(bool shown) {
    headerPaneShown_ = shown;
    view_.headerPaneSet(shown);
}

bool MailForm::showHtml() {
    // The bound holds for the page the browser is given, after every rewrite.
    const MailEasyOutModule::GivenPage given = MailEasyOutModule::PageGiven(viewRecord_.HtmlFile);
    if (given.tooLong()) keptAsText(given.bytes);
    if (given.file.isEmpty()) return false;
    view_.showHtmlView(given.file, MailEasyOutModule::PartFolderOf(viewRecord_.MailFile));
    return true;
}

bool MailForm::keptAsText(qint64 pageBytes) {
    return MailEasyOutModule::KeptAsText(pageBytes, view_.boxes(), pageNoteShown_);
}

void MailForm::M_F_Chg() {
    if (htmlShown_ == 1) {
        htmlShown_ = 0;
        view_.setChgCaption(kShowHtml);
        view_.showTextView();
    } else if (htmlAvailable_ && pageStopped_) {
        view_.showTextView();
    } else if (htmlAvailable_) {
        qint64 tooLong = 0;
        if (viewRecord_.HtmlLinked == 0) {
            QString unused;
            MailEasyOutModule::HtmlCidLinkChg(viewRecord_.HtmlFile, parts_, unused, &tooLong);
        }
        if (tooLong > 0) {
            keptAsText(tooLong);
            view_.showTextView();
        } else if (!showHtml()) {
            view_.showTextView();
        } else {
            htmlShown_ = 1;
            view_.setChgCaption(kShowText);
        }
    }
    viewButtonsSet();
}

void MailForm::M_H_Html() {
    if (htmlRecord_.TextFile.isEmpty() || htmlRecord_.HtmlFile.isEmpty()) return;
    // The page of a text is longer than the text: a text too long is not made
    // into one.
    if (keptAsText(QFileInfo(htmlRecord_.TextFile).size())) return;
    const Working working(*this);
    HtmlChngeModule::HtmlTemplateRead(state_.TemplateFile, htmlRecord_.TemplatePart);
    HtmlChngeModule::HTMLInfoSet(htmlRecord_);
    HtmlChngeModule::TextToHtml(htmlRecord_, -1, [this] { return unloaded_; });
    if (unloaded_) return;
    viewRecord_.HtmlFile = htmlRecord_.HtmlFile;
    if (!BaseModule::FileExists(viewRecord_.HtmlFile)) return;
    viewRecord_.HtmlExists = -1;
    htmlAvailable_ = true;
    view_.buttonEnabledSet(kKeyHtml, true);
    if (showHtml()) {
        htmlShown_ = 1;
        view_.setChgCaption(kShowText);
    }
    viewButtonsSet();
}

void MailForm::SourceSwitch() {
    QString text;
    if (sourceToggle_ == 1) {
        sourceToggle_ = 2;
        text = MailEasyOutModule::MailFileTextGet(viewRecord_.MailFile, kWholeFile, kMostPaneChars);
    } else {
        sourceToggle_ = 1;
        text = MailEasyOutModule::MailFileTextGet(viewRecord_.HtmlFile, kHtmlSource, kMostPaneChars);
    }
    if (MailEasyOutModule::MailViewBoxes* boxes = view_.boxes()) {
        boxes->setSourceText(text);
        boxes->moveSourceCaretToStart();
    }
    view_.buttonPressedSet(kKeySource, true);
}

// The attachment code's save dialog starts in the viewer's folder and hands
// back the folder chosen (a program is only ever offered for saving).
void MailForm::attachmentExec(int mode, int row) {
    MailEasyOutModule::LastSaveFolder = state_.AttachFolder;
    MailEasyOutModule::TmpFileExec(parts_, mode, row);
    if (!MailEasyOutModule::LastSaveFolder.isEmpty()) state_.AttachFolder = MailEasyOutModule::LastSaveFolder;
}

void MailForm::AttachmentOpen(int row) { attachmentExec(1, row); }

void MailForm::M_T_Save(int index) {
    for (int row = 1; row <= parts_.rowCount(); ++row)
        if (parts_.isSelected(row)) attachmentExec(index == 1 ? 1 : 0, row);
}

void MailForm::HtmlLinkFollow(const QUrl& url) {
    if (MailViewLinks::IsWebLink(url)) view_.openInBrowser(url);
}

void MailForm::HtmlPageStopped(MailEasyOutModule::PageCost cost, qint64 mostBytes) {
    pageStopped_ = true;
    MailEasyOutModule::NoteStopped(cost, mostBytes, view_.boxes(), stopNoteShown_);
    htmlShown_ = 0;
    view_.setChgCaption(kShowHtml);
    view_.showTextView();
    viewButtonsSet();
}

void MailForm::ToolbarClick(const QString& key) {
    if (key == kKeyReply) {
        M_F_Send(0);
    } else if (key == kKeyForward) {
        M_F_Send(1);
    } else if (key == kKeyPrinter) {
        Print();
    } else if (key == kKeyMailer) {
        MailerStartReq();
    } else if (key == kKeySave) {
        SaveText();
    } else if (key == kKeyText) {
        htmlShown_ = 1;
        M_F_Chg();
    } else if (key == kKeyHtml) {
        htmlShown_ = 0;
        M_F_Chg();
    } else if (key == kKeySource) {
        if (view_.shiftPressed() && headerPaneShown_ && htmlAvailable_)
            SourceSwitch();
        else
            M_W_H();
    }
}

void MailForm::sendTran(const QString& kind, const CompanionRecord& record) {
    if (sendToMain_) sendToMain_(ChannelWord::Tran + tab() + QOR_Module::CompanionRecordMake(kind, record));
}

void MailForm::M_F_Send(int index) {
    mailRecord_.Kind = ChannelWord::Send;
    mailRecord_.Mode = qint16(index + 1);
    sendTran(ChannelWord::Send, mailRecord_);
}

void MailForm::M_F_Speak() {
    CompanionRecord record;
    record.Kind = ChannelWord::Speak;
    record.FilePath = mailRecord_.FilePath;
    sendTran(ChannelWord::Speak, record);
}

MailForm::FileMenuState MailForm::FileMenuGet() const {
    const QString selected = BaseModule::TrimChars(view_.bodySelection(), 0);
    FileMenuState menu;
    menu.speak = state_.SpeechAvailable;
    // Only a web address goes to the browser: "file:" and "\\" paths are not
    // handed to the desktop.
    menu.browser = !MailViewLinks::BrowserTargetOf(selected).isEmpty();
    menu.writeMail = selected.contains(QLatin1Char('@'));
    menu.saveAsFile = !view_.bodyText().isEmpty();
    menu.viewSwitch = htmlAvailable_;
    return menu;
}

void MailForm::BrowserOpen() {
    const QString target = MailViewLinks::BrowserTargetOf(view_.bodySelection());
    if (!target.isEmpty()) view_.openInBrowser(QUrl(target, QUrl::StrictMode));
}

void MailForm::MailWrite() {
    const QString lower = BaseModule::TrimChars(view_.bodySelection(), 0).toLower();
    if (!lower.contains(QLatin1Char('@'))) return;
    CompanionRecord record;
    record.Kind = ChannelWord::Send;
    record.ToText = AllDEF::MailAddressGet(lower, -1);
    sendTran(ChannelWord::Send, record);
}

void MailForm::SaveText() {
    view_.buttonPressedSet(kKeySave, true);
    const QString path = view_.saveDialog(state_.AttachFolder, MailViewLinks::SaveAsName(mailRecord_.SubjectText));
    if (!path.isEmpty()) {
        state_.AttachFolder = BaseModule::PathFolderGet(path);
        // A view that holds only the head of a long text saves the whole
        // text, as its display file keeps it (Shift-JIS, CR LF).
        QByteArray bytes;
        const QString failed = viewRecord_.BodyCut && BaseModule::MyFileRead(viewRecord_.TxtFile, bytes) == kTrue
                                   ? MailViewLinks::SaveAsBytes(path, bytes)
                                   : MailViewLinks::SaveAsText(path, view_.bodyText());
        if (!failed.isEmpty()) view_.notice(failed);
    }
    view_.buttonPressedSet(kKeySave, false);
}

void MailForm::Print() {
    view_.buttonPressedSet(kKeyPrinter, true);
    view_.printText(view_.headerText(), view_.bodyText());
    view_.buttonPressedSet(kKeyPrinter, false);
}

QString MailForm::MailIdGet(const QString& path) {
    QString name = BaseModule::PathFileGet(path);
    const QString ext = BaseModule::PathExtGet(name);
    if (!ext.isEmpty()) name.chop(ext.size() + 1);
    return name;
}

void MailForm::MailerStartReq() {
    if (sendToMain_)
        sendToMain_(ChannelWord::Command + tab() + ViewerTexts::kMailerWord + tab() +
                    MailIdGet(mailRecord_.FilePath));
}

void MailForm::M_W_H() {
    const bool shown = !headerPaneShown_;
    headerPaneApply(shown);
    state_.HeaderPaneMode = shown ? 1 : 0;
    view_.TextSizeChg();
}
