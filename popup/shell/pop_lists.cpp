// The two lists of the pop-up window: loading, selecting, the menus and the
// requests they send to the main program.
#include "companion/companion_link.h"
#include "foundation/channel/channel_words.h"
#include "foundation/channel/companion_record.h"
#include "foundation/channel/qor_module.h"
#include "foundation/controls/list_control.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/rows/meiwaku_row.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/mail_address.h"
#include "maillib/headers/header_summary.h"
#include "maillib/postpet/postpet_part.h"
#include "maillib/rows/mail_folder_find.h"
#include "maillib/rows/row_icons.h"
#include "maillib/rows/speak_summary.h"
#include "popup/popup_texts.h"
#include "popup/quick/view_form.h"
#include "popup/shell/pop_form.h"
#include "companion/popup_routines.h"

#include <QFileInfo>

using namespace PopUpTexts;

namespace {

constexpr int kIconMail = 1;
constexpr int kMailListKind = 3;
constexpr int kSpamListKind = 16;
constexpr int kDescending = 1;

// The display name of an address cell, or the whole cell when it has none.
QString nameOf(const QString& cell) {
    const QString name = AllDEF::AddressNameGet(cell);
    return name.isEmpty() ? cell : name;
}

// A line of the list file that lost cells (cut short, or two run together)
// is no mail the user could act on: it is left out.
void dropBrokenRows(Table& table) {
    // Rows are numbered from 1 but the flags from 0, hence row - 1. The rows are only marked here
    // and removed in one call afterwards, so the numbers stay valid during the scan.
    std::vector<bool> drop(size_t(table.rowCount()), false);
    bool any = false;
    for (int row = 1; row <= table.rowCount(); ++row)
        if (table.row(row)->cellCount() < table.columnCount()) any = drop[size_t(row - 1)] = true;
    if (any) table.removeRows(drop);
}

}  // namespace

// Gives the topmost selected row, counted from 1. 0 means nothing is selected, so callers must
// test for it before they read a cell.
int PopForm::selectedRow(const Table& table) const {
    for (int row = 1; row <= table.rowCount(); ++row)
        if (table.isSelected(row)) return row;
    return 0;
}

int PopForm::selectedCount(const Table& table) const {
    int n = 0;
    for (int row = 1; row <= table.rowCount(); ++row)
        if (table.isSelected(row)) ++n;
    return n;
}

