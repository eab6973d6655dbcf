#include "popup/quick/view_form.h"

#include "foundation/channel/channel_words.h"
#include "foundation/channel/companion_record.h"
#include "foundation/channel/qor_module.h"
#include "foundation/files/base_file_data.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/text/base_texts.h"
#include "foundation/text/mail_address.h"
#include "foundation/truth.h"
#include "maillib/mime/display_files.h"
#include "maillib/mime/given_page.h"
#include "maillib/mime/page_stopped.h"
#include "maillib/mime/pane_text.h"
#include "platform/event_wait.h"
#include "popup/popup_texts.h"
#include "popup/quick/quick_texts.h"

#include <QFileInfo>

#include <utility>

using namespace QuickTexts;

namespace {

constexpr int kNoTrimCode = 0;
// The shown text of a mail the companions open: at most twice the mail, when
// every line end of an LF mail becomes CR LF.
constexpr qint64 kMostTextBytes = 2 * MailEasyOutModule::kMostCompanionMailBytes;

// The most characters the text pane is given, as in the viewer: laying out a
// text of tens of megabytes would hold the window for many seconds.
constexpr qsizetype kMostShownChars = qsizetype(1) << 20;

// What the text pane shows of the text file: a longer text its head, cut at a
// line end, and a line that says so; only that much is read.
QString shownText(const QString& textFile) {
    QByteArray bytes;
    if (BaseModule::MyFileReadRange(textFile, bytes, 0, 2 * kMostShownChars) != kTrue) return QString();
    bool cut = false;
    QString text = MailEasyOutModule::PaneText(bytes, kMostShownChars, &cut);
    if (cut) text += kTextCut;
    return text;
}

QString trimmedSelection(const QString& selection) { return BaseModule::TrimChars(selection, kNoTrimCode); }

QString command(const QStringList& words) {
    return ChannelWord::Command + QLatin1Char('\t') + words.join(QLatin1Char('\t'));
}

}  // namespace

ViewForm::ViewForm(Links links, QObject* parent) : QObject(parent), links_(std::move(links)) {
    AllDEF::SetTableColumns(TableKinds::kMailPart, TmpListView);
    Caption = kCaption;
    HtmlCaption = kHtmlEntry;
}

ViewForm::~ViewForm() = default;

void ViewForm::mTextSet(const QString& msid, int splitFlag, const QString& textFile, const QString& title,
                        const QString& headerText, int htmlMode) {
    ViewMsid = msid;
    ViewSplit = splitFlag;
    HeaderText = headerText;
    BodyText.clear();
    const qint64 textBytes = QFileInfo(textFile).size();
    if (ViewSplit != 0) {
        BodyText = kSplitNotice;
    } else if (textBytes > kMostTextBytes) {
        BodyText = kTextTooLarge.arg((textBytes + (1 << 20) - 1) >> 20);
    } else {
        BodyText = shownText(textFile);
    }
    const QString parts = WorkFolder() + ViewMsid + kPartsEnding;
    HasParts = QFileInfo(parts).isFile();
    TmpListView.clearRows();
    if (HasParts) LVBaseModule::LoadTableFile(TmpListView, parts, 0, -1);
    const bool wasHtml = HtmlShown;
    HtmlExists = HtmlRequested = HtmlShown = PageNoteShown = PageStopped = StopNoteShown = false;
    HtmlCaption = kHtmlEntry;
    ViewHtmlFile = WorkFolder() + ViewMsid + (htmlMode == 1 ? kHtmEnding : kHtmlEnding);
    HtmlExists = QFileInfo(ViewHtmlFile).isFile();
    Caption = QLatin1Char('[') + title + QLatin1Char(']');
    setProperty("focusAfterHtml", wasHtml);
    emit changed();
    emit shownAsked();
    if (htmlMode == 1) HtmlSwitch();
}

