/*
 * Turns the picked list row into a mail file and shows it. MailListSelShow hands the row to
 * rowShow, which finds the file by the open node's kind; MailPaneFill opens it into record_,
 * parts_ and the panes, and MailViewSet brings the fitting pane to the front. shownFile_ tells
 * which file is open and stops it being opened twice, while record_.SrcViewMode tells what was
 * loaded last and stops needless reloads. The commands for writing, saving and opening work on
 * what the text pane and parts_ then hold.
 */
#include "mailbox/view/mail_view.h"

#include "mailbox/external/out_mail_extract.h"

#include "entities/mailfiles/mail_file_path.h"
#include "foundation/channel/companion_record.h"
#include "foundation/channel/qor_module.h"
#include "foundation/controls/list_control.h"
#include "foundation/files/base_file_data.h"
#include "foundation/files/base_files.h"
#include "foundation/files/base_paths.h"
#include "foundation/files/plain_file_name.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/mail_part_row.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/rows/meiwaku_row.h"
#include "foundation/tables/rows/saved_mail_row.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/base_texts.h"
#include "foundation/text/mail_address.h"
#include "maillib/html/mail_view_links.h"
#include "maillib/companions/main_options.h"
#include "maillib/companions/record_senders.h"
#include "maillib/headers/header_fields.h"
#include "maillib/mime/attachments.h"
#include "maillib/mime/given_page.h"
#include "maillib/mime/pane_text.h"
#include "maillib/rows/mail_folder_find.h"
#include "maillib/rows/row_addresses.h"
#include "platform/cp932.h"
#include "store/dialup/dial_up.h"
#include "store/export/export_mail_text.h"
#include "store/marks/mail_marks.h"

#include <QFileInfo>