// Rebuilds both lists from ListFile and ListKind, which the caller must have set before. The mail
// list is hidden and held to single selection while it is filled, and both are undone near the
// end.
void PopForm::ListLoad() {
    PopUpList.setVisible(false);
    DigestClear();
    // These are row numbers, not mail ids. Kept over a reload, they would make a click on the same
    // row number of the new list pass for the mail already in the quick view.
    LastMailRow = LastSpamRow = 0;
    // The view style is read before the columns are set and put back after, so a reload keeps the
    // style the user chose.
    const int style = PopUpList.viewMode();
    AllDEF::SetTableColumns(TableKinds::kMailOwn, PopUpList);
    PopUpList.setViewMode(style);
    PopUpList.setMultiSelect(false);
    // A copy goes into the call, so the stored mailColumns_ stays as it is whatever happens to the
    // argument.
    QString visibility = mailColumns_;
    LVBaseModule::ColumnViewSet(visibility, mailOrder_, PopUpList, 1);
    LVBaseModule::LoadTableFile(PopUpList, ListFile, kIconMail, -1);
    dropBrokenRows(PopUpList);
    // A minimised window is laid out (below) once restored; it comes
    // forward at the end.
    if (ports_.restore) ports_.restore();
    // The rows come unselected, with their pictures chosen by the loader
    // (SetRowIcon on every mail row).
    LVBaseModule::SortTable(-1, PopUpList, MailRow::kDate, kDescending);
    // Kinds 0 to 3 take their title from kListTitles. Kind -1 shows ListTitle alone, without
    // kMailWord, and any other number counts as user defined.
    QString title;
    if (ListKind >= 0 && ListKind <= 3)
        title = kListTitles[ListKind] + kMailWord;
    else if (ListKind == -1)
        title = ListTitle;
    else
        title = kUserDefinedTitle + kMailWord;
    // Kept without the count so that mailRowRemove can build the caption again after a row has
    // gone.
    listHeading_ = title;
    Tag = title + kCountOpen + QString::number(PopUpList.rowCount()) + kCountClose;
    LVBaseModule::ColumnWidthFitAll(PopUpList, -1);

    AllDEF::SetTableColumns(TableKinds::kMeiwaku, MeiWakuList);
    SpamShown = false;
    // Only list 0 brings the spam list with it. SpamShown turns true only when the file exists and
    // at least one row is left after the broken ones are dropped.
    if (ListKind == 0) {
        QString spamVisibility = spamColumns_;
        LVBaseModule::ColumnViewSet(spamVisibility, spamOrder_, MeiWakuList, 1);
        const QString spamFile = TableFileName(MailBoxes::kSpam);
        if (QFileInfo(spamFile).isFile()) {
            LVBaseModule::LoadTableFile(MeiWakuList, spamFile, kIconMail, 0);
            dropBrokenRows(MeiWakuList);
            if (MeiWakuList.rowCount() > 0) {
                LVBaseModule::ColumnWidthFitAll(MeiWakuList, -1);
                SpamShown = true;
            }
        }
    }
    MeiWakuList.setVisible(SpamShown);
    PopUpList.setVisible(true);
    PopUpModule::SelectRow(PopUpList, 1, 1);
    PopUpList.setMultiSelect(true);
    emit layoutWanted();
    // Forward once, before the caption names the list: a window asked for by
    // one who saw the list named is asked after this raise, which never
    // overtakes it.
    if (ports_.front) ports_.front();
    emit changed();
}

// Sends nothing itself. Each click sets the count back and restarts the timer, so moving quickly
// through the rows leads to one request, for the row where the user stops.
void PopForm::MailListClick() {
    SelPending = true;
    SelTicks = 0;
    dbWaitTimer_.start();
}

// With kSelectTicks at 3, the first two ticks after a click only count and the third acts. The
// selection is read at that moment, not at the click.
void PopForm::DBWaitTimerTick() {
    if (PopUpList.rowCount() > 0 && SelPending) {
        if (++SelTicks >= kSelectTicks) {
            SelPending = false;
            // The quick view now follows the mail list, so the next click on the spam row shown
            // last must ask for it again.
            LastSpamRow = 0;
            const int row = selectedRow(PopUpList);
            // A request goes out for another row, or for the same row when there is no quick view.
            // The branch below is therefore reached only with quick_ set, and may use it
            // unchecked.
            if (row > 0 && (row != LastMailRow || !quick_)) {
                LastMailRow = row;
                ReqMsid = PopUpList.cell(row, MailRow::kMessageId);
                ReqTitle = PopUpList.cell(row, MailRow::kTitle);
                ReqSplit = PopUpList.cell(row, MailRow::kPartId).isEmpty() ? 0 : 1;
                CommandSend({kReq, ReqMsid, kSetDateWord});
            } else if (row > 0) {
                // The mail the quick view holds: asked again, it is shown.
                quick_->askShown();
            }
        }
    }
    // Also reached when a double click has cleared SelPending, which stops the timer without a
    // request.
    if (!SelPending) {
        dbWaitTimer_.stop();
        SelTicks = 0;
    }
}

// Unlike the mail list, a click here asks at once, without the timer. The same row with the quick
// view loaded is only shown again.
void PopForm::SpamListClick() {
    if (MeiWakuList.rowCount() == 0) return;
    LastMailRow = 0;
    const int row = selectedRow(MeiWakuList);
    if (row == 0) return;
    if (row == LastSpamRow && quick_) {
        quick_->askShown();
        return;
    }
    LastSpamRow = row;
    ReqMsid = MeiWakuList.cell(row, MeiwakuRow::kMasterId);
    ReqTitle = MeiWakuList.cell(row, MeiwakuRow::kTitle);
    ReqSplit = 0;
    CommandSend({kReq, ReqMsid, kSetDateWord});
}