void ViewForm::HtmlSwitch() {
    if (!HtmlExists) return;
    // A page too long for the HTML view: the text stays, its first line saying why.
    if (const qint64 bytes = MailEasyOutModule::PageTooLong(ViewHtmlFile); bytes > 0 && !HtmlShown) {
        if (!std::exchange(PageNoteShown, true)) BodyText.prepend(MailEasyOutModule::PageTooLongNote(bytes));
        emit changed();
        return;
    }
    if (PageStopped && !HtmlShown) return;
    HtmlShown = !HtmlShown;
    HtmlCaption = HtmlShown ? kToText : kToHtml;
    if (!HtmlRequested) {
        HtmlRequested = true;
        links_.send(command({PopUpTexts::kReq, ViewMsid, PopUpTexts::kHtml}));
    }
    emit changed();
}

void ViewForm::mHtmlOut(qint64 tooLong) {
    // The bound holds for the page the browser is given, after the main
    // program's rewrite.
    MailEasyOutModule::GivenPage given;
    if (tooLong > 0)
        given.bytes = tooLong;
    else
        given = MailEasyOutModule::PageGiven(ViewHtmlFile);
    if (given.file.isEmpty()) {
        // Asked for again at the next switch.
        HtmlShown = HtmlRequested = false;
        HtmlCaption = kToHtml;
        if (given.tooLong() && !std::exchange(PageNoteShown, true))
            BodyText.prepend(MailEasyOutModule::PageTooLongNote(given.bytes));
        emit changed();
        return;
    }
    emit htmlLoad(given.file);
}

void ViewForm::HtmlStopped(MailEasyOutModule::PageCost cost, qint64 mostBytes) {
    PageStopped = true;
    if (!std::exchange(StopNoteShown, true)) BodyText.prepend(MailEasyOutModule::PageStoppedNote(cost, mostBytes));
    HtmlShown = false;
    HtmlCaption = kToHtml;
    emit changed();
}

void ViewForm::setShown(bool shown) {
    Shown = shown;
    emit changed();
}

void ViewForm::mQuit() { emit closeRequested(); }

void ViewForm::unload() {
    if (unloaded_) return;
    unloaded_ = true;
    emit unloaded();
}

bool ViewForm::BrowserEnabled(const QString& selection) {
    const QString text = trimmedSelection(selection);
    for (const QString& mark : kLinkMarks)
        if (text.contains(mark)) return true;
    return false;
}

bool ViewForm::WriteEnabled(const QString& selection) { return trimmedSelection(selection).contains(QLatin1Char('@')); }

QString ViewForm::BrowserAddress(const QString& selection) {
    const QString text = trimmedSelection(selection);
    const QString lower = text.toLower();
    for (const QString& mark : kLinkMarks) {
        const qsizetype at = lower.indexOf(mark);
        if (at >= 0) return AllDEF::FirstLineAddressGet(text.mid(at));
    }
    return QString();
}

void ViewForm::Print() { links_.send(command({PopUpTexts::kPrint, ViewMsid, HeaderText})); }

void ViewForm::Join() { links_.send(command({PopUpTexts::kReq, ViewMsid, PopUpTexts::kJoin})); }

void ViewForm::Mailer() { links_.send(command({PopUpTexts::kMailer, ViewMsid})); }

void ViewForm::BrowserStart(const QString& selection) {
    const QString address = BrowserAddress(selection);
    if (!address.isEmpty() && links_.shellOpen) links_.shellOpen(address);
}

void ViewForm::WriteMail(const QString& selection) {
    CompanionRecord record;
    record.ToText = AllDEF::MailAddressGet(trimmedSelection(selection).toLower(), -1);
    // A selected mailto link: the address without its scheme.
    if (record.ToText.startsWith(kMailtoScheme)) record.ToText.remove(0, kMailtoScheme.size());
    links_.send(ChannelWord::Tran + QLatin1Char('\t') + QOR_Module::CompanionRecordMake(ChannelWord::Send, record));
}

void ViewForm::PartsExec(const std::vector<int>& rows, int mode) {
    for (int row : rows) {
        links_.send(command({PopUpTexts::kReq, ViewMsid, PopUpTexts::kExec, QString::number(row), QString::number(mode)}));
        for (int i = 0; i < 5; ++i) EventWait::pumpOnce();
    }
}

void ViewForm::PopUpOut(int index) {
    if (links_.popUpOut) links_.popUpOut(index);
}