namespace MailViewing {

namespace {

// Kinds of the open node whose rows are stored mails; the external
// mailboxes; the account list; a save folder; the mails the servers hold.
bool isStoredMailKind(int kind) {
    return kind == 1 || kind == 5 || kind == 6 || kind == 7 || kind == 8 || kind == 20 || kind == 21 ||
           kind == 22;
}
constexpr int kPostPetBoxKind = 3;
constexpr int kOtherClientKind = 4;
constexpr int kAcountKind = 9;
constexpr int kSaveFolderKind = 12;
constexpr int kServerHeldKind = 17;
constexpr int kShiftDecidesSource = 2;  // whole file with Shift, else the header block
constexpr int kHtmlSource = 3;
constexpr int kHtmlRendered = 4;

const QString kNoMailText = QStringLiteral("メール情報が作成されていません。再度メールを表示してから実行してください。");
const QString kOpenQuestion = QStringLiteral("添付ファイル「%1」を開きますか？");

// Clears a busy mark on every way out.
struct BusyMark {
    explicit BusyMark(bool& mark) : mark_(mark) { mark_ = true; }
    ~BusyMark() { mark_ = false; }
    bool& mark_;
};

}  // namespace

int MailViewHost::selectedRow() {
    Table* list = mailList();
    return list ? ListControl(*list).pickedRow() : 0;
}

MailView::MailView(MailViewPanes& panes, MailViewHost& host) : panes_(panes), host_(host) {
    AllDEF::SetTableColumns(TableKinds::kMailPart, parts_);
    record_.Views = panes_.boxes();
    // record_ keeps the address of this object's parts_, so a copy of a MailView would go on
    // filling the first one's table.
    record_.TmpList = &parts_;
}

QString MailView::cell(int row, int column) const {
    const Table* list = host_.mailList();
    return list ? LVBaseModule::GetCell(*list, row, column) : QString();
}

void MailView::MailListSelShow(int stampRead) {
    const Table* list = host_.mailList();
    if (!list || list->rowCount() == 0 || selShowBusy_) return;
    BusyMark busy(selShowBusy_);
    // Showing a row can let window events in, so the selection is read again after each one. With
    // row 3 shown and 5 picked meanwhile, r becomes 5 and shown 3, and 5 is shown; then both are 5
    // and the loop ends.
    for (int r = host_.selectedRow(), shown = 0; r >= 1 && r != shown; shown = r, r = host_.selectedRow())
        rowShow(r, stampRead);
}

void MailView::rowShow(int r, int stampRead) {
    const Table* list = host_.mailList();
    if (!list || r > list->rowCount()) return;
    const int kind = host_.openNodeKind();
    if (isStoredMailKind(kind)) {
        host_.searchPositionSet(r, 0);
        shownTitle_ = cell(r, MailRow::kTitle);
        const QString msid = cell(r, MailRow::kMessageId);
        int box = 0;
        const QString path = MailModule::MailFilePathGet(msid, box);
        if (path.isEmpty()) return;
        MailPaneFill(r, path, -1);
        // A failed open empties shownFile_, and that mail is not stamped. The parameter hides the
        // method of the same name, hence this->.
        if (stampRead == -1 && !shownFile_.isEmpty()) this->stampRead(msid, r);
    } else if (kind == kPostPetBoxKind || kind == kOtherClientKind) {
        host_.searchPositionSet(r, 0);
        shownTitle_ = cell(r, MailRow::kTitle);
        int found = 0;
        const QString path = OutMailExtract::Extract(kind, *list, r, WorkFolder(), 0, found);
        if (!path.isEmpty()) MailPaneFill(r, path, -1);
    } else if (kind == kAcountKind) {
        host_.acountUserListSet(r);
    } else if (kind == kSaveFolderKind) {
        const QString name = cell(r, SavedMailRow::kFileName);
        shownTitle_ = name;
        const QString folder = host_.saveFolderPath();
        // The name is joined to the folder as it stands, so only a plain one is taken. The 0 keeps
        // automatic HTML off: these rows have other columns than MailRow.
        if (!folder.isEmpty() && PlainFileName::IsPlain(name)) MailPaneFill(r, folder + name, 0);
    } else if (kind == kServerHeldKind) {
        host_.searchPositionSet(r, 0);
        shownTitle_ = cell(r, MeiwakuRow::kTitle);
        const QString msid = cell(r, MeiwakuRow::kMasterId);
        if (PlainFileName::IsPlain(msid)) MailPaneFill(r, MailBoxPath(MailBoxes::kSpam) + msid, 0);
    }
}

void MailView::stampRead(const QString& msid, int shownRow) {
    const int box = LVBaseModule::FindMailFolder(msid, 0, 0);
    // Folders beyond kLastMail are left out. The mail's row is looked up again by its id, because
    // its place in the folder's table need not be its place in the shown list.
    const Table* table = box <= MailBoxes::kLastMail ? TableList(box) : nullptr;
    const int row = table ? LVBaseModule::FindRow(*table, MailRow::kMessageId, msid, 0) : 0;
    if (row > 0) TreeModule::MarkMailRead(box, row, shownRow, -1);
}

int MailView::MailPaneFill(int row, const QString& path, int useAutoHtml) {
    if (!BaseModule::FileExists(path)) return 0;
    BusyMark filling(paneFilling_);
    // A file already shown is left alone; to have it read again, shownFile_ must be cleared first.
    if (path == shownFile_) return 0;
    panes_.setBusy(true);
    parts_.clearRows();
    // Laid out while parts_ is empty, so the last mail's attachment list goes away before the new
    // file is read.
    host_.layoutPanes();
    const int autoHtml = useAutoHtml != 0 ? QOR_Module::LeadingNumber(cell(row, MailRow::kAutoHtml)) : 0;
    record_.SrcFile = path;
    // These flags belong to one mail. Left set, pageStopped_ would keep the next mail's page from
    // being shown as well.
    pageNoteShown_ = false;
    pageStopped_ = false;
    stopNoteShown_ = false;
    record_.LinePrefix.clear();
    record_.NoUI = 0;
    record_.ShowIcons = -1;
    record_.SrcViewMode = 1;
    panes_.stopHtml();
    CompanionRecord companion;
    int next = kTextView;
    if (MailEasyOutModule::MailFileOpen(record_, companion) == -1) {
        shownFile_ = path;
        if (autoHtml == 1) {
            MailHtmlShow(0);
            // MailViewSet runs a second time below. After a rendered page it finds SrcViewMode
            // already at kHtmlRendered and, unless Shift is pressed, does not load the page again.
            next = kHtmlView;
        } else {
            // Text and source views carry over to the next mail; the HTML view does not and falls
            // back to text.
            next = viewMode_ == kHtmlView ? kTextView : viewMode_;
        }
    } else {
        shownFile_.clear();
    }
    MailViewSet(next);
    if (parts_.rowCount() > 0) host_.layoutPanes();
    panes_.setBusy(false);
    // The keys go back to the list, for the next mail.
    if (Table* list = host_.mailList()) list->requestFocus();
    return 0;
}

void MailView::MailViewSet(int mode) {
    // The HTML view needs an HTML file; without one the text is shown.
    if (mode == kHtmlView && (record_.HtmlExists == 0 || !BaseModule::FileExists(record_.HtmlFile))) mode = kTextView;
    // A page stopped or too long for it: the text, which says why.
    if (mode == kHtmlView && pageStopped_) mode = kTextView;
    // Comes last, since it links the parts and measures the page, work not worth doing when a
    // check above has already chosen the text.
    if (mode == kHtmlView && !htmlPageGiven()) mode = kTextView;
    viewMode_ = mode;
    host_.viewButtonsSet(mode, record_.HtmlExists != 0, true);
    if (mode == kTextView) {
        // 0 matches none of the choices 1 to 4 below, so the next source or HTML view counts as a
        // change. Without it, going back from text to the page just seen would find 4 equal to 4
        // and not bring the HTML pane up.
        record_.SrcViewMode = 0;
        panes_.showTextPane();
    } else if (mode == kSourceView) {
        const int choice = panes_.shiftPressed() ? kShiftDecidesSource : 1;
        if (choice != record_.SrcViewMode) {
            record_.SrcViewMode = choice;
            panes_.boxes()->setSourceText(MailEasyOutModule::MailFileTextGet(record_.MailFile, choice));
        }
        panes_.showSourcePane();
    } else {
        const int choice = panes_.shiftPressed() ? kHtmlSource : kHtmlRendered;
        // The pane is brought up only on a change: a second HTML request without Shift does
        // nothing here, while one with Shift turns 4 into 3 and shows the page's source.
        if (choice != record_.SrcViewMode) {
            record_.SrcViewMode = choice;
            if (choice == kHtmlSource) {
                panes_.boxes()->setSourceText(MailEasyOutModule::MailFileTextGet(record_.HtmlFile, kHtmlSource));
                panes_.showSourcePane();
            } else {
                panes_.showHtmlPane(givenPage_);
            }
        }
    }
    if (parts_.rowCount() > 0) host_.layoutPanes();
}

bool MailView::htmlPageGiven() {
    qint64 tooLong = 0;
    if (record_.HtmlLinked == 0) {
        QString unused;
        const int linked = MailEasyOutModule::HtmlCidLinkChg(record_.HtmlFile, parts_, unused, &tooLong);
        if (tooLong == 0) record_.HtmlLinked = static_cast<std::int16_t>(linked);
    }
    // Emptied first, or a page too long would be answered with the page of an earlier mail.
    givenPage_.clear();
    if (tooLong == 0) {
        // The bound holds for the page the browser is given, after every rewrite.
        const MailEasyOutModule::GivenPage given = MailEasyOutModule::PageGiven(record_.HtmlFile);
        if (given.tooLong()) tooLong = given.bytes;
        givenPage_ = given.file;
    }
    if (tooLong > 0) MailEasyOutModule::KeptAsText(tooLong, panes_.boxes(), pageNoteShown_);
    return !givenPage_.isEmpty();
}

void MailView::HtmlPageStopped(MailEasyOutModule::PageCost cost, qint64 mostBytes) {
    pageStopped_ = true;
    MailEasyOutModule::NoteStopped(cost, mostBytes, panes_.boxes(), stopNoteShown_);
    // A stop that arrives while text or source is in front only leaves the note and the flag.
    if (viewMode_ == kHtmlView) MailViewSet(kTextView);
}

void MailView::MailHtmlShow(int force) {
    const Table* list = host_.mailList();
    const int r = host_.selectedRow();
    if (!list || r < 1) return;
    const QString msid = cell(r, MailRow::kMessageId);
    if (!PlainFileName::IsPlain(msid)) return;
    if (force != 0 && !BaseModule::FileExists(WorkFolder() + msid + QStringLiteral(".txt"))) {
        if (notice) notice(kNoMailText);
        return;
    }
    // The page of a text is longer than the text: a text too long is not
    // made into one.
    if (MailEasyOutModule::KeptAsText(QFileInfo(WorkFolder() + msid + QStringLiteral(".txt")).size(), panes_.boxes(),
                                      pageNoteShown_)) {
        MailViewSet(kTextView);
        return;
    }
    if (TreeModule::ExportMailText(*list, r, msid, {}, {}, force) != -1) return;
    record_.HtmlFile = WorkFolder() + msid + QStringLiteral(".htm");
    record_.HtmlExists = -1;
    // The page shown may be the mail's own HTML part: show the written one.
    record_.SrcViewMode = 0;
    viewMode_ = kHtmlView;
    MailViewSet(kHtmlView);
}

void MailView::BoxClear() {
    parts_.clearRows();
    panes_.clearPanes();
    shownFile_.clear();
}

MailView::SelectionMenu MailView::SelectionMenuState() const {
    const QString selected = BaseModule::TrimChars(panes_.bodySelection(), 0);
    SelectionMenu menu;
    menu.browser = !MailViewLinks::BrowserTargetOf(selected).isEmpty();
    // The same test as in MailWriteSelection, so the entry is on just when the command would
    // write.
    menu.writeMail = selected.contains(QLatin1Char('@'));
    menu.saveAsFile = !panes_.bodyText().isEmpty();
    return menu;
}

void MailView::BrowserOpenSelection() {
    const QString target = MailViewLinks::BrowserTargetOf(panes_.bodySelection());
    // With StrictMode a malformed target gives an invalid QUrl instead of a mended one.
    if (!target.isEmpty() && launcher) launcher(QUrl(target, QUrl::StrictMode));
}

void MailView::MailWriteSelection() {
    const QString lower = BaseModule::TrimChars(panes_.bodySelection(), 0).toLower();
    if (!lower.contains(QLatin1Char('@'))) return;
    CompanionRecord record;
    record.Mode = 0;
    record.BoxNo = 0;
    record.SentFlag = 0;
    record.ToText = AllDEF::MailAddressGet(lower, -1);
    record.SenderAddress = LVBaseModule::DefaultSenderAddress();
    Companions::MailSendReq(record);
}

void MailView::SaveBodyAsFile() {
    const QString body = panes_.bodyText();
    if (body.isEmpty() || !saveDialog) return;
    // A reference into the options: the folder assigned below becomes the starting point of the
    // next save, even when the write itself fails.
    QString& folder = MainOptions::Current().attachDir;
    const QString path = saveDialog(folder, MailViewLinks::SaveAsName(shownTitle_));
    if (path.isEmpty()) return;
    folder = BaseModule::PathFolderGet(path);
    if (const QString failed = MailViewLinks::SaveAsText(path, body); !failed.isEmpty() && notice) notice(failed);
}

void MailView::AttachmentCommand(int index) {
    for (int row = 1; row <= parts_.rowCount(); ++row) {
        if (!parts_.isSelected(row)) continue;
        if (index == 1)
            AttachmentOpen(row);
        else
            MailEasyOutModule::TmpFileExec(parts_, 0, row);
    }
}

void MailView::AttachmentOpen(int row) {
    // Row 0 takes the first selected row: with 2 and 4 selected, row becomes 2 and the loop stops.
    // With none selected it stays 0 and the next check returns.
    if (row == 0)
        for (int r = 1; r <= parts_.rowCount() && row == 0; ++r)
            if (parts_.isSelected(r)) row = r;
    if (row < 1 || row > parts_.rowCount()) return;
    const QString name = PlainFileName::Reduce(parts_.cell(row, MailPartRow::kFileName));
    // A program is never opened: the attachment code offers to save it, so
    // there is nothing to ask about.
    const bool program = MailEasyOutModule::ExecutableFileChk(name);
    // Without an ask function the answer counts as no.
    if (!program && (!ask || !ask(kOpenQuestion.arg(name)))) return;
    MailEasyOutModule::TmpFileExec(parts_, 1, row);
}

void MailView::HtmlLinkFollow(const QUrl& url) {
    if (!MailViewLinks::IsWebLink(url)) return;
    // The link's kind is tested first, so the dial-up check runs only for links that may be
    // opened.
    if (TreeModule::CheckDialUp(0) == -1 && launcher) launcher(url);
}

}  // namespace MailViewing