// Clearing SelPending first drops the request that the first click of the pair had started. Shift,
// or a row for which PostPetRowChk gives 2, goes to the mailer; everything else is opened for
// viewing.
void PopForm::MailListDblClick() {
    SelPending = false;
    if (PopUpList.rowCount() == 0) return;
    const int row = selectedRow(PopUpList);
    const bool shift = ports_.shiftPressed && ports_.shiftPressed();
    if (shift || (row > 0 && MailBaseModule::PostPetRowChk(PopUpList, row) == 2))
        M_M_Com(0);
    else
        M_F_Out(0);
}

void PopForm::ColumnClick(bool spamList, int column) {
    // In the order the family reads Japanese, as every list of the station.
    ListControl(spamList ? MeiWakuList : PopUpList).titleClicked(column);
}

PopForm::MailMenuState PopForm::mailMenuState() const {
    MailMenuState state;
    state.speak = SpeechPresent;
    state.move = ListKind == 0;
    // The list already shown cannot be chosen again, and kind -1 disables all four. With ListKind
    // 2 the entries are true, true, false, true.
    for (int i = 0; i < 4; ++i) state.lists[i] = ListKind != -1 && ListKind != i;
    const int row = selectedRow(PopUpList);
    state.join = row > 0 && !PopUpList.cell(row, MailRow::kPartId).isEmpty();
    return state;
}

// Index 0 sends a Mail record in the current ViewerMode. Indexes 1 to 3 send a Send record with
// Mode 0 to 2, so index 3 becomes Mode 2. Only the first selected row is used.
void PopForm::M_F_Out(int index) {
    if (PopUpList.rowCount() == 0) return;
    const int row = selectedRow(PopUpList);
    if (row == 0) return;
    const QString msid = PopUpList.cell(row, MailRow::kMessageId);
    const int box = LVBaseModule::FindMailFolder(msid, 0, 0);
    CompanionRecord record;
    record.BoxNo = qint16(box);
    record.SentFlag = 0;
    if (index == 0) {
        record.Mode = qint16(ViewerMode);
        record.OptionText = msid;
    } else {
        record.Mode = qint16(index - 1);
        record.OptionText = PopUpList.cell(row, MailRow::kPetKind);
        record.SenderAddress = PopUpList.cell(row, MailRow::kMasterAcountId);
    }
    // Index 1 goes out without a FilePath. For the others, a mail found in no box is taken from
    // the folder of the list file, and one in the packed box has .lzh added to its name.
    if (index != 1) {
        if (box == MailBoxes::kNoMailBox)
            record.FilePath = ListFolder + msid;
        else
            record.FilePath = MailBoxPath(box) + msid + (box == MailBoxes::kPacked ? QStringLiteral(".lzh") : QString());
    }
    tranSend(index == 0 ? ChannelWord::Mail : ChannelWord::Send, record);
}

void PopForm::M_F_JOIN() {
    const int row = selectedRow(PopUpList);
    if (row > 0) CommandSend({kReq, PopUpList.cell(row, MailRow::kMessageId), kJoin});
}

void PopForm::M_M_Speak() {
    if (PopUpList.rowCount() == 0) return;
    send(ChannelWord::Tran + QLatin1Char('\t') + LVBaseModule::SpeakMailSummary(PopUpList));
}

// Works on exactly one mail: several selected rows bring a notice and nothing is sent. For kMove
// and kDel the row leaves the list at once, without waiting for an answer.
void PopForm::M_M_Com(int index) {
    static const QString words[4] = {kMailer, kUser, kMove, kDel};
    if (index < 0 || index > 3 || PopUpList.rowCount() == 0) return;
    if (selectedCount(PopUpList) > 1) {
        if (ports_.notice) ports_.notice(kMultiRefusal);
        return;
    }
    const int row = selectedRow(PopUpList);
    if (row == 0) return;
    // Must come before the removal, since the message id is read from the row.
    CommandSend({words[index], PopUpList.cell(row, MailRow::kMessageId)});
    if (index >= 2) mailRowRemove(row);
    endIfEmpty();
}

void PopForm::mailRowRemove(int row) {
    PopUpList.removeRow(row);
    Tag = listHeading_ + kCountOpen + QString::number(PopUpList.rowCount()) + kCountClose;
    emit changed();
}

void PopForm::M_M_Chg(int index) {
    if (index < 0 || index > 3) return;
    ListFile = TableFileName(index);
    // Keeps everything up to and including the last slash, because M_F_Out appends the message id
    // directly: "a/b/c" gives "a/b/".
    ListFolder = ListFile.left(ListFile.lastIndexOf(QLatin1Char('/')) + 1);
    ListKind = index;
    CommandSend({kChange, QString::number(index)});
    ListLoad();
}

void PopForm::M_M_ToolBar() {
    ToolBarShown = ToolBarShown ? 0 : 1;
    emit layoutWanted();
    emit changed();
}

void PopForm::M_M_StatusBar() {
    StatusBarShown = StatusBarShown ? 0 : 1;
    emit layoutWanted();
    emit changed();
}

// Switching off hides a loaded quick view but does not destroy it. Switching on clears the
// status-bar digest, so the two are not shown side by side.
void PopForm::M_M_View() {
    QuickViewMode = QuickViewMode ? 0 : 1;
    if (QuickViewMode == 1) DigestClear();
    if (quick_) quick_->setShown(QuickViewMode == 1);
    emit changed();
}

// Takes every selected row, unlike M_M_Com, and sends one command for each. The rows stay in the
// list with their new state and picture.
void PopForm::M_K_Chg(int index) {
    if (index < 0 || index > 2 || MeiWakuList.rowCount() == 0) return;
    const QString& state = kSpamStates[index];
    for (int row = 1; row <= MeiWakuList.rowCount(); ++row) {
        if (!MeiWakuList.isSelected(row)) continue;
        MeiWakuList.setCell(row, MeiwakuRow::kState, state);
        LVBaseModule::SetServerRowIcon(MeiWakuList, row, state, 1);
        CommandSend({kMeiWaku, MeiWakuList.cell(row, MeiwakuRow::kMasterId), state});
    }
    emit changed();
}

QString PopForm::MailDigestGet(const Table& table, int row) {
    const QString crlf = QStringLiteral("\r\n");
    QString text = kDigestTitle + table.cell(row, MailRow::kTitle) + crlf;
    text += kDigestFrom + u'"' + nameOf(table.cell(row, MailRow::kFrom)) + u'"' + kDigestDate +
            table.cell(row, MailRow::kDate) + crlf;
    const QString to = table.cell(row, MailRow::kTo);
    // An empty To cell still gets its line, with kDigestNoTo as the text, while an empty Cc cell
    // gets no line at all.
    text += MailEasyOutModule::AddressListDispGet(5, kDigestTo, to.isEmpty() ? kDigestNoTo : to);
    const QString cc = table.cell(row, MailRow::kCc);
    if (!cc.isEmpty()) text += crlf + MailEasyOutModule::AddressListDispGet(5, kDigestCc, cc);
    return text;
}

QString PopForm::MeiwakuDigestGet(const Table& table, int row) {
    const QString crlf = QStringLiteral("\r\n");
    return kDigestTitle + table.cell(row, MeiwakuRow::kTitle) + crlf + kDigestFrom + u'"' +
           nameOf(table.cell(row, MeiwakuRow::kFrom)) + u'"' + kDigestDate + table.cell(row, MeiwakuRow::kDate) + crlf;
}
